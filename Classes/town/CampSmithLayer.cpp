/*
 * Runs the smithy screen for one of two jobs fixed at creation: reform replaces one attribute line
 * of a piece, strengthen uses up a material piece, and blessings if present, for a chance at a
 * higher level. The views in the slots are the input. refreshInfo turns them into the shown price
 * and success rate and caches both, and doAction strengthens with those cached values. Payment and
 * change are made under one SaveAction; after its commit playResultEffect plays, empties the used
 * slots and frees the button. _effectPlaying blocks a second action until then.
 */
#include "town/CampSmithLayer.h"
#include "town/CampDragLayer.h"

#include "actors/Hero.h"
#include "data/BaseData.h"
#include "data/GameSettings.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "dungeon/runtime/GameLogic.h"
#include "items/BagBox.h"
#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "items/ItemData.h"
#include "net/ScreenKind.h"
#include "services/EventAnalytics.h"
#include "state/GameController.h"
#include "town/NPCNode.h"
#include "ui/AUtils.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "ui/WealthStatusBar.h"

#include "cocos2d/base/String.h"
#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"ui_smithy.plist", "ui_smithy_buttons.plist", "ui_function_common.plist",
                                   "general_equip_detail.plist", "general_icon_equipment.plist",
                                   "general_icon_equipment_2.plist", "general_icon_item.plist", "general_icon_misc.plist",
                                   "general_ui_symbol.plist", "pet_icon_equipment.plist", "general_ui_unknownItemPanel.plist"};
// The destructor unloads the first three entries of kSheets and no others, so a sheet's place in
// the array decides whether it outlives the screen.
constexpr int kOwnSheets = 3;
constexpr int kDungeonScene = 2;
constexpr const char* kFont = "font_text_content.fnt";
const Color3B kTextColour(189, 172, 142);
constexpr const char* kNormalLine = "ui_smithy_banner_attribute_normal.png";
constexpr const char* kSelectedLine = "ui_smithy_banner_attribute_select.png";
constexpr int kAnalyticsReformDiamonds = 6;
constexpr int kAnalyticsStrengthenDiamonds = 5;
constexpr int kAnalyticsStrengthen = 9;
constexpr int kStrengthenTaskEvent = 3;
constexpr int kReformGuide = 1000005;
constexpr int kStrengthenGuide = 1000004;
// Wealth bar types used in town; in a dungeon run the mode number itself is the bar type.
constexpr int kWealthHammers = 12;
constexpr int kWealthStones = 11;

// The static is built on the first call, so hooks can be installed before a smithy exists, and all
// smithies share them.
CampSmithLayer::Hooks& hooks()
{
  static CampSmithLayer::Hooks installed;
  return installed;
}

std::string text(const char* id) { return LocalString::getLocalString(id); }

Label* smithLabel(const std::string& content)
{
  auto* label = Label::createWithBMFont(kFont, content);
  label->setScale(0.7f);
  label->setColor(kTextColour);
  return label;
}

bool inDungeon() { return GameController::getInstance()->getLocation() == kDungeonScene; }

// Currencies and items belong to the chosen mode during a dungeon run, to mode 1 in town.
int smithMode() { return inDungeon() ? GameController::getInstance()->getChooseVornMode() : 1; }

void tip(const char* id) { TipsLayer::createSingle(text(id), "", nullptr, "CENTER")->show(); }

// Opening the shop does not resume the refused action; the player has to press the smithy's button
// again.
void askForDiamonds()
{
  TipsLayer::createNormal(text("700028"), "", [] { IapShopPresenter::open(nullptr); }, nullptr, "CENTER")->show();
}

// Lays children left to right with 5-point gaps, centred on the row's height.
void layRow(Node* row, const std::vector<Node*>& parts)
{
  // Sizes come from the bounding boxes, so a label's 0.7 scale is counted. Widths 40 and 20 put
  // the centres at 20 and 55 and make the row 65 wide.
  float x = 0;
  float height = 0;
  for (Node* part : parts) height = std::max(height, part->getBoundingBox().size.height);
  for (Node* part : parts) {
    const Size size = part->getBoundingBox().size;
    part->setAnchorPoint(Vec2(0.5f, 0.5f));
    part->setPosition(x + size.width / 2, height / 2);
    x += size.width + 5;
  }
  // The loop leaves one gap after the last part, which is taken off here; with no parts x - 5
  // would be negative, hence the floor of 0.
  row->setContentSize(Size(std::max(0.0f, x - 5), height));
}

}  // namespace

void CampSmithLayer::setHooks(Hooks installed) { hooks() = std::move(installed); }

const CampSmithLayer::Hooks& CampSmithLayer::installedHooks() { return hooks(); }

CampSmithLayer* CampSmithLayer::create(SmithType type)
{
  auto* layer = new (std::nothrow) CampSmithLayer();
  if (layer && layer->init(type)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

CampSmithLayer::CampSmithLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

CampSmithLayer::~CampSmithLayer()
{
  // This layer holds its own reference to _dragView through a raw pointer, so it is given up by
  // hand; the macro skips null.
  CC_SAFE_RELEASE(_dragView);
  for (int i = 0; i < kOwnSheets; ++i) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheets[i]);
}

bool CampSmithLayer::init(SmithType type)
{
  // Set before the base class runs, because the panels made by createNodeAtDirection read the type
  // to choose their contents.
  _smithType = type;
  _LAYER_ID = "CampSmithLayer";
  if (!SlideInUILayer::init()) return false;
  setCascadeOpacityEnabled(true);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  refreshBagGoods();
  refreshInfo();
  refreshActionButton();
  return true;
}

Node* CampSmithLayer::createNodeAtDirection(UIDirection direction)
{
  const Director* director = Director::getInstance();
  const Size win = director->getWinSize();
  const float below = director->getVisibleOrigin().y;
  switch (direction) {
    case UIDirection::TOP: return createBannerPanel();
    case UIDirection::BOTTOM: {
      _bagBox = BagBox::create(this, 1, BagBox::kWornPage);
      if (!_bagBox) return nullptr;
      const int type = inDungeon() ? smithMode() : (_smithType == SMITH_REFORM ? kWealthHammers : kWealthStones);
      if (auto* bar = WealthStatusBar::create(static_cast<WealthStatusBar::Type>(type))) {
        bar->setAnchorPoint(Vec2::ZERO);
        bar->setPosition(isIPadScreen() ? -345 : -305, 167);
        bar->setName("WealthBar");
        _bagBox->addChild(bar, 10);
      }
      auto* panel = Node::create();
      const Size bag = _bagBox->getContentSize();
      // below is the strip under the visible area. It is added to the height and half of it to the
      // box's centre, so all of it ends up under the box: a 400-point bag with below = 40 gives a
      // 494-point panel, with 67 free points beneath the box and 27 above.
      panel->setContentSize(Size(bag.width, bag.height + 54 + below));
      panel->setAnchorPoint(Vec2(0.5f, 0));
      panel->setPosition(win.width / 2, -24);
      _bagBox->setAnchorPoint(Vec2(0.5f, 0.5f));
      _bagBox->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2 + below / 2);
      panel->addChild(_bagBox);
      return panel;
    }
    case UIDirection::RIGHT: return GoodsDetailBox::createRightPanel(this, 1, &_detailBox);
    case UIDirection::LEFT: return nullptr;
  }
  return nullptr;
}

// Builds the top panel for the chosen job. Reform gets the attribute banners; strengthen gets the
// rate row and the material and blessing slots. Reform does not create those, so shared code must
// test them, or the job, first.
Node* CampSmithLayer::createBannerPanel()
{
  const Size win = Director::getInstance()->getWinSize();
  _banner = Sprite::createWithSpriteFrameName("ui_smithy_banner.png");
  if (!_banner) return nullptr;
  _banner->setAnchorPoint(Vec2(0.5f, 1));
  _banner->setPosition(win.width / 2, win.height);
  const Size banner = _banner->getContentSize();
  const bool reform = _smithType == SMITH_REFORM;

  _hintLabel = smithLabel("");
  _hintLabel->setName("HintLabel");
  _hintLabel->setAlignment(TextHAlignment::CENTER);
  _hintLabel->setPosition(banner.width / 2, 230);
  _banner->addChild(_hintLabel, 3);

  _costRow = Node::create();
  _costRow->setName("CostRow");
  _costIcon = Sprite::createWithSpriteFrameName("symbol_gaming_diamond.png");
  // The digits only hold room for the amount; refreshInfo writes the real one and lays the row out
  // again.
  _costLabel = smithLabel("9999");
  Label* costCaption = smithLabel(text("513042"));
  _costRow->addChild(costCaption);
  _costRow->addChild(_costIcon);
  _costRow->addChild(_costLabel);
  refreshCostIcon(false);
  _costRow->setAnchorPoint(reform ? Vec2(0.5f, 0.5f) : Vec2(0, 0.5f));
  _costRow->setPosition(reform ? Vec2(banner.width / 2, 230) : Vec2(430, 230));
  _banner->addChild(_costRow, 3);

  if (!reform) {
    _rateRow = Node::create();
    _rateRow->setName("RateRow");
    _rateLabel = smithLabel("9999");
    Label* rateCaption = smithLabel(text("513039"));
    _rateRow->addChild(rateCaption);
    _rateRow->addChild(_rateLabel);
    // Laid out once around the four digits. refreshInfo changes the rate's text without another
    // layout, so caption and number keep their places.
    layRow(_rateRow, {rateCaption, _rateLabel});
    _rateRow->setAnchorPoint(Vec2(0, 0.5f));
    _rateRow->setPosition(210, 230);
    _banner->addChild(_rateRow, 3);
  }

  _targetSlot = Sprite::createWithSpriteFrameName("ui_smithy_banner_target.png");
  _targetSlot->setPosition(reform ? 270 : 254, 155);
  _banner->addChild(_targetSlot, 1);
  const Rect target = _targetSlot->getBoundingBox();
  auto* targetIcon = Sprite::createWithSpriteFrameName("ui_smithy_icon_target.png");
  targetIcon->setPosition(target.getMidX(), 100);
  _banner->addChild(targetIcon);

  if (reform) {
    // The banners run downwards with 5 points between them: 40-point lines would start at 202, 157
    // and 112. Their order in _attributeBanners is the order of the piece's attributes.
    float top = 202;
    for (int i = 0; i < kShownLines; ++i) {
      auto* line = Sprite::createWithSpriteFrameName(kNormalLine);
      line->setAnchorPoint(Vec2(0, 1));
      line->setPosition(340, top);
      _banner->addChild(line, 2);
      _attributeBanners.pushBack(line);
      top -= line->getContentSize().height + 5;
    }
  } else {
    auto* line = Sprite::createWithSpriteFrameName("ui_smithy_icon_line.png");
    line->setAnchorPoint(Vec2(0, 0.5f));
    line->setPosition(target.getMaxX() - 15, target.getMidY());
    _banner->addChild(line);
    _materialSlot = Sprite::createWithSpriteFrameName("ui_smithy_banner_material.png");
    _materialSlot->setPosition(399, 155);
    _banner->addChild(_materialSlot, 1);
    auto* materialIcon = Sprite::createWithSpriteFrameName("ui_smithy_icon_material.png");
    materialIcon->setPosition(_materialSlot->getBoundingBox().getMidX(), 100);
    _banner->addChild(materialIcon);
    auto* arrow = Sprite::createWithSpriteFrameName("ui_smithy_icon_arrow.png");
    arrow->setPosition((targetIcon->getPositionX() + materialIcon->getPositionX()) / 2, 100);
    _banner->addChild(arrow);
    _blessingSlot = Sprite::createWithSpriteFrameName("ui_smithy_banner_material.png");
    _blessingSlot->setName("BlessingSlot");
    _blessingSlot->setPosition(533, 155);
    _banner->addChild(_blessingSlot, 1);
    auto* link = Sprite::createWithSpriteFrameName("ui_smithy_icon_line.png");
    link->setPosition(_blessingSlot->getPositionX() - 67, _blessingSlot->getBoundingBox().getMidY());
    _banner->addChild(link);
    auto* bottle = Sprite::createWithSpriteFrameName("ui_smithy_icon_bottle.png");
    bottle->setPosition(_blessingSlot->getBoundingBox().getMidX(), 100);
    _banner->addChild(bottle);
    auto* plus = Sprite::createWithSpriteFrameName("ui_smithy_icon_plus.png");
    plus->setPosition(_blessingSlot->getPositionX() - 60, 100);
    _banner->addChild(plus);
  }

  const char* normal = reform ? "ui_smithy_btn_remodel.png" : "ui_smithy_btn_strengthen.png";
  const char* disabled = reform ? "ui_smithy_btn_remodel_disable.png" : "ui_smithy_btn_strengthen_disable.png";
  auto* up = Sprite::createWithSpriteFrameName(normal);
  auto* down = Sprite::createWithSpriteFrameName(normal);
  down->setScale(1.1f);
  down->setPosition(-down->getContentSize().width * 0.05f, -down->getContentSize().height * 0.05f);
  auto* off = Sprite::createWithSpriteFrameName(disabled);
  _actionButton = MenuItemSprite::create(up, down, off, [this](Ref*) {
    SoundController::PlaySoundWithType(kButtonSound);
    // -1 passes no line, so doAction works on the one already chosen. The callback runs afterwards
    // whether or not anything was done.
    doAction(false, -1);
    if (_actionCallback) _actionCallback();
  });
  _actionButton->setName("SmithAction");
  _actionButton->setAnchorPoint(Vec2(0.5f, 0));
  _actionButton->setPosition(banner.width / 2, 30);
  auto* menu = Menu::createWithItem(_actionButton);
  // A new menu stands at the window's centre; at the origin the button's position is measured in
  // banner coordinates.
  menu->setPosition(Vec2::ZERO);
  menu->setContentSize(banner);
  _banner->addChild(menu, 3);
  // The dungeon's smith and hero stay in sight below the banner; the town shows its workshop.
  if (!inDungeon()) CampDragLayer::hangWorkshop(_banner);
  return _banner;
}

FiniteTimeAction* CampSmithLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  if (direction != UIDirection::TOP) return SlideInUILayer::createUIActionAtDirection(direction, isShow);
  // The banner rests higher than the base's own offset by the smithy's raise.
  return createRaisedTopAction(isShow, CampDragLayer::topPanelOffset());
}

void CampSmithLayer::nodeDidShow()
{
  if (!_banner) return;
  const Rect box = _banner->getBoundingBox();
  showGuide(_smithType == SMITH_REFORM ? kReformGuide : kStrengthenGuide, Vec2(box.getMidX(), box.getMidY() - 78));
}

void CampSmithLayer::hide()
{
  clearSelection();
  if (Hero* hero = GameLogic::getInstance()->getHero()) hero->updateAttributes(false);
  SlideInUILayer::hide();
}

// --- Slots' goods ---

GoodsData* CampSmithLayer::targetGoods() const { return _targetView ? _targetView->getGoodsData() : nullptr; }
GoodsData* CampSmithLayer::materialGoods() const { return _materialView ? _materialView->getGoodsData() : nullptr; }
// Null both for an empty slot and for goods that are not equipment, so callers need one test for
// either.
EquipmentData* CampSmithLayer::targetEquipment() const { return dynamic_cast<EquipmentData*>(targetGoods()); }
int CampSmithLayer::blessingCount() const
{
  // The whole stack in the slot counts: it sets the bonus in getSuccessRate and is the number
  // commitStrengthen takes away.
  return _blessingView && _blessingView->getGoodsData() ? _blessingView->getGoodsData()->getHaveNum() : 0;
}

// --- Rules ---

int CampSmithLayer::getPrice(bool* inGold) const
{
  // With an empty slot the price is 0 and inGold is left as the caller had it.
  GoodsData* target = targetGoods();
  if (!target) return 0;
  SmithRules::Price price;
  if (_smithType == SMITH_REFORM) {
    // The reform's price follows the chosen mode wherever the smithy stands.
    price = SmithRules::reformPrice(GameController::getInstance()->getChooseVornMode(), target->getReformNum(), target->level);
    if (inGold) *inGold = price.pay == SmithRules::Pay::Gold;
    return price.amount;
  }
  // The pet price is asked for the level being bought: a +4 piece asks for 5. It stays empty for
  // ordinary equipment; below6 is needed by the call and not read here.
  const int next = target->getStrengthenLevel() + 1;
  std::optional<int> petPrice;
  if (target->isPetEquipment()) {
    bool below6 = false;
    petPrice = EquipmentManager::getInstance()->getPetUpgradePrice(target->level, next, below6);
  }
  const SmithRules::StrengthenTarget piece{target->level, target->getStrengthenLevel(), target->isPetEquipment()};
  price = SmithRules::strengthenPrice(!isPaidWithStones(), smithMode(), piece,
                                      EquipmentManager::getStrengthenCost(target, -1), petPrice);
  // A price in stones is neither gold nor diamonds, so the flag is not written. refreshInfo
  // therefore clears it before asking.
  if (inGold && price.pay != SmithRules::Pay::Stones) *inGold = price.pay == SmithRules::Pay::Gold;
  return price.amount;
}

int CampSmithLayer::getMaterialItemCount() const
{
  // Tells how many reform stones would be taken instead of a diamond price. 0 means the price
  // itself is due, which covers strengthening, an empty slot and a price in gold.
  if (_smithType != SMITH_REFORM || !targetGoods()) return 0;
  bool gold = false;
  const int amount = getPrice(&gold);
  if (gold) return 0;
  ItemData* stones = EquipmentManager::getInstance()->findItemData(smithMode(), SmithRules::kReformStoneId, false);
  return SmithRules::reformStones({amount, SmithRules::Pay::Diamonds}, stones ? stones->getHaveNum() : 0);
}

bool CampSmithLayer::isPaidWithStones() const { return _smithType == SMITH_STRENGTHEN && !inDungeon(); }

int CampSmithLayer::getBaseSuccessRate() const
{
  GoodsData* target = targetGoods();
  GoodsData* material = materialGoods();
  if (!target || !material) return 0;
  return SmithRules::baseSuccessRate(target->getStrengthenLevel(), target->level, material->level, material->getRare());
}

int CampSmithLayer::getSuccessRate() const { return SmithRules::successRate(getBaseSuccessRate(), blessingCount()); }

int CampSmithLayer::countReformLines() const
{
  EquipmentData* target = targetEquipment();
  if (!target) return 0;
  int count = 0;
  for (BaseData* line : target->getRandAttrs()) count += line->reform ? 1 : 0;
  return count;
}

int CampSmithLayer::lastReformLine() const
{
  EquipmentData* target = targetEquipment();
  if (!target) return -1;
  int last = -1;
  for (int i = 0; i < static_cast<int>(target->getRandAttrs().size()); ++i) {
    if (target->getRandAttrs().at(i)->reform) last = i;
  }
  return last;
}

// A line counts as locked when it exists and has not been reformed. An index out of range, or no
// target, gives false, so false alone does not prove that the line exists; tapAttributeLine checks
// the range first.
bool CampSmithLayer::isLineLocked(int line) const
{
  EquipmentData* target = targetEquipment();
  return target && line >= 0 && line < static_cast<int>(target->getRandAttrs().size()) &&
         !target->getRandAttrs().at(line)->reform;
}

int CampSmithLayer::getUnlockReformNum() const { return targetGoods() ? targetGoods()->getUnlockReformNum() : 0; }

int CampSmithLayer::getUnlockCost() const
{
  GoodsData* target = targetGoods();
  return SmithRules::unlockCost(target != nullptr, countReformLines(), target ? target->level : 0);
}

// Checks and takes the price inside the caller's save action; false (nothing taken) when short.
bool CampSmithLayer::payPrice(int price, bool gold, int stones, int analyticsDiamondCode)
{
  GameController* game = GameController::getInstance();
  const int mode = smithMode();
  // Each branch ends the call, so the currencies are tried in a fixed order: strengthening stones
  // in town, then gold, then reform stones, then diamonds. At most one of them is charged.
  if (_smithType == SMITH_STRENGTHEN && isPaidWithStones()) {
    // A price below 1 is refused like a short balance, so a price of 0 does not pass as free.
    if (price < 1 || game->getStrengtheningStone(mode) < price) {
      tip("700156");
      return false;
    }
    game->addStrengtheningStone(mode, -std::abs(price));
    logUserAction(kAnalyticsStrengthen);
    return true;
  }
  if (gold) {
    if (price < 1 || game->getGold(mode) < price) {
      tip("700019");
      return false;
    }
    game->addGold(mode, -price);
    if (_smithType == SMITH_STRENGTHEN) logUserAction(kAnalyticsStrengthen);
    return true;
  }
  // A positive count replaces the diamonds completely. The result of reduceItem decides whether
  // the payment went through, and no purchase is logged.
  if (stones > 0) {
    EquipmentManager* bag = EquipmentManager::getInstance();
    ItemData* owned = bag->findItemData(mode, SmithRules::kReformStoneId, false);
    return owned && bag->reduceItem(owned, stones);
  }
  if (price < 1 || game->getDiamond(kSaveDatabaseName) < price) {
    askForDiamonds();
    return false;
  }
  game->addDiamond(-price);
  logPropBuy(analyticsDiamondCode, 1, price);
  return true;
}

void CampSmithLayer::doAction(bool unlockOnly, int line)
{
  // A call while the effect plays is dropped; the used views may still be in their slots then, and
  // it would charge a second time.
  if (!_isShown || _effectPlaying) return;
  EquipmentData* target = targetEquipment();
  if (_smithType == SMITH_REFORM) {
    if (line != -1) {
      _selectedLine = line;
      _lastLine = line;
    }
    // The highlighted line wins; _lastLine stands in when nothing is highlighted.
    const int chosen = _selectedLine != -1 ? _selectedLine : _lastLine;
    if (!target || chosen < 0) return;
    SaveAction action;  // the price and the new line: one commit
    // An unlock was already paid in hammers by unlockAttributeLine, so it skips the price.
    if (!unlockOnly) {
      bool gold = false;
      const int price = getPrice(&gold);
      if (!payPrice(price, gold, getMaterialItemCount(), kAnalyticsReformDiamonds)) return;
    }
    EquipmentManager::getInstance()->reformAttribute(target, chosen, unlockOnly);
    // The screen changes only after the commit, so a failed save shows no new line and plays no
    // effect.
    if (!action.commit()) {
      cocos2d::log("smithy: the reform could not be saved");
      return;
    }
    refreshBagGoods();
    updateAttributeEntryAtIndex(chosen);
    playResultEffect(_targetSlot, true);
    return;
  }
  GoodsData* material = materialGoods();
  if (!target || !material || target->getStrengthenLevel() >= SmithRules::kMaxStrengthenLevel) return;
  // A rate of 30 wins on rolls 0 to 29. The cached rate is the one on screen, so refreshInfo has
  // to run whenever a slot changes; the same goes for _price and _priceInGold below.
  const bool success = AUtils::getRandomInt(0, 99) < _successRate;
  SaveAction action;  // the price, the material and blessings used and the new level: one commit
  if (!payPrice(_price, _priceInGold, 0, kAnalyticsStrengthenDiamonds)) return;
  commitStrengthen(success);
  if (!action.commit()) {
    cocos2d::log("smithy: the strengthen could not be saved");
    return;
  }
  // Called only for saved successes, with the level read after the change.
  if (success && hooks().strengthened) hooks().strengthened(target->getStrengthenLevel());
  playResultEffect(_materialSlot, success);
}

void CampSmithLayer::commitStrengthen(bool success)
{
  if (inDungeon()) (void)GameLogic::getInstance()->reloadAllData(1);
  EquipmentManager* bag = EquipmentManager::getInstance();
  // Blessings are used up whatever the roll gave; success matters only to strengthenEquipment.
  if (GoodsData* blessing = _blessingView ? _blessingView->getGoodsData() : nullptr) {
    if (ItemData* owned = bag->findItemData(smithMode(), blessing->getGoodsId(), false)) {
      (void)bag->reduceItem(owned, blessingCount());
    }
    refreshBagGoods();
  }
  bag->strengthenEquipment(targetEquipment(), dynamic_cast<EquipmentData*>(materialGoods()), success);
}

void CampSmithLayer::unlockAttributeLine(int line)
{
  GoodsData* target = targetGoods();
  if (!target || !_isShown || _effectPlaying) return;
  SaveAction action;  // the hammers and the unlocked line: one commit
  GameController::getInstance()->addModificationHammer(smithMode(), -std::abs(getUnlockCost()));
  target->setUnlockReformNum(target->getUnlockReformNum() + 1);
  doAction(true, line);
  if (!action.commit()) cocos2d::log("smithy: the unlocked line could not be saved");
}

void CampSmithLayer::tapAttributeLine(int line)
{
  EquipmentData* target = targetEquipment();
  if (!target || line < 0 || line >= static_cast<int>(target->getRandAttrs().size())) return;
  const int cost = getUnlockCost();
  const int hammers = GameController::getInstance()->getModificationHammer(smithMode());
  // chooseLine wants to know whether the line is open, hence the negated lock test; the range
  // check above makes a false isLineLocked mean a reformed line.
  switch (SmithRules::chooseLine(countReformLines(), getUnlockReformNum(), !isLineLocked(line), hammers, cost)) {
    case SmithRules::LineChoice::Select: selectAttributeLine(line); break;
    case SmithRules::LineChoice::NotEnoughHammers: tip("700155"); break;
    case SmithRules::LineChoice::AskUnlock:
      // The text is a format string that takes the cost. Nothing is charged until the player
      // answers and the callback runs.
      TipsLayer::createNormal(StringUtils::format(text("700154").c_str(), cost), "", [this, line] { unlockAttributeLine(line); },
                              nullptr, "CENTER")
          ->show();
      break;
  }
}

// --- Screen ---

void CampSmithLayer::refreshInfo()
{
  // Shows either one hint or the cost, not both. The hints are tested in order: no target first,
  // then for reform no chosen line, and for strengthen the top level before a lacking material.
  if (!_hintLabel) return;
  GoodsData* target = targetGoods();
  const char* hint = nullptr;
  if (!target) {
    hint = "513037";
  } else if (_smithType == SMITH_REFORM) {
    if (_selectedLine == -1 && _lastLine == -1) hint = "513043";
  } else if (target->getStrengthenLevel() >= SmithRules::kMaxStrengthenLevel) {
    hint = "521017";
  } else if (!materialGoods()) {
    hint = "513038";
  }
  if (hint) {
    _costRow->setVisible(false);
    if (_rateRow) _rateRow->setVisible(false);
    _hintLabel->setString(text(hint));
    _hintLabel->setVisible(true);
    return;
  }
  _hintLabel->setVisible(false);
  _costRow->setVisible(true);
  _priceInGold = false;
  _price = getPrice(&_priceInGold);
  refreshCostIcon(_priceInGold);
  if (_smithType == SMITH_REFORM) {
    const int stones = getMaterialItemCount();
    _costLabel->setString(std::to_string(stones >= 1 ? stones : _price));
  } else {
    _costLabel->setString(std::to_string(_price));
    _successRate = getSuccessRate();
    _rateLabel->setString(std::to_string(_successRate) + "%");
    _rateRow->setVisible(true);
  }
  // The texts may have changed width, so the row is laid out again. The children come in the order
  // they were added: caption, icon, amount.
  std::vector<Node*> parts(_costRow->getChildren().begin(), _costRow->getChildren().end());
  layRow(_costRow, parts);
}

void CampSmithLayer::refreshCostIcon(bool gold)
{
  if (!_costIcon) return;
  std::string frame = gold ? "symbol_gaming_money.png" : "symbol_gaming_diamond.png";
  // Reform stones override the currency symbol, and the ore stands for strengthening stones in
  // town. The gold flag matters only when neither applies.
  if (getMaterialItemCount() > 0) {
    frame = "symbol_gaming_equipment.png";
  } else if (isPaidWithStones()) {
    frame = "symbol_ore.png";
  }
  if (SpriteFrame* sprite = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) _costIcon->setSpriteFrame(sprite);
  const Size size = _costIcon->getContentSize();
  // Brings frames of any size to 25 by 25 points: a 50 by 40 frame gets scales 0.5 and 0.625. The
  // content size ignores the scale, so repeated calls do not add up, and the test avoids a
  // division by zero.
  if (size.width > 0 && size.height > 0) {
    _costIcon->setScaleX(25 / size.width);
    _costIcon->setScaleY(25 / size.height);
  }
}

void CampSmithLayer::refreshActionButton()
{
  if (!_actionButton) return;
  GoodsData* target = targetGoods();
  bool enabled = false;
  // The state is worked out from scratch, so callers must first set _isShown, _effectPlaying and
  // the slots, then call this.
  if (_isShown && !_effectPlaying && target) {
    enabled = _smithType == SMITH_STRENGTHEN
                  ? target->getStrengthenLevel() < SmithRules::kMaxStrengthenLevel && materialGoods() != nullptr
                  : _selectedLine != -1 || _lastLine != -1;
  }
  _actionButton->setEnabled(enabled);
}

void CampSmithLayer::refreshBagGoods()
{
  _bagGoods = EquipmentManager::getInstance()->getGoodsVec(kSmithyBagList);
  // Target and material already stand in slots; taking them out of the list keeps the bag from
  // offering them a second time.
  if (GoodsData* target = targetGoods()) _bagGoods.eraseObject(target);
  if (GoodsData* material = materialGoods()) _bagGoods.eraseObject(material);
  if (_bagBox) _bagBox->setGoodsList(_bagGoods);
  markDisabledGoods();
}

void CampSmithLayer::markDisabledGoods()
{
  if (!_bagBox) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    GoodsData* goods = view->getGoodsData();
    // Blessings pass at any quality, equipment from kLowestQuality up; views without goods are
    // disabled too.
    const bool usable = goods && (goods->getItemType() == SmithRules::kBlessingItemType ||
                                  (goods->isEquipment() && goods->getRare() >= SmithRules::kLowestQuality));
    view->setDisable(!usable);
  }
}

void CampSmithLayer::refreshAttributeEntries(bool reset)
{
  if (_smithType != SMITH_REFORM) return;
  // A reset forgets the chosen line; playResultEffect passes false to keep it after a reform.
  if (reset) {
    _selectedLine = -1;
    _lastLine = -1;
  }
  for (Label* label : _attributeLabels) label->removeFromParent();
  _attributeLabels.clear();
  for (Sprite* banner : _attributeBanners) {
    // The lock signs and unlock panels are children of the banners, so each rebuild has to drop
    // them or they would pile up.
    banner->removeAllChildren();
    banner->setSpriteFrame(kNormalLine);
  }
  EquipmentData* target = targetEquipment();
  if (!target) return;
  const int n = std::min(static_cast<int>(target->getRandAttrs().size()), kShownLines);
  // A piece that was reformed before starts with its last reformed line chosen, so one line is
  // highlighted without a tap. _lastLine is not touched.
  if (_selectedLine == -1 && countReformLines() > 0) _selectedLine = lastReformLine();
  for (int i = 0; i < kShownLines; ++i) {
    Sprite* banner = _attributeBanners.at(i);
    const Size size = banner->getContentSize();
    // Lock signs appear only once a line is chosen; a piece with no reformed line and no choice
    // shows its lines plain.
    if (_selectedLine != -1) {
      if (i == _selectedLine) {
        banner->setSpriteFrame(kSelectedLine);
      } else if (i < n && isLineLocked(i)) {
        auto* lock = Sprite::createWithSpriteFrameName("ui_general_lock.png");
        lock->setName("lockSp");
        lock->setPosition(size.width - lock->getContentSize().width / 2 - 5, size.height / 2);
        banner->addChild(lock);
        auto* unlock = Sprite::createWithSpriteFrameName("ui_smithy_banner_attribute_normal_2.png");
        unlock->setName("unlockBg");
        // The panel hangs outside the line's right edge, with 10 points between them, yet stays
        // its child and moves with it.
        unlock->setPosition(size.width + unlock->getContentSize().width / 2 + 10, size.height / 2);
        banner->addChild(unlock);
        auto* hammer = Sprite::createWithSpriteFrameName("symbol_hammer.png");
        hammer->setPosition(4 + hammer->getContentSize().width / 2, unlock->getContentSize().height / 2);
        unlock->addChild(hammer);
        Label* cost = smithLabel(std::to_string(getUnlockCost()));
        cost->setAnchorPoint(Vec2(0, 0.5f));
        cost->setPosition(hammer->getPositionX() + hammer->getContentSize().width / 2 + 4, unlock->getContentSize().height / 2);
        unlock->addChild(cost);
      }
    }
    // Banners past the piece's last attribute stay without a label, so _attributeLabels can be
    // shorter than _attributeBanners but shares its indices.
    if (i < n) {
      const std::vector<std::string> lines = GoodsData::attributeLines(target->getRandAttrs().at(i));
      Label* label = smithLabel(lines.empty() ? std::string() : lines.front());
      label->setPosition(size.width / 2, size.height / 2);
      banner->addChild(label, 1);
      _attributeLabels.pushBack(label);
    }
  }
}

void CampSmithLayer::selectAttributeLine(int line)
{
  _selectedLine = line;
  _lastLine = line;
  for (int i = 0; i < static_cast<int>(_attributeBanners.size()); ++i) {
    _attributeBanners.at(i)->setSpriteFrame(i == line ? kSelectedLine : kNormalLine);
  }
  refreshInfo();
  refreshActionButton();
}

void CampSmithLayer::updateAttributeEntryAtIndex(int line)
{
  EquipmentData* target = targetEquipment();
  // Labels are capped at kShownLines, so an attribute can exist without a label; the last test
  // covers that.
  if (!target || line < 0 || line >= static_cast<int>(target->getRandAttrs().size()) ||
      line >= static_cast<int>(_attributeLabels.size())) {
    return;
  }
  Label* old = _attributeLabels.at(line);
  const std::vector<std::string> lines = GoodsData::attributeLines(target->getRandAttrs().at(line));
  Label* fresh = smithLabel(lines.empty() ? std::string() : lines.back());
  Node* parent = old->getParent();
  fresh->setAnchorPoint(old->getAnchorPoint());
  fresh->setAlignment(old->getHorizontalAlignment());
  fresh->setColor(old->getColor());
  fresh->setPosition(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
  const float scale = old->getScale();
  fresh->setScale(2);
  fresh->setOpacity(0);
  parent->addChild(fresh, 1);
  // The vector drops its reference here, but the parent keeps the old label alive until RemoveSelf
  // ends its animation.
  _attributeLabels.replace(line, fresh);
  old->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(200, 0)), FadeOut::create(0.2f), RemoveSelf::create(), nullptr));
  // Waits 0.4 seconds, the 0.2 of the old label's move plus the 0.2 of its fade, so the two do not
  // overlap.
  fresh->runAction(Sequence::create(DelayTime::create(0.4f),
                                    Spawn::create(ScaleTo::create(0.2f, scale), FadeIn::create(0.2f), nullptr), nullptr));
}

void CampSmithLayer::showStrengthenResult(bool success)
{
  // The result takes the place of price and rate until refreshInfo runs again.
  if (_costRow) _costRow->setVisible(false);
  if (_rateRow) _rateRow->setVisible(false);
  if (!_hintLabel) return;
  _hintLabel->setString(text(success ? "513040" : "513041"));
  _hintLabel->setVisible(true);
}

std::string CampSmithLayer::resultAnimation(bool simplifiedChinese, bool blessed, bool success)
{
  // Only a failure depends on the language: a blessed failure in simplified Chinese gives
  // fail_harmonious_add, a blessed success gives success_add.
  std::string animation = success ? "success" : (simplifiedChinese ? "fail_harmonious" : "fail");
  if (blessed) animation += "_add";
  return animation;
}

void CampSmithLayer::playResultEffect(Sprite* slot, bool success)
{
  // Set first, since refreshActionButton disables the button by reading it.
  _effectPlaying = true;
  refreshActionButton();
  // Worked out now, while the blessing slot still has its view; removeItems clears it later.
  const std::string animation =
      resultAnimation(GameSettings::language() == GameSettings::kSimplifiedChinese, _blessingView != nullptr, success);
  auto* effect = spine::SkeletonAnimation::createWithFile("fx_smithy.json", "fx_smithy.atlas", 1);
  // Runs when the animation sends its removeitem event. Material and blessings leave their slots
  // after a failure as well; the target stays and its view is refreshed.
  const auto removeItems = [this, success] {
    if (_smithType == SMITH_STRENGTHEN) {
      clearSlotView(_materialView);
      clearSlotView(_blessingView);
    }
    if (_targetView) {
      selectGoodsView(_targetView, false);
      if (_detailBox) {
        _detailBox->showGoods(_targetView->getGoodsData(), 0);
        _detailBox->setClickEnabled(false);
      }
      _targetView->refreshView();
      _targetView->setLocked(false);
    }
    if (_smithType == SMITH_STRENGTHEN) {
      showStrengthenResult(success);
    } else {
      refreshInfo();
    }
    SoundController::PlaySoundWithType(success ? kSuccessSound : kFailSound);
  };
  // Ends the action: the flag has to fall before refreshActionButton reads it, and a reform's
  // lines are rebuilt with the choice kept.
  const auto done = [this] {
    _effectPlaying = false;
    refreshActionButton();
    if (_smithType == SMITH_REFORM) refreshAttributeEntries(false);
  };
  SoundController::PlaySoundWithType(kEffectSound);
  // Without an animation, or a slot to place it on, both steps run at once in the usual order, so
  // the screen does not stay blocked.
  if (!effect || !slot) {
    removeItems();
    done();
    return;
  }
  effect->setName("SmithEffect");
  const Rect box = slotWorldRect(slot);
  effect->setPosition(convertToNodeSpace(Vec2(box.getMidX(), box.getMidY())));
  addChild(effect, kEffectZ);
  effect->setEventListener([removeItems](int track, spine::spEvent* event) {
    if (track == 0 && event && event->stringValue == "removeitem") removeItems();
  });
  effect->setCompleteListener([effect, done](int track, int) {
    if (track != 0) return;
    effect->setCompleteListener(nullptr);
    effect->runAction(RemoveSelf::create());
    done();
  });
  effect->setAnimation(0, animation, false);
}

void CampSmithLayer::selectGoodsView(GoodsView* view, bool inBag)
{
  // Remembers whether the marker lies on a bag view: onBagBoxPageChanged removes it only then, as
  // a slot's marker has nothing to do with the page.
  _selectionFlag = inBag;
  if (view && view->getParent()) showSelectSpine(view->getParent()->convertToWorldSpace(view->getPosition()));
}

void CampSmithLayer::clearSelection()
{
  _selectionFlag = false;
  dismissSelectSpine();
}

void CampSmithLayer::setSlideFlag(bool dragging)
{
  auto* npc = dynamic_cast<NPCNode*>(getNpcNode());
  auto* hero = dynamic_cast<Hero*>(getHeroNode());
  // A drag out of the bag sets off the NPC, one out of a slot the hero; with no drag source, or a
  // node of another type, nothing happens.
  if (_dragSource == DRAG_FROM_BAG) {
    if (npc) dragging ? npc->playTouchable() : npc->playTouchableEnd();
  } else if (_dragSource != DRAG_NONE) {
    if (hero) dragging ? hero->playTouchable() : hero->playTouchableEnd();
  }
}

void CampSmithLayer::onBagBoxPageChanged()
{
  if (_selectionFlag) clearSelection();
  markDisabledGoods();
  if (_detailBox) _detailBox->showGoods(nullptr, 0);
}

void CampSmithLayer::onGoodsStateChanged(GoodsData* goods)
{
  if (!_bagBox) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    // The search stops at the first view of these goods; goods with no view in the bag box are
    // ignored.
    if (view->getGoodsData() == goods) {
      view->refreshView();
      return;
    }
  }
}
