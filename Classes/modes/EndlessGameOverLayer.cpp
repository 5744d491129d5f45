/*
 * Shows the end of an endless run and pays out its settlement. A touch on the box starts the
 * opening animation, and its end leads to settle, which draws the rewards from the table row of
 * the current difficulty and turns goods ids into objects. If the bag has room they are granted
 * and shown at once; otherwise a dialog offers the bag, and closing it comes back through
 * closeBagCallback, which asks again until the goods fit. The drawn amounts and goods wait in
 * members meanwhile, because settle resets the difficulty they were drawn from.
 */
#include "modes/EndlessGameOverLayer.h"

#include "bag/BagRootLayer.h"
#include "data/DataController.h"
#include "data/SaveAction.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "modes/EndlessRules.h"
#include "state/GameController.h"
#include "ui/AUtils.h"
#include "ui/BackKey.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

constexpr int kNormalMode = 1;
constexpr int kAppearTrack = 0;
constexpr int kIdleTrack = 1;
constexpr int kOpenTrack = 2;
constexpr const char* kRewardTitle = "700067";
constexpr float kTallDialog = 1.3f;
constexpr float kTallButtonDrop = 120;

// A goods dialog with a currency row over its goods: a taller panel and its button lower.
void makeTall(GoodsDialogContent& content)
{
  const Size win = Director::getInstance()->getWinSize();
  content.backgroundScaleY = kTallDialog;
  // Reads hasCancel, so that flag must be final before this runs. With two buttons they stand 110
  // to either side of the middle; a lone confirm button is centred.
  content.confirmPosition = Vec2(content.hasCancel ? win.width / 2 - 110 : win.width / 2, win.height / 2 - kTallButtonDrop);
  if (content.hasCancel) content.cancelPosition = Vec2(win.width / 2 + 110, win.height / 2 - kTallButtonDrop);
}

// A missing element reads as 0, so an empty pair becomes a draw from 0 to 0.
int intAt(const ValueVector& pair, size_t index)
{
  return index < pair.size() ? pair[index].asInt() : 0;
}

// Returns a reference, either into row or to the shared empty vector, so the result must not
// outlive row. A missing key and a value that is not a vector both give the empty one.
const ValueVector& vectorOf(const ValueMap& row, const std::string& key)
{
  static const ValueVector none;
  auto found = row.find(key);
  return found != row.end() && found->second.getType() == Value::Type::VECTOR ? found->second.asValueVector() : none;
}

int intOf(const ValueMap& row, const std::string& key)
{
  auto found = row.find(key);
  return found != row.end() ? found->second.asInt() : 0;
}

}  // namespace

// The boss flag picks which half of the row counts, and chance enters through draw and roll alone.
// Books are drawn first, then pet books, then one roll per box: with a count of 3 and rolls of
// 501, 0 and 502, goods ends up as 501 and 502. Missing keys count as 0, so an empty row asks for
// no rolls.
EndlessGameOverLayer::Draw EndlessGameOverLayer::drawRow(const ValueMap& row, bool bossKilled,
                                                        const std::function<int(int, int)>& draw,
                                                        const std::function<int(int)>& roll)
{
  const std::string prefix = bossKilled ? "AC_" : "FA_";
  Draw result;
  const ValueVector& books = vectorOf(row, prefix + "book");
  const ValueVector& petBooks = vectorOf(row, prefix + "Petbook");
  result.books = draw(intAt(books, 0), intAt(books, 1));
  result.petBooks = draw(intAt(petBooks, 0), intAt(petBooks, 1));
  const int boxes = intOf(row, prefix + "num");
  const int source = intOf(row, prefix + "box");
  for (int box = 0; box < boxes; ++box) {
    // A box that yields nothing is skipped; the rest of the settlement stands.
    if (const int goods = roll(source); goods > 0) result.goods.push_back(goods);
  }
  return result;
}

// Returns an autoreleased layer, or null when allocation or init fails; a half-built layer is
// deleted here.
EndlessGameOverLayer* EndlessGameOverLayer::create()
{
  auto* layer = new (std::nothrow) EndlessGameOverLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

EndlessGameOverLayer::~EndlessGameOverLayer() = default;

bool EndlessGameOverLayer::init()
{
  if (!Layer::init()) return false;
  setName(kName);
  const Size size = getContentSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 125)));
  if (auto* title = spine::SkeletonAnimation::createWithFile("dailyvorn_title.json", "dailyvorn_title.atlas", 1)) {
    title->setAnimation(0, "idle", true);
    title->setPosition(size.width / 2, 0.835f * size.height);
    addChild(title);
    if (auto* crack = spine::SkeletonAnimation::createWithFile("dailyvorn_vortexcrack.json",
                                                               "dailyvorn_vortexcrack.atlas", 1)) {
      crack->setAnimation(0, "idle", true);
      crack->setPosition(0, 91);
      title->addChild(crack);
    }
  }
  // The difficulty is read now, while it still names the finished run; settle sets it back to 1.
  const std::string format = LocalString::getLocalString(std::to_string(kStageText));
  auto* stage = Label::createWithBMFont(
      "font_text_content.fnt", SafeFormat::fill(format, {std::to_string(DataController::getEndlessDifficulty())}),
      TextHAlignment::CENTER);
  stage->setColor(Color3B(248, 239, 205));
  stage->setScale(1.2f);
  stage->setPosition(size.width / 2, 0.835f * size.height);
  // Added after the title at the same position, so the text is drawn over the animation.
  addChild(stage);

  rewardBox = spine::SkeletonAnimation::createWithFile("dailyvorn_rewardbox.json", "dailyvorn_rewardbox.atlas", 1);
  if (rewardBox) {
    rewardBox->setPosition(size.width / 2, 0.4f * size.height);
    rewardBox->setAnimation(kAppearTrack, "appear", false);
    // Each finished track comes back to onBoxTrackEnded, which chooses what plays next.
    rewardBox->setCompleteListener([this](int track, int) { onBoxTrackEnded(track); });
    addChild(rewardBox);
  }

  auto* touches = EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  // Claiming and swallowing each touch keeps it from the screens below while this layer is up.
  touches->onTouchBegan = [](Touch*, Event*) { return true; };
  touches->onTouchEnded = [this](Touch* touch, Event*) {
    // boxOpened lets one tap through, so further taps cannot restart the opening and settle a
    // second time.
    if (boxOpened || !rewardBox || !boxRect().containsPoint(touch->getLocation())) return;
    boxOpened = true;
    // Drops the appear or idle track, whose end would otherwise start another idle over the
    // opening.
    rewardBox->clearTracks();
    rewardBox->setAnimation(kOpenTrack, "disappear", false);
  };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);
  // The rewards are taken before it closes: the back key goes no further.
  BackKey::bind(this, nullptr);
  return true;
}

// The size comes from the skeleton's bounding attachment, but the corner is a fixed offset of 75
// left and 25 down from the box's position. The touch handler compares this with a world location,
// which holds while the layer sits unscaled at the origin.
Rect EndlessGameOverLayer::boxRect() const
{
  if (!rewardBox) return Rect::ZERO;
  const Rect bound = rewardBox->getAttachmentBoundingBox("bound_01");
  const Vec2 at = rewardBox->getPosition();
  return Rect(at.x - 75, at.y - 25, bound.size.width, bound.size.height);
}

void EndlessGameOverLayer::onBoxTrackEnded(int track)
{
  if (track == kAppearTrack) {
    rewardBox->clearTrack(kAppearTrack);
    // Played without looping, so that its end is reported and the next idle can be picked at
    // random.
    rewardBox->setAnimation(kIdleTrack, "idle1", false);
  } else if (track == kIdleTrack) {
    const char* next = AUtils::getRandomInt(0, 1) == 1 ? "idle1" : "idle2";
    rewardBox->clearTrack(kIdleTrack);
    rewardBox->setAnimation(kIdleTrack, next, false);
  } else if (track == kOpenTrack) {
    // Out of the skeleton's own callback: the settlement may remove this layer.
    runAction(CallFunc::create([this] { settle(); }));
  }
}

void EndlessGameOverLayer::settle()
{
  // The goods' ids, the rewards and the settled run: one commit.
  SaveAction settlement;
  const ValueMap table = FileUtils::getInstance()->getValueMapFromFile(kTable);
  const auto found = table.find(std::to_string(DataController::getEndlessDifficulty()));
  // A difficulty without a row gives an empty map: nothing is drawn, yet the run is still settled
  // below.
  const ValueMap row = found != table.end() && found->second.getType() == Value::Type::MAP ? found->second.asValueMap()
                                                                                            : ValueMap();
  TreasureItemManager* treasures = TreasureItemManager::getInstance();
  // The guard answers pairs without a real range itself: 5 and 5 give 5, and 0 and 0 from a
  // missing entry give 0, without using the random generator.
  const Draw drawn = drawRow(
      row, DataController::getIsKillBoss(), [](int from, int to) { return from >= to ? from : AUtils::getRandomInt(from, to); },
      [treasures](int source) {
        // Sources from 8000000 to 8999999 are rolled by number as award pools, the others by their
        // id as text.
        return isAwardPool(source) ? treasures->rollNewGoodsId(kNormalMode, source, true)
                                   : treasures->rollGoodsId(kNormalMode, std::to_string(source), true);
      });
  currencyAmounts = {drawn.books, drawn.petBooks};
  rewardGoods.clear();
  for (int id : drawn.goods) {
    // An id for which no goods object can be made is left out of the rewards.
    if (GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(kNormalMode, id, true, false)) {
      goods->setGoldPoint(true);
      rewardGoods.pushBack(goods);
    }
  }
  // These are plain pointers for the dialogs; rewardGoods is what retains the goods, so it must
  // keep them as long as shownGoods is in use.
  shownGoods.assign(rewardGoods.begin(), rewardGoods.end());

  // With no goods there is nothing to fit, so books and pet books alone never send the player to
  // the bag.
  const bool fits = rewardGoods.empty() || EquipmentManager::getInstance()->hasBagSpaceFor(rewardGoods);
  GameController* game = GameController::getInstance();
  if (fits && !grant()) cocos2d::log("endless: the settlement's rewards could not be saved");
  if (fits) {
    showRewards();
  } else {
    showClearBagTips();
  }
  // The run is settled whether or not the rewards could be granted yet.
  game->setChooseVornMode(kNormalMode);
  game->setNeedShowEndlessModeGameOver(false);
  DataController::setEndlessDifficulty(1);
  DataController::setDailyDungeonStyleIndex(-1);
  if (!settlement.commit()) cocos2d::log("endless: the settlement could not be saved");
}

// Goods go in first: if they cannot be added, the method returns before any books or pet books are
// credited. It relies on the caller having checked the bag for room.
bool EndlessGameOverLayer::grant()
{
  SaveAction rewards;
  GameController* game = GameController::getInstance();
  const bool goodsAdded = rewardGoods.empty() || EquipmentManager::getInstance()->addGoodsList(kNormalMode, rewardGoods, true);
  if (!goodsAdded) return false;
  if (currencyAmounts[0] > 0) game->addRunesScore(kNormalMode, currencyAmounts[0]);
  if (currencyAmounts[1] > 0) game->addPetBook(kNormalMode, currencyAmounts[1]);
  return rewards.commit();
}

void EndlessGameOverLayer::showRewards()
{
  const std::string title = LocalString::getLocalString(kRewardTitle);
  TipsLayer* dialog = TipsLayer::createSingle("", title, [this] { removeFromParent(); }, "CENTER");
  if (!dialog) return;
  dialog->setName("EndlessRewardDialog");
  dialog->layoutKind = 2;
  for (GoodsData* goods : shownGoods) dialog->goodsContent.goods.push_back(goods->getGoodsId());
  dialog->goodsContent.title = title;
  // Set before makeTall, which places the buttons by this flag.
  dialog->goodsContent.hasCancel = false;
  dialog->goodsContent.amounts[kBooksKind] = currencyAmounts[0];
  dialog->goodsContent.amounts[kPetBooksKind] = currencyAmounts[1];
  // Room for the currency row above the goods and their names above the button.
  if (!shownGoods.empty()) makeTall(dialog->goodsContent);
  dialog->show();
}

// Confirm opens the bag; cancel removes this layer, and the drawn rewards it holds go with it.
void EndlessGameOverLayer::showClearBagTips()
{
  TipsLayer* dialog = TipsLayer::createNormal(
      "", "",
      [this] {
        // The bag receives this layer as its listener, which is how its closing reaches
        // closeBagCallback. It is added to the scene rather than to this layer, at 1000, above
        // this layer's kZOrder of 999.
        if (BagRootLayer* bag = BagRootLayer::create(this)) {
          if (Scene* scene = Director::getInstance()->getRunningScene()) scene->addChild(bag, kBagZ);
        }
      },
      [this] { removeFromParent(); }, "CENTER");
  if (!dialog) return;
  dialog->setName("EndlessClearBagDialog");
  dialog->layoutKind = 2;
  for (GoodsData* goods : shownGoods) dialog->goodsContent.goods.push_back(goods->getGoodsId());
  dialog->goodsContent.showWarning = true;
  dialog->goodsContent.amounts[kBooksKind] = currencyAmounts[0];
  if (!shownGoods.empty()) makeTall(dialog->goodsContent);
  dialog->show();
}

// Checks the room again, since the player may have freed too little, and repeats the dialog if so.
// Nothing is drawn anew: the same goods and amounts are offered each time.
void EndlessGameOverLayer::closeBagCallback()
{
  if (!rewardGoods.empty() && !EquipmentManager::getInstance()->hasBagSpaceFor(rewardGoods)) {
    showClearBagTips();
    return;
  }
  if (!grant()) cocos2d::log("endless: the settlement's rewards could not be saved");
  showRewards();
}
