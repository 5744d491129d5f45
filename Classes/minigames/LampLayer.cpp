/*
 * Shows a lamp that gains lights through addSignLamp and pays out the prize it displays when a
 * full lamp is tapped. The light count and the prize are kept by SignDataManage; the layer itself
 * holds the spines and a few flags about what may be shown or claimed. addSignLamp withdraws the
 * claim, and checkSignReward grants it again once the lamp is full, so the two are called in that
 * order. A tap then leads through onLampTouchBegan to drawGoodsLogic, which saves the payout
 * before refreshLamp brings in the next prize.
 */
#include "minigames/LampLayer.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/SignDataManage.h"
#include "items/EquipmentManager.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "minigames/MiniGameKit.h"
#include "state/GameController.h"
#include "ui/RewardTips.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {

constexpr const char* kLightFile = "fx_dailybonus_light";
constexpr const char* kItemFile = "fx_dailybonus_item";
constexpr const char* kItemSlot = "dailybonus_item";
constexpr const char* kItemBox = "item";
constexpr int kMainMode = 1;
constexpr int kLightTrack = 1;

SignDataManage* lamp() { return SignDataManage::getInstance(); }

// Table fields may be stored as strings or as numbers; both end up as an int.
int number(const Value& value) { return value.getType() == Value::Type::STRING ? std::atoi(value.asString().c_str()) : value.asInt(); }

// Used for the picture and for the payout alike, so the goods shown and the goods given have the
// same mark and count.
ItemData* prizeItem(const LampLayer::Prize& prize)
{
  ItemData* item = ItemData::create(kMainMode, prize.id);
  if (!item) return nullptr;
  item->setGoldPoint(true);
  item->changeHaveNum(prize.number);
  return item;
}

}  // namespace

LampLayer* LampLayer::create()
{
  auto* layer = new (std::nothrow) LampLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool LampLayer::init()
{
  if (!Node::init()) return false;
  setContentSize(Size(700, 300));
  // Must precede refreshLamp, which reads the light count and the prize at once.
  lamp()->initTable();
  auto* listener = EventListenerTouchOneByOne::create();
  // Only a touch that onLampTouchBegan accepts is swallowed; others go on to the nodes below.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onLampTouchBegan(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  refreshLamp(false);
  return true;
}

// ValueMap has no fixed order, so the keys are sorted by their numeric value ("2" before "10") and
// a given random number picks the same row whatever the hash order. The remainder maps the draw to
// an index: 23 with 10 keys takes the eleventh-draw position 3, the fourth key. An empty pool or a
// row that is not a map returns a default Prize.
LampLayer::Prize LampLayer::getRandomBingoAttribute()
{
  const ValueMap pool = FileUtils::getInstance()->getValueMapFromFile(kPool);
  std::vector<std::string> keys;
  for (const auto& [key, entry] : pool) keys.push_back(key);
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) { return std::atoi(a.c_str()) < std::atoi(b.c_str()); });
  Prize prize;
  if (keys.empty()) return prize;
  const Value& entry = pool.at(keys[RandomSource::getInstance()->nextUInt32() % keys.size()]);
  if (entry.getType() != Value::Type::MAP) return prize;
  const ValueMap& row = entry.asValueMap();
  const auto field = [&row](const char* name) { return row.count(name) ? number(row.at(name)) : 0; };
  prize.type = field("type");
  prize.id = field("id");
  prize.number = field("num");
  return prize;
}

// Reads the first stored row only; a column that is absent counts as 0, and type 0 is refused by
// drawGoodsLogic.
LampLayer::Prize LampLayer::storedPrize()
{
  Prize prize;
  const auto rows = lamp()->getRewardData();
  if (rows.empty()) return prize;
  const auto field = [&rows](const char* name) {
    const auto found = rows.front().find(name);
    return found == rows.front().end() ? 0 : std::atoi(found->second.c_str());
  };
  prize.type = field("_lampType");
  prize.id = field("_lampId");
  prize.number = field("_lampNumber");
  return prize;
}

void LampLayer::createNewLampTask()
{
  const Prize prize = getRandomBingoAttribute();
  lamp()->setRewardData(std::to_string(prize.type), std::to_string(prize.id), std::to_string(prize.number));
}

// Normally sets the lights and the item at once. With itemOnly, lit lights are left as they are.
// After a payout _refreshPending is set, and a full refresh then skips the animations and only
// schedules the new goods, so the ones drawGoodsLogic has just started are not cut off.
void LampLayer::refreshLamp(bool itemOnly)
{
  if (!_refreshPending) {
    const int lit = lamp()->getSignLampNumber();
    if (!_lightSpine) {
      _lightSpine = spine::SkeletonAnimation::createWithFile(std::string(kLightFile) + ".json", std::string(kLightFile) + ".atlas", 1);
      if (_lightSpine) addChild(_lightSpine);
    }
    if (lit == 0) {
      if (_lightSpine) _lightSpine->setAnimation(kLightTrack, "idle", false);
      if (lamp()->getSignType() == 0) createNewLampTask();
      _firstShow = false;
    } else if (!itemOnly) {
      // The first showing uses the still pose and later ones the lighting-up animation: with three
      // lights, "idle3" and then "light3".
      if (_lightSpine) _lightSpine->setAnimation(kLightTrack, (_firstShow ? "idle" : "light") + std::to_string(lit), false);
      _firstShow = false;
    }
    if (!_itemSpine) {
      _itemSpine = spine::SkeletonAnimation::createWithFile(std::string(kItemFile) + ".json", std::string(kLightFile) + ".atlas", 1);
      if (_itemSpine) {
        _itemSpine->setName("LampItem");
        // Below the wheel, right of its centre.
        _itemSpine->setPosition(kItemX, kItemY);
        addChild(_itemSpine, 200);
      }
    }
    const bool full = lit >= kLights;
    if (_itemSpine) _itemSpine->setAnimation(0, full ? "getable" : "idle", true);
    // A lamp that is already full may be claimed straight away only while _getableOnShow holds;
    // addSignLamp clears it, and from then on the claim waits for checkSignReward.
    if (full && _getableOnShow) _getable = true;
  }
  if (!_refreshPending || itemOnly) {
    showLampGoods();
  } else {
    // For this 0.2 seconds the old goods stay on the mount node while the change animation plays.
    scheduleOnce(CC_SCHEDULE_SELECTOR(LampLayer::showNewLampGoods), 0.2f);
    _refreshPending = false;
  }
}

void LampLayer::showLampGoods()
{
  const Prize prize = storedPrize();
  // The node is looked up once and kept. If the spine has no such node, nothing is drawn and the
  // next call tries again.
  if (!_rewardNode && _itemSpine) _rewardNode = _itemSpine->getMountNode(kItemSlot);
  if (!_rewardNode) return;
  _rewardNode->removeAllChildren();
  if (prize.type == kItem) {
    if (ItemData* item = prizeItem(prize)) {
      if (GoodsView* view = GoodsView::create(item, nullptr)) _rewardNode->addChild(view);
    }
    return;
  }
  if (prize.type != kGold && prize.type != kDiamonds) return;
  auto* symbol = Sprite::createWithSpriteFrameName(prize.type == kDiamonds ? "symbol_gaming_diamond.png" : "symbol_gaming_money.png");
  symbol->setPosition(0, 9);
  symbol->setScale(1.2f);
  _rewardNode->addChild(symbol, prize.type == kGold ? 22 : 0);
  if (Label* amount = Label::createWithBMFont("font-gaming.fnt", "x" + std::to_string(prize.number), TextHAlignment::CENTER)) {
    amount->setDimensions(180, 40);
    amount->setScale(0.55f);
    amount->setPosition(0, -29);
    _rewardNode->addChild(amount, 23);
  }
}

// Rebuilds the goods from the stored prize, which createNewLampTask has replaced by now, and grows
// them from nothing to full size in 0.3 seconds.
void LampLayer::showNewLampGoods(float)
{
  showLampGoods();
  if (_itemSpine) _itemSpine->setAnimation(0, "idle", true);
  if (_rewardNode) {
    _rewardNode->setScale(0);
    _rewardNode->runAction(ScaleTo::create(0.3f, 1));
  }
}

// The claim is closed first, so a tap cannot collect until checkSignReward opens it. A lamp that
// is already full gains no light but still counts as filled, which spares checkSignReward a second
// refresh. Otherwise the flag is true only when this call lit the last light, judged by the count
// read before the update.
void LampLayer::addSignLamp()
{
  _getable = false;
  _getableOnShow = false;
  const int lit = lamp()->getSignLampNumber();
  if (lit > kLights - 1) {
    _filledThisSpin = true;
    return;
  }
  lamp()->setSignLampNumber();
  refreshLamp(false);
  _filledThisSpin = lit == kLights - 1;
}

void LampLayer::checkSignReward()
{
  if (lamp()->getSignLampNumber() != kLights) return;
  if (!_filledThisSpin) refreshLamp(true);
  _getable = true;
}

// Converts two opposite corners of the spine's box separately, so the scaling of parent nodes is
// included in the world rectangle.
Rect LampLayer::itemArea() const
{
  if (!_itemSpine || !_itemSpine->getParent()) return Rect::ZERO;
  const Rect box = _itemSpine->getAttachmentBoundingBox(kItemBox);
  if (box.size.width <= 0) return Rect::ZERO;
  const Vec2 origin = _itemSpine->convertToWorldSpace(box.origin);
  const Vec2 corner = _itemSpine->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
  return Rect(origin.x, origin.y, corner.x - origin.x, corner.y - origin.y);
}

bool LampLayer::onLampTouchBegan(Touch* touch, Event*)
{
  if (!_getable || !_itemSpine || !itemArea().containsPoint(touch->getLocation())) return false;
  // The touch is swallowed whether or not the payout succeeds.
  drawGoodsLogic();
  return true;
}

bool LampLayer::drawGoodsLogic()
{
  const Prize prize = storedPrize();
  // Refuses an empty prize before anything is written.
  if (prize.number < 0 || prize.type == 0) return false;
  cocos2d::Vector<GoodsData*> list;
  if (prize.type == kItem) {
    if (ItemData* item = prizeItem(prize)) list.pushBack(item);
  }
  EquipmentManager* goods = EquipmentManager::getInstance();
  // For gold and diamonds the list is empty. On a refusal _getable is left set, so the player can
  // tap again after making room.
  if (!goods->hasBagSpaceFor(list)) {
    // What did not fit, with an ok button only; the prize stays in the full lamp.
    std::vector<int> ids;
    if (prize.type == kItem) ids.push_back(prize.id);
    TipsLayer* tip = TipsLayer::createProductShotFull(ids, prize.type == kGold ? prize.number : 0,
                                                      prize.type == kDiamonds ? prize.number : 0, nullptr, nullptr);
    if (tip) {
      tip->setName(kBagFullName);
      tip->show();
    }
    return false;
  }
  // The prize, the lights going out and the next prize: one save transaction.
  DBUtil::beginAction(DataController::getSavePath());
  bool granted = true;
  if (!list.empty()) granted = goods->addGoods(kMainMode, list.front(), true);
  if (prize.type == kDiamonds) GameController::getInstance()->addDiamond(prize.number);
  if (prize.type == kGold) GameController::getInstance()->addGold(kMainMode, prize.number);
  lamp()->setSignLampNumber();
  // Overwrites the stored prize. The local copy read at the top still holds the one being paid,
  // and the reward tip below relies on it.
  createNewLampTask();
  if (!DBUtil::endAction() || !granted) {
    log("lamp: the prize was not saved");
    return false;
  }
  minigame::playSound(kCollectSound);
  if (_itemSpine) _itemSpine->setAnimation(kLightTrack, "itemchange", false);
  if (_lightSpine) _lightSpine->setAnimation(kLightTrack, "disappear", false);
  // Must be set before refreshLamp, which would otherwise restart the light and item animations
  // and show the next prize at once.
  _refreshPending = true;
  _getable = false;
  refreshLamp(false);
  // Slot 0 carries the gold and slot 1 the diamonds; the rest stay 0. An item goes through ids
  // instead.
  std::array<int, 13> amounts{};
  amounts[0] = prize.type == kGold ? prize.number : 0;
  amounts[1] = prize.type == kDiamonds ? prize.number : 0;
  std::vector<int> ids;
  if (prize.type == kItem) ids.push_back(prize.id);
  showRewardTips("LampReward", ids, amounts);
  return true;
}
