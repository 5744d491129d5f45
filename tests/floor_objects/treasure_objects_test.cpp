// Treasures of a seeded floor: a box opens once into the bag and the save, a full bag offers to
// make room or to discard and loses nothing otherwise, the paid box spends from the current
// balance only when it opens, and a kill while a box pays out leaves the save whole.
#include "ui/GetGoodsLayer.h"
#include "FloorObjectsSupport.h"

#include "../battle/BattleTestSupport.h"
#include "../support/KillChild.h"
#include "../support/TestLanguages.h"

#include "app/AppDelegate.h"

#include "data/HeaderStringConstants.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/runtime/FloorBag.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "dungeon/model/FloorServices.h"
#include "dungeon/views/GameStatusLayer.h"
#include "actors/ActorDeeds.h"
#include "actors/TaskEvents.h"
#include "actors/Hero.h"
#include "battle/VornBuffManager.h"
#include "hero/HeroManager.h"
#include "items/EquipmentSuitData.h"
#include "items/GoodsData.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "ui/MyUtil.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/label/Label.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

using cocos2d::Vec2;
using namespace floorobjects;

namespace {

constexpr int kGoldBox = 2003;  // look 3, prize pool 113: always pays

// A bag screen that stays open until the test closes it.
class HeldBag : public FloorBag {
 public:
  bool openBag(std::function<void()> onClose) override
  {
    close = std::move(onClose);
    ++opened;
    return true;
  }
  std::function<void()> close;
  int opened = 0;
};

std::string trackName(spine::SkeletonAnimation* skeleton, int track)
{
  spine::spTrackEntry* entry = skeleton ? skeleton->getCurrent(track) : nullptr;
  return entry && entry->animation ? entry->animation->name : std::string();
}

class TreasureObjects : public FloorObjectsTest {
 protected:
  void TearDown() override
  {
    FloorBag::install(nullptr);
    FloorObjectsTest::TearDown();
  }
  // A box of the floor's table put on a free cell the way the floor places it.
  TreasureItem* placeBox(int boxId, std::vector<Vec2> avoid = {})
  {
    TileData* tile = freeTile(avoid);
    if (!tile) return nullptr;
    tile->occupyType = OCCUPY_ITEM;
    tile->objectID = boxId;
    tile->isTriggered = false;
    std::vector<TileData*> tiles{tile};
    model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
    return GameLogic::getInstance()->getTreasureAtCell(tile->getCell());
  }
  bool triggeredOf(TreasureItem* treasure) const
  {
    Vec2 cell;
    return GameLogic::getInstance()->getCellOf(treasure, cell) && model->getTileData(cell)->isTriggered;
  }
  static float firstSlotRed(TreasureItem* box)
  {
    spine::SkeletonAnimation* skeleton = box->getSkeleton();
    if (!skeleton || skeleton->getSkeleton()->slots.empty()) return -1.0f;
    return skeleton->getSkeleton()->slots.front()->r;
  }
  // The name of the attachment the treasure's body slot shows (empty when it shows none).
  static std::string bodyShows(TreasureItem* treasure)
  {
    spine::SkeletonAnimation* skeleton = treasure->getSkeleton();
    spine::spSlot* slot = skeleton ? skeleton->findSlot("body") : nullptr;
    return slot && slot->attachment ? slot->attachment->name : std::string();
  }
  // Gold boxes the saved floor holds as opened.
  static int savedOpenedBoxes()
  {
    FloorStateValues state;
    state.currentFloor = 1;
    MapManager restored(&state);
    restored.restoreFloor();
    int opened = 0;
    if (MapData* floor = restored.enterFloor(0)) {
      for (const TileData* tile : floor->tiles) {
        opened += tile->occupyType == OCCUPY_ITEM && tile->objectID == kGoldBox && tile->isTriggered ? 1 : 0;
      }
    }
    return opened;
  }
  // The floor as the save holds it: a fresh model restores floor 1.
  static bool savedTriggered(const Vec2& cell)
  {
    FloorStateValues state;
    state.currentFloor = 1;
    MapManager restored(&state);
    restored.restoreFloor();
    const TileData* tile = restored.enterFloor(0) ? restored.getTileData(cell) : nullptr;
    return tile && tile->isTriggered;
  }
};

TEST_F(TreasureObjects, ABoxOpensOnceAndItsGoodsReachTheBagAndTheSave)
{
  TreasureItem* box = placeBox(kGoldBox);
  ASSERT_NE(box, nullptr);
  Vec2 cell;
  ASSERT_TRUE(GameLogic::getInstance()->getCellOf(box, cell));
  ASSERT_NE(box->getSkeleton(), nullptr) << "the wooden box's skeleton";
  EXPECT_EQ(trackName(box->getSkeleton(), 0), "idle");
  const int before = bagCount();

  int calls = 0;
  box->openIt([&](bool granted) {
    EXPECT_TRUE(granted);
    ++calls;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(box->isOpened());
  EXPECT_FALSE(box->hasPendingGoods());
  EXPECT_EQ(trackName(box->getSkeleton(), 0), "open2") << "a box with goods";
  EXPECT_EQ(bagCount(), before + 1);
  EXPECT_EQ(savedBagCount(), before + 1) << "the goods are in the save when openIt returns";
  cocos2d::Node* card = layer->getChildByName(GetGoodsLayer::kName);
  ASSERT_NE(card, nullptr) << "the card of the goods on the dungeon screen";
  EXPECT_EQ(card->getLocalZOrder(), 996);
  layer->getChildByName(GetGoodsLayer::kName)->removeFromParentAndCleanup(true);
  EXPECT_EQ(layer->getChildByName(GetGoodsLayer::kName), nullptr);
  EXPECT_TRUE(triggeredOf(box));
  EXPECT_TRUE(savedTriggered(cell)) << "the floor remembers the opened box";

  box->openIt([&](bool) { ++calls; });
  EXPECT_EQ(calls, 1) << "an opened box neither opens again nor calls back";
  EXPECT_EQ(bagCount(), before + 1);

  // Opened, a box shows its open picture (a jar dims), and so does one the floor brings back
  // opened; the fog stills what it hides, so they are shown here.
  box->setVisible(true);
  EXPECT_EQ(bodyShows(box), "body") << "closed until its clip plays";
  driver.step(60);
  EXPECT_EQ(bodyShows(box), "open");
  EXPECT_GT(firstSlotRed(box), 0.9f) << "shown open, not dimmed";
  // Treasures made as opened (a floor brought back) start opened.
  const auto restore = [&](const char* look) {
    TreasureItem* restored = TreasureItem::create();
    restored->setType(TreasureItem::BOX);
    restored->setImageId(look);
    restored->initShow(true);
    if (restored->getSkeleton()) box->getParent()->addChild(restored);
    return restored;
  };
  TreasureItem* jar = restore("1");
  TreasureItem* woodBox = restore("3");
  ASSERT_NE(jar->getSkeleton(), nullptr);
  ASSERT_NE(woodBox->getSkeleton(), nullptr);
  driver.step(60);
  EXPECT_LT(firstSlotRed(jar), 0.6f);
  EXPECT_EQ(bodyShows(woodBox), "open");
  // Beside the hero, in the light, so the saved frame shows them.
  for (TreasureItem* shown : {jar, woodBox}) {
    shown->retain();
    shown->removeFromParent();
    hero->getParent()->addChild(shown, hero->getLocalZOrder());
    shown->release();
  }
  jar->setPosition(hero->getPosition() + Vec2(-64, 0));
  woodBox->setPosition(hero->getPosition() + Vec2(64, 0));
  driver.step(2);
  std::filesystem::create_directories(VORN_TEST_OUTPUT);
  driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/opened_box.png");
}

// The card of an opened box describes the goods the box rolled: their own score and rolled
// values, not those of their kind. With the bag full the box keeps them, so they can be read.
TEST_F(TreasureObjects, TheCardShowsTheGrantedGoodsOwnScoreAndValues)
{
  const std::string attack = LocalString::getLocalString("511001");
  const std::string defence = LocalString::getLocalString("511003");
  const std::string life = LocalString::getLocalString("511002");
  fillBag();
  int equipmentCards = 0;
  std::vector<Vec2> used;
  for (int box = 0; box < 40 && equipmentCards < 3; ++box) {
    TreasureItem* treasure = placeBox(kGoldBox, used);
    ASSERT_NE(treasure, nullptr);
    Vec2 cell;
    ASSERT_TRUE(GameLogic::getInstance()->getCellOf(treasure, cell));
    used.push_back(cell);
    treasure->openIt(nullptr);
    GoodsData* granted = treasure->getGoods();
    auto* card = dynamic_cast<GetGoodsLayer*>(layer->getChildByName(GetGoodsLayer::kName));
    if (!granted || !granted->isEquipment()) continue;
    ASSERT_NE(card, nullptr) << "box " << box;
    ++equipmentCards;
    EXPECT_GT(granted->getScore(), 1) << "a rolled piece scores its values";
    EXPECT_EQ(card->getScoreLabel()->getString(), std::to_string(granted->getScore())) << granted->getGoodsId();
    std::string first, second;
    switch (granted->getPart()) {
      case 1:
      case 11:
        first = granted->atk_min == 0 && granted->atk_max == 0
                    ? attack + " 0"
                    : attack + " " + std::to_string(granted->atk_min) + "-" + std::to_string(granted->atk_max);
        break;
      case 2: case 3: case 4: case 5: case 6: case 12: case 13:
        first = defence + " " + std::to_string(granted->defence);
        second = life + " " + std::to_string(granted->hp);
        break;
      default: break;
    }
    EXPECT_EQ(card->getLine(0)->getString(), first) << granted->getGoodsId();
    if (granted->getPart() != 1) {
      EXPECT_EQ(card->getLine(1)->getString(), second) << granted->getGoodsId();
    }
    layer->getChildByName(GetGoodsLayer::kName)->removeFromParentAndCleanup(true);
  }
  EXPECT_GT(equipmentCards, 0) << "the seeded boxes gave equipment";
}

// The key box: the stored key flag gives the key item whatever else holds and is spent by it;
// with the flag clear and the item owned the box rolls its ordinary award.
TEST_F(TreasureObjects, TheKeyBoxGivesItsItemWhileTheKeyFlagIsSetAndThenRollsPlainly)
{
  constexpr int kKeyBox = 2001;
  constexpr int kKeyItem = 90010;
  TreasureItemManager* treasures = TreasureItemManager::getInstance();
  treasures->initTreasureWingsTable();  // this test's save holds the key flag's row
  const auto keyItems = [] {
    int count = 0;
    for (GoodsData* goods : bag()->getGoodsVec(1000)) count += goods->getGoodsId() == kKeyItem ? goods->getHaveNum() : 0;
    return count;
  };
  ASSERT_EQ(keyItems(), 0);
  const struct {
    bool flag;
    int given;
  } cases[] = {{true, 1}, {false, 0}, {true, 1}};
  std::vector<Vec2> used;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    treasures->setIsFirstPlayGetWings(c.flag);
    ASSERT_EQ(treasures->getIsFirstPlayGetWings(), c.flag);
    TreasureItem* box = placeBox(kKeyBox, used);
    ASSERT_NE(box, nullptr);
    Vec2 cell;
    ASSERT_TRUE(GameLogic::getInstance()->getCellOf(box, cell));
    used.push_back(cell);
    const int before = keyItems();
    box->openIt(nullptr);
    EXPECT_TRUE(box->isOpened());
    EXPECT_EQ(keyItems() - before, c.given);
    EXPECT_FALSE(treasures->getIsFirstPlayGetWings()) << "the flag is spent or stays clear";
  }
}

// Opening a box is one save: the spent key flag, the goods in the bag and the opened mark go to
// the file together, so a kill leaves all of them or none.
TEST_F(TreasureObjects, OpeningABoxIsOneCommit)
{
  constexpr int kKeyBox = 2001;
  TreasureItemManager* treasures = TreasureItemManager::getInstance();
  treasures->initTreasureWingsTable();
  std::vector<Vec2> used;
  for (const int boxId : {kKeyBox, kGoldBox}) {
    SCOPED_TRACE(boxId);
    treasures->setIsFirstPlayGetWings(true);
    TreasureItem* box = placeBox(boxId, used);
    ASSERT_NE(box, nullptr);
    Vec2 cell;
    ASSERT_TRUE(GameLogic::getInstance()->getCellOf(box, cell));
    used.push_back(cell);
    const int bagBefore = static_cast<int>(bag()->getGoodsVec(1000).size());
    const long before = DBUtil::commitCount();
    box->openIt(nullptr);
    EXPECT_EQ(DBUtil::commitCount() - before, 1);
    EXPECT_EQ(static_cast<int>(bag()->getGoodsVec(1000).size()) - bagBefore, 1) << "the box paid out";
    EXPECT_TRUE(savedTriggered(cell));
  }
}

TEST_F(TreasureObjects, TheHeroWalkingIntoABoxOpensItAndStaysBesideIt)
{
  int direction = -1;
  TileData* tile = besideHero(direction);
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_ITEM;
  tile->objectID = kGoldBox;
  std::vector<TileData*> tiles{tile};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  TreasureItem* box = GameLogic::getInstance()->getTreasureAtCell(tile->getCell());
  ASSERT_NE(box, nullptr);
  const Vec2 from = hero->getVec();
  const int before = bagCount();
  stepHero(direction);
  EXPECT_TRUE(box->isOpened());
  EXPECT_EQ(savedBagCount(), before + 1);
  EXPECT_EQ(hero->getVec(), from) << "a box stops the hero";
  EXPECT_TRUE(tile->isTriggered);
}

// The kinds of the treasures the floor counted as opened, and in what order the activity and the
// task heard of each.
class OpenedKinds : public ActorDeeds {
 public:
  void treasureOpened(int kind) override
  {
    kinds.push_back(kind);
    order.push_back("activity");
  }
  std::vector<int> kinds;
  std::vector<std::string> order;
};
class OpenedTasks : public TaskEvents {
 public:
  explicit OpenedTasks(std::vector<std::string>& order) : _order(order) {}
  void taskEvent(int kind, MonsterBase*, TreasureItem*) override
  {
    if (kind == kTreasureOpened) _order.push_back("task");
  }

 private:
  std::vector<std::string>& _order;
};

// A box walked into: the goods make the hero cheer, a worn suit effect of kind 569 grants its buff
// once at once and once more with the goods, and the box counts by its id. The paid box grants
// only with its goods.
TEST_F(TreasureObjects, ABoxWalkedIntoCheersGrantsTheTreasureSuitBuffAndCountsByItsId)
{
  constexpr int kSuitBuff = 5001890;
  battletest::putRows({{kSuitBuff, battletest::Row(0, 0, 5, 0, {1}, {1})}});
  EquipmentSuitData* suit = EquipmentSuitData::create(501);
  ASSERT_NE(suit, nullptr);
  suit->type = 569;
  suit->buffId = kSuitBuff;
  cocos2d::Vector<EquipmentSuitData*> owned;
  owned.pushBack(suit);
  hero->setSuits(owned);
  OpenedKinds deeds;
  ActorDeeds::install(&deeds);
  OpenedTasks tasks(deeds.order);
  TaskEvents::install(&tasks);
  struct Uninstall {
    ~Uninstall()
    {
      ActorDeeds::install(nullptr);
      TaskEvents::install(nullptr);
      BuffTables::clearOverrides();
    }
  } uninstall;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const auto stacks = [&] {
    BuffPtr buff = buffs->findBuff(kSuitBuff);
    return buff ? buff->stackCount : 0;
  };
  // Frames until the step is over; true when the hero's skeleton showed its cheer meanwhile.
  const auto cheered = [&] {
    bool happy = false;
    for (int frame = 0; frame < 30; ++frame) {
      happy = happy || trackName(hero->getCurrentSkeleton(), 4) == "happy";
      driver.step();
    }
    return happy;
  };

  int direction = -1;
  TileData* tile = besideHero(direction);
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_ITEM;
  tile->objectID = kGoldBox;
  std::vector<TileData*> tiles{tile};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  TreasureItem* box = GameLogic::getInstance()->getTreasureAtCell(tile->getCell());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(layer->moveHero(direction, 1), 0) << "a box stops the step";
  EXPECT_TRUE(cheered());
  EXPECT_TRUE(box->isOpened());
  EXPECT_EQ(stacks(), 2) << "once at once, once with the goods";
  EXPECT_EQ(deeds.kinds, std::vector<int>{kGoldBox});
  EXPECT_EQ(deeds.order, (std::vector<std::string>{"task", "activity"})) << "the task hears of the box before the activity";

  // The paid box: nothing at once; the goods bought grant once.
  buffs->resetForTests();
  GameController::getInstance()->setGems(100);
  tile = besideHero(direction);
  ASSERT_NE(tile, nullptr);
  tile->occupyType = OCCUPY_ITEM;
  tile->objectID = TreasureItem::kPaidBox;
  tiles = {tile};
  model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
  TreasureItem* paid = GameLogic::getInstance()->getTreasureAtCell(tile->getCell());
  ASSERT_NE(paid, nullptr);
  EXPECT_EQ(layer->moveHero(direction, 1), 0);
  driver.step(2);
  ASSERT_NE(driver.findNode("PaidBoxDialog"), nullptr);
  EXPECT_EQ(stacks(), 0) << "the paid box grants nothing before its goods";
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_TRUE(cheered());
  EXPECT_TRUE(paid->isOpened());
  EXPECT_EQ(stacks(), 1);
  EXPECT_EQ(deeds.kinds, (std::vector<int>{kGoldBox, TreasureItem::kPaidBox}));
}

TEST_F(TreasureObjects, AFullBagOffersTheChoiceAndLosesNothingUnlessDiscarded)
{
  HeldBag heldBag;
  FloorBag::install(&heldBag);
  fillBag();

  // Make room: the bag opens with the goods waiting; closing it with a free slot takes them.
  TreasureItem* first = placeBox(kGoldBox);
  ASSERT_NE(first, nullptr);
  bool granted = false;
  first->openIt([&](bool value) { granted = value; });
  ASSERT_TRUE(first->hasPendingGoods());
  EXPECT_FALSE(granted);
  EXPECT_FALSE(triggeredOf(first)) << "a resume offers the box again rather than losing it";
  // The goods dialog titled 700050 shows the goods that wait.
  auto* dialog = dynamic_cast<TipsLayer*>(driver.findNode("BagFullDialog"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->layoutKind, 2);
  EXPECT_EQ(dialog->goodsContent.goods, std::vector<int>{first->getGoods()->getGoodsId()});
  EXPECT_EQ(dialog->goodsContent.title, LocalString::getLocalString("700050"));
  ASSERT_TRUE(press("ConfirmButton"));
  ASSERT_EQ(heldBag.opened, 1);
  EXPECT_TRUE(first->hasPendingGoods());
  cocos2d::Vector<GoodsData*> waiting;
  waiting.pushBack(first->getGoods());
  while (!bag()->hasBagSpaceFor(waiting)) ASSERT_TRUE(bag()->removeGoods(bag()->getGoodsVec(0).back()));
  const int freed = bagCount();
  heldBag.close();
  EXPECT_FALSE(first->hasPendingGoods());
  EXPECT_TRUE(granted);
  EXPECT_EQ(savedBagCount(), freed + 1);
  EXPECT_TRUE(triggeredOf(first));

  // No bag screen to open: the goods wait, and bumping the box offers them again.
  FloorBag::install(nullptr);
  TreasureItem* second = placeBox(kGoldBox);
  ASSERT_NE(second, nullptr);
  second->openIt(nullptr);
  ASSERT_TRUE(second->hasPendingGoods());
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_EQ(driver.findNode("BagFullDialog"), nullptr);
  EXPECT_TRUE(second->hasPendingGoods()) << "nothing is lost";
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  second->openIt(nullptr);
  ASSERT_NE(driver.findNode("BagFullDialog"), nullptr) << "offered again";
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  driver.step(2);
  EXPECT_NE(driver.findNode("BagFullDialog"), nullptr) << "the back key discards nothing";
  EXPECT_TRUE(second->hasPendingGoods());

  // Discard on purpose: the goods go, the bag is unchanged and the box counts as opened.
  fillBag();
  const int full = bagCount();
  ASSERT_TRUE(press("CancelButton"));
  EXPECT_FALSE(second->hasPendingGoods());
  EXPECT_EQ(savedBagCount(), full);
  EXPECT_TRUE(triggeredOf(second));
}

// The goods' icon rises from the box: at 0.62 of its size, 50 points above the box and over the
// floor's objects (z 100000) it climbs to 80 points above in 1.6 s, then flies to the hero's chest
// (30 points above the hero) and goes.
TEST_F(TreasureObjects, TheGoodsIconRisesFromTheBoxAndFliesToTheHero)
{
  TreasureItem* box = placeBox(kGoldBox);
  ASSERT_NE(box, nullptr);
  box->openIt(nullptr);
  ASSERT_FALSE(box->hasPendingGoods()) << "the goods went into the bag";
  cocos2d::Sprite* icon = box->getFlyIcon();
  ASSERT_NE(icon, nullptr);
  icon->retain();
  EXPECT_FLOAT_EQ(icon->getScale(), 0.62f);
  EXPECT_EQ(icon->getParent(), box->getParent());
  EXPECT_EQ(icon->getLocalZOrder(), 100000);
  EXPECT_EQ(icon->getPosition(), box->getPosition() + Vec2(0, 50));
  const int frames = static_cast<int>(1.6f * 60);
  driver.step(frames - 3);
  EXPECT_NEAR(icon->getPositionY(), box->getPositionY() + 80, 3.0f) << "nearly at the top of its rise";
  EXPECT_EQ(icon->getPositionX(), box->getPositionX());
  const Vec2 target = hero->getPosition() + Vec2(0, 30);
  for (int frame = 0; frame < 600 && icon->getParent(); ++frame) {
    const float before = icon->getPosition().distance(target);
    driver.step();
    if (icon->getParent() && box->getFlyIcon() == icon) {
      EXPECT_LE(icon->getPosition().distance(target), before + 1e-3f) << "towards the hero";
    }
  }
  EXPECT_EQ(icon->getParent(), nullptr) << "arrived and gone";
  EXPECT_EQ(box->getFlyIcon(), nullptr);
  icon->release();
}

TEST_F(TreasureObjects, ThePaidBoxSpendsTheCurrentBalanceOnlyWhenItOpens)
{
  GameController* game = GameController::getInstance();
  const int price = HeroManager::getInstance()->getCrystalBoxValue();
  ASSERT_EQ(price, 20) << "floor 1, normal difficulty";
  TreasureItem* box = placeBox(TreasureItem::kPaidBox);
  ASSERT_NE(box, nullptr);

  // Declined: nothing spent, the callback hears false, the box stays shut.
  game->setGems(100);
  int declined = 0;
  box->openIt([&](bool granted) { declined += granted ? 0 : 1; });
  ASSERT_NE(driver.findNode("PaidBoxDialog"), nullptr);
  ASSERT_TRUE(press("CancelButton"));
  EXPECT_EQ(declined, 1);
  EXPECT_FALSE(box->isOpened());
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), 100);

  // Too few diamonds: the shop is offered, the box stays shut and costs nothing.
  game->setGems(price - 1);
  box->openIt(nullptr);
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_NE(driver.findNode("NoDiamondsDialog"), nullptr);
  EXPECT_FALSE(box->isOpened());
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), price - 1);
  ASSERT_TRUE(press("CancelButton"));

  // The balance counts as it stands at the confirmation, not as it was when the dialog opened.
  const int before = bagCount();
  box->openIt(nullptr);
  game->setGems(price + 5);
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_TRUE(box->isOpened());
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), 5);
  EXPECT_EQ(savedBagCount(), before + 1);
  box->openIt(nullptr);
  EXPECT_EQ(driver.findNode("PaidBoxDialog"), nullptr) << "opened once";
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), 5);

  // A full bag keeps a second paid box shut and costs nothing.
  TreasureItem* second = placeBox(TreasureItem::kPaidBox);
  ASSERT_NE(second, nullptr);
  fillBag();
  game->setGems(100);
  second->openIt(nullptr);
  ASSERT_TRUE(press("ConfirmButton"));
  EXPECT_FALSE(second->isOpened());
  EXPECT_NE(driver.findNode("BagFullDialog"), nullptr);
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), 100);
}

TEST_F(TreasureObjects, CoinBagsRunesAndTheIconsStep)
{
  GameController* game = GameController::getInstance();
  // A coin bag of 10 to 10 gives 10 gold.
  TreasureItem* coins = TreasureItem::create();
  coins->setType(TreasureItem::COIN_BAG);
  coins->setCoinRange(10, 10);
  coins->initShow(false);
  const int gold = game->getGold(1);
  coins->openIt(nullptr);
  EXPECT_EQ(game->getGold(1), gold + 10);
  // The bag's gold counts as a kill's: a worn gold suit (kind 31) doubles it.
  EquipmentSuitData* goldSuit = EquipmentSuitData::create(501);
  ASSERT_NE(goldSuit, nullptr);
  goldSuit->type = 31;
  goldSuit->value1 = 50;
  cocos2d::Vector<EquipmentSuitData*> owned;
  owned.pushBack(goldSuit);
  hero->setSuits(owned);
  TreasureItem* suitCoins = TreasureItem::create();
  suitCoins->setType(TreasureItem::COIN_BAG);
  suitCoins->setCoinRange(10, 10);
  suitCoins->initShow(false);
  suitCoins->openIt(nullptr);
  EXPECT_EQ(game->getGold(1), gold + 10 + 20);
  hero->setSuits({});

  // Rune gains by index: life 5, mana 2, one point otherwise, nothing out of range.
  const int gains[][2] = {{0, 0}, {1, 5}, {2, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 0}};
  for (const auto& [index, gain] : gains) EXPECT_EQ(TreasureItem::runeGain(index), gain) << index;

  // Looks by kind and box look.
  EXPECT_EQ(TreasureItem::skeletonNameFor(TreasureItem::BOX, "2"), "treasure_bone");
  EXPECT_EQ(TreasureItem::skeletonNameFor(TreasureItem::BOX, "6"), "treasure_crystalbox");
  EXPECT_EQ(TreasureItem::skeletonNameFor(TreasureItem::BOX, "8"), "");
  EXPECT_EQ(TreasureItem::skeletonNameFor(TreasureItem::SECOND_RUNE, ""), "fx_rune2");
  EXPECT_EQ(TreasureItem::skeletonNameFor(TreasureItem::WALL, ""), "");

  // One step of the flying icon: along the axes a zero difference counts as a tiny positive or
  // negative one, and (3, 4) and (3, -4) lie at distance 5 in their own quadrants.
  const struct {
    Vec2 to;
    float step;
    Vec2 expected;
  } steps[] = {{{10, 0}, 2, {2, 0}}, {{-10, 0}, 2, {-2, 0}}, {{0, 10}, 2, {0, 2}}, {{0, -10}, 2, {0, -2}},
               {{3, 4}, 5, {3, 4}},  {{3, -4}, 5, {3, -4}},  {{-3, 4}, 5, {-3, 4}}, {{-3, -4}, 5, {-3, -4}}};
  for (const auto& s : steps) {
    const Vec2 next = MyUtil::trackingMath(Vec2(0, 0), s.to, s.step);
    EXPECT_NEAR(next.x, s.expected.x, 1e-3) << s.to.x << "," << s.to.y;
    EXPECT_NEAR(next.y, s.expected.y, 1e-3) << s.to.x << "," << s.to.y;
  }
}

TEST_F(TreasureObjects, ARuneRaisesTheMaximumAtOnceAndTheBarShowsIt)
{
  HeroManager* heroes = HeroManager::getInstance();
  GameStatusLayer* status = GameStatusLayer::getInstance();
  ASSERT_NE(status, nullptr);
  // Rune 4001 is life (+5), rune 4002 mana (+2).
  const struct {
    int objectId;
    int hpGain;
    int mpGain;
  } runes[] = {{4001, 5, 0}, {4002, 0, 2}};
  for (const auto& r : runes) {
    const int maxHp = heroes->getMaxHp();
    const int maxMp = heroes->getMaxMp();
    TreasureItem* rune = TreasureItem::create();
    rune->setType(TreasureItem::RUNE);
    rune->setObjectId(r.objectId);
    rune->initShow(false);
    rune->openIt(nullptr);
    EXPECT_EQ(heroes->getMaxHp(), maxHp + r.hpGain) << r.objectId;
    EXPECT_EQ(heroes->getMaxMp(), maxMp + r.mpGain) << r.objectId;
    EXPECT_EQ(status->getHpMaxLabel()->getString(), std::to_string(maxHp + r.hpGain)) << r.objectId;
    EXPECT_EQ(status->getMpMaxLabel()->getString(), std::to_string(maxMp + r.mpGain)) << r.objectId;
  }
}

// Essences on the floor, taken by stepping on them: the first two give back a fifth of the
// maximum health or mana, the other three put their glow on the hero, each replacing the last;
// the red one doubles the hero's blows on monsters.
TEST_F(TreasureObjects, AnEssenceSteppedOnHealsOrPutsItsGlowOnTheHero)
{
  HeroManager* heroes = HeroManager::getInstance();
  const struct {
    int objectId;
    int state;
    float factor;
  } essences[] = {{4101, 0, 1.0f}, {4102, 0, 1.0f}, {4103, 3, 2.0f}, {4104, 4, 1.0f}, {4105, 5, 1.0f}, {4103, 3, 2.0f}};
  for (const auto& e : essences) {
    SCOPED_TRACE(e.objectId);
    heroes->nowHp = 1;
    heroes->nowMp = 0;
    const int maxHp = heroes->getMaxHp();
    const int maxMp = heroes->getMaxMp();
    const int stateBefore = hero->getDreamEssenceState();
    int direction = -1;
    TileData* tile = besideHero(direction);
    ASSERT_NE(tile, nullptr);
    tile->occupyType = OCCUPY_ESSENCE;
    tile->objectID = e.objectId;
    tile->isTriggered = false;
    std::vector<TileData*> tiles{tile};
    model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
    TreasureItem* essence = GameLogic::getInstance()->getTreasureAtCell(tile->getCell());
    ASSERT_NE(essence, nullptr);
    stepHero(direction);
    ASSERT_TRUE(essence->isOpened());
    EXPECT_EQ(heroes->nowHp, e.objectId == 4101 ? 1 + static_cast<int>(maxHp * 0.2) : 1);
    EXPECT_EQ(heroes->nowMp, e.objectId == 4102 ? static_cast<int>(maxMp * 0.2) : 0);
    EXPECT_EQ(hero->getDreamEssenceState(), e.state == 0 ? stateBefore : e.state);
    EXPECT_FLOAT_EQ(hero->getDamageFactor(), e.state == 0 ? (stateBefore == 3 ? 2.0f : 1.0f) : e.factor);
  }
}

TEST_F(TreasureObjects, AKillWhileABoxPaysOutLeavesTheSaveWhole)
{
  GameController::getInstance()->setBagPageCount(10);  // room for every box the writer opens
  for (int delayMs : {1, 5, 20}) {
    const int before = savedBagCount();
    const int openedBefore = savedOpenedBoxes();
    DBUtil::closeAll();
    const bool killed = killWriterAfter(delayMs, [&](int readyFd) {
      bool told = false;
      for (;;) {
        TreasureItem* box = placeBox(kGoldBox);
        if (!box) _exit(3);
        Vec2 cell;
        (void)GameLogic::getInstance()->getCellOf(box, cell);
        box->openIt(nullptr);
        if (!told) told = write(readyFd, "r", 1) == 1;
        // The cell is free again for the next box.
        TileData* tile = model->getTileData(cell);
        tile->occupyType = OCCUPY_NONE;
        tile->isTriggered = false;
        std::vector<TileData*> tiles{tile};
        model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
      }
    });
    ASSERT_TRUE(killed) << delayMs;
    DBUtil::closeAll();
    // The game's key opens the save, it is sound, and every saved goods row loads.
    ASSERT_EQ(DBUtil::initDB(DataController::getSavePath()), DBUtil::OK);
    const auto rows = DBUtil::searchData({"pragma integrity_check", {}});
    DBUtil::closeDB();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().begin()->second, "ok") << delayMs;
    // A box the saved floor newly counts as opened has its goods in the saved bag.
    EXPECT_GE(savedBagCount() - before, savedOpenedBoxes() - openedBefore) << "no goods lost, delay " << delayMs;
  }
}

}  // namespace

namespace {

// The paid box's question and the full bag's choice over the floor, as a player reads them.
class TreasureDialogLanguages : public TreasureObjects, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    test_support::useLocale(GetParam().locale);
    AppDelegate::setResourceSearchPaths();
    TreasureObjects::SetUp();
  }
  void TearDown() override
  {
    TreasureObjects::TearDown();
    cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }
  std::string faults()
  {
    driver.step(30);
    std::string found;
    for (const std::string& fault : driver.checkScreen()) found += "\n  " + fault;
    return found;
  }
  void save(const std::string& name)
  {
    std::filesystem::create_directories(VORN_TEST_OUTPUT);
    EXPECT_TRUE(driver.saveFrame(std::string(VORN_TEST_OUTPUT) + "/" + name));
  }

  std::vector<std::string> paths;
  AppDelegate app;
};

TEST_P(TreasureDialogLanguages, ThePaidBoxAndTheFullBagDialogsReadWell)
{
  const std::string code = GetParam().code;
  TreasureItem* paid = placeBox(TreasureItem::kPaidBox);
  ASSERT_NE(paid, nullptr);
  paid->openIt(nullptr);
  auto* content = dynamic_cast<cocos2d::Label*>(driver.findNode("PaidBoxDialog")->getChildByName("Content"));
  ASSERT_NE(content, nullptr);
  // Text 700074 of the language with the box's price of 20.
  std::string question = LocalString::getLocalString("700074");
  question.replace(question.find("%d"), 2, "20");
  EXPECT_EQ(content->getString(), question);
  if (code == "zh") {
    EXPECT_EQ(question, "花费20钻石打开水晶宝箱？");
  }
  EXPECT_EQ(faults(), "");
  save("vorn_paid_box_" + code + ".png");
  ASSERT_TRUE(press("CancelButton"));

  fillBag();
  TreasureItem* box = placeBox(kGoldBox);
  ASSERT_NE(box, nullptr);
  box->openIt(nullptr);
  ASSERT_NE(driver.findNode("BagFullDialog"), nullptr);
  EXPECT_EQ(faults(), "");
  save("vorn_bag_full_" + code + ".png");
}

// The five attribute runes lie on the floor as their pictures, in every language the same and
// without words: the floor shows them as the player walks up to them.
TEST_P(TreasureDialogLanguages, TheAttributeRunesLieOnTheFloorAsPictures)
{
  const std::string code = GetParam().code;
  std::vector<Vec2> used;
  std::set<std::pair<float, float>> placed;
  std::vector<std::string> skins;
  for (int objectId = 4001; objectId <= 4005; ++objectId) {
    // The free cells nearest the hero, in sight.
    TileData* tile = nullptr;
    for (TileData* t = freeTile(used); t; t = freeTile(used)) {
      used.push_back(t->getCell());
      if (!tile || t->getCell().distance(hero->getVec()) < tile->getCell().distance(hero->getVec())) tile = t;
    }
    ASSERT_NE(tile, nullptr);
    used.erase(std::remove_if(used.begin(), used.end(), [&](const Vec2& c) { return !placed.count({c.x, c.y}) && c != tile->getCell(); }),
               used.end());
    placed.insert({tile->getCell().x, tile->getCell().y});
    tile->occupyType = OCCUPY_RUNE;
    tile->objectID = objectId;
    tile->isTriggered = false;
    std::vector<TileData*> tiles{tile};
    model->postFloorEvent("TileOccupyUpdate", &tiles, false, 0);
    TreasureItem* rune = GameLogic::getInstance()->getTreasureAtCell(tile->getCell());
    ASSERT_NE(rune, nullptr) << objectId;
    ASSERT_NE(rune->getSkeleton(), nullptr) << objectId;
    spine::spSkin* skin = rune->getSkeleton()->getSkeleton()->skin;
    ASSERT_NE(skin, nullptr) << objectId;
    skins.emplace_back(skin->name);
  }
  EXPECT_EQ(skins, (std::vector<std::string>{"rune-life", "rune-mp", "rune-atk", "rune-def", "rune-int"}));
  // No language draws the runes its own way: a worded rune would have a copy in the language's folder.
  const std::string found = cocos2d::FileUtils::getInstance()->fullPathForFilename("fx_rune.png");
  EXPECT_EQ(std::filesystem::path(found).parent_path().filename().string(), "Resources") << found;
  driver.step(30);
  save("vorn_runes_on_floor_" + code + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, TreasureDialogLanguages, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace
