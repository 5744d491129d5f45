// Events on a seeded dungeon floor with the game's own services: the dialog an event cell opens,
// its options, and plot results that place a treasure, make a monster and open the fog.
#include "EventTestSupport.h"

#include "../dungeon_play/DungeonTestSupport.h"
#include "../support/TestLanguages.h"

#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "app/AppDelegate.h"
#include "app/ScreenWiring.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/events/EventDialogOpener.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "town/EventLayer.h"
#include "ui/LocalString.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/testing/TestDriver.h"

#include <filesystem>

using namespace eventtest;

namespace {

constexpr unsigned long long kFloorSeed = 24;
// Directions 0 up, 1 down, 2 right, 3 left.
const Vec2 kSteps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

class EventFloor : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    dungeontest::readyHero();
    // The town's nodes and the frame's screens, as the loading screen installs them.
    ScreenWiring::install();
    GameController* game = GameController::getInstance();
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(1);
    game->setLocation(2);
    GameController::setControlPanel(1);
    MapManager::destroyInstance();
    VornEventManager::destroyInstance();
    ASSERT_TRUE(VornEventManager::getInstance()->createTables());
    RandomSource::getInstance()->seed(kFloorSeed);
    GameLogic::getInstance()->installGameState();
    driver.runWithScene(GameLayer::createScene());
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    model = MapManager::getInstance();
    hero = GameLogic::getInstance()->getHero();
    ASSERT_NE(hero, nullptr);
  }
  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
    VornEventManager::destroyInstance();
    GameController::getInstance()->setLocation(0);
  }

  // Puts event object id on a free cell next to the hero; the direction of that cell, -1 when none.
  int placeEventNextToHero(int eventId, Vec2& cell)
  {
    for (int direction = 0; direction < 4; ++direction) {
      cell = hero->getVec() + kSteps[direction];
      const TileData* tile = model->getTileData(cell);
      if (!tile || !tile->isEmpty() || tile->type == TILE_WALL || !tile->reachable()) continue;
      RuntimeObjectPlacer placer(*model, [](TileData*) {});
      if (placer.makeEventMonsterTransmitEventObject(cell, eventId)) return direction;
    }
    return -1;
  }
  // Any free ground cell of the floor other than the hero's.
  Vec2 freeCell(int skip = 0) const
  {
    for (TileData* tile : model->getMapData()->tiles) {
      if (tile->type == TILE_GROUND && tile->isEmpty() && tile->reachable() && tile->getCell() != hero->getVec() && skip-- <= 0) {
        return tile->getCell();
      }
    }
    return Vec2(-1, -1);
  }
  int exploredCells() const
  {
    int count = 0;
    for (TileData* tile : model->getMapData()->tiles) count += GameLogic::getInstance()->getSight().isCellExplored(tile->getCell());
    return count;
  }
  EventLayer* dialog() const { return dynamic_cast<EventLayer*>(layer->getChildByName(EventLayer::kName)); }

  cocos2d::testing::TestDriver driver;
  GameLayer* layer = nullptr;
  MapManager* model = nullptr;
  Hero* hero = nullptr;
};

TEST_F(EventFloor, PlotStepsPlaceATreasureMakeAMonsterAndOpenTheFog)
{
  VornEventManager* events = VornEventManager::getInstance();
  const Vec2 chestCell = freeCell();
  events->analysisPlotResult(chestCell, 3000071);  // a chest (map object 2003) in the cart
  const TileData* chest = model->getTileData(chestCell);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->occupyType, OCCUPY_ITEM);
  EXPECT_EQ(chest->objectID, 2003);
  EXPECT_NE(GameLogic::getInstance()->getTreasureAtCell(chestCell), nullptr) << "the chest has its node";

  const Vec2 spiritCell = freeCell(3);
  const int hp = hero->getHp();
  ASSERT_GT(hp, 20);
  events->analysisPlotResult(spiritCell, 3000022);  // 20 damage, then event monster 300001
  const TileData* spirit = model->getTileData(spiritCell);
  ASSERT_NE(spirit, nullptr);
  EXPECT_EQ(spirit->occupyType, OCCUPY_EVENT_MONSTER);
  EXPECT_EQ(spirit->objectID, 300001);
  EXPECT_NE(GameLogic::getInstance()->getMonsterAtCell(spiritCell), nullptr);
  EXPECT_LT(hero->getHp(), hp);

  GameController* game = GameController::getInstance();
  game->addGold(1, 100 - game->getGold(1));
  const int explored = exploredCells();
  events->analysisPlotResult(freeCell(5), 3000023);  // 30 gold for the map of the floor
  EXPECT_EQ(game->getGold(1), 70);
  EXPECT_GT(exploredCells(), explored);
}

int bagGoods()
{
  int count = 0;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(1000)) count += goods->getHaveNum();
  return count;
}

TEST_F(EventFloor, AnEventChestPaysIntoTheBagAndTheSaveBeforeItShows)
{
  EquipmentManager* bag = EquipmentManager::getInstance();
  bag->setUseTempTable(false);
  bag->setWhriteToDb(true);
  ASSERT_TRUE(bag->createTables());
  bag->updateData(1, false);
  GameController::getInstance()->setBagPageCount(2);
  const int before = bagGoods();
  VornEventManager::getInstance()->analysisPlotResult(freeCell(), 3000021);  // the spirit's chest, award index 1
  EXPECT_EQ(bagGoods(), before + 1) << "granted at once, not when the box appears";
  bag->updateData(1, false);
  EXPECT_EQ(bagGoods(), before + 1) << "and in the save";

  // A full bag: the award goes in only where it stacks, else the chest keeps it on the floor with
  // its choice offered; either way nothing is destroyed.
  while (bag->hasBagSpace(1)) ASSERT_TRUE(bag->addGoods(1, bag->createGoodsData(1, 10001, true, false), true));
  const int full = bagGoods();
  const Vec2 cell = freeCell(7);
  VornEventManager::getInstance()->analysisPlotResult(cell, 3000021);
  bool closedChest = false;
  for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) {
    auto* chest = dynamic_cast<TreasureItem*>(child);
    closedChest = closedChest || (chest && chest->hasPendingGoods() && chest->getType() == TreasureItem::EVENT_AWARD);
  }
  EXPECT_EQ(bagGoods() + (closedChest ? 1 : 0), full + 1);
}

TEST_F(EventFloor, AnEventCellOpensItsDialogAndAnOptionChangesTheCell)
{
  Vec2 cell;
  const int direction = placeEventNextToHero(2000001, cell);
  ASSERT_GE(direction, 0);
  EXPECT_EQ(layer->moveHero(direction, 0), 0) << "the hero stops at the event";
  driver.step(30);
  EventLayer* shown = dialog();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getEventId(), 2000001);
  EXPECT_EQ(shown->getShownOptions(), (std::vector<int>{2100011, 2100012}));
  EXPECT_FALSE(layer->getUiLayer()->isControlEnabled());
  EXPECT_EQ(VornEventManager::getInstance()->getEventCell(), cell);

  ASSERT_TRUE(shown->chooseOption(2100012));  // walk on: the event leaves the cell
  driver.step(40);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(model->getTileData(cell)->occupyType, OCCUPY_NONE);
  EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());
  EXPECT_FALSE(EventDialogOpener::openAtCell(cell)) << "nothing is left to open";
}

TEST_F(EventFloor, AWaitingResultRunsWhenTheDialogCloses)
{
  Vec2 cell;
  ASSERT_GE(placeEventNextToHero(2000003, cell), 0);
  ASSERT_TRUE(EventDialogOpener::openAtCell(cell));
  driver.step(30);
  ASSERT_NE(dialog(), nullptr);
  const int explored = exploredCells();
  ASSERT_TRUE(dialog()->chooseOption(2100031));  // peek: the exit is shown when the player leaves
  EXPECT_EQ(model->getTileData(cell)->pendingEventResult, 3000031);
  EXPECT_TRUE(dialog()->hasLeaveButton());
  EXPECT_EQ(exploredCells(), explored) << "nothing happens before the tap";
  driver.step(30);
  dialog()->close();
  driver.step(40);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(model->getTileData(cell)->occupyType, OCCUPY_NONE);
}

// The dialog as a player sees it, in each language.
class EventDialogLanguages : public EventFloor, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    test_support::useLocale(GetParam().locale);
    AppDelegate::setResourceSearchPaths();
    LocalString::reset();
    EventFloor::SetUp();
  }
  void TearDown() override
  {
    EventFloor::TearDown();
    cocos2d::FileUtils::getInstance()->setSearchPaths(paths);
    test_support::useLocale(test_support::kEnglish.locale);
    LocalString::reset();
  }

  std::vector<std::string> paths;
  AppDelegate app;
};

TEST_P(EventDialogLanguages, TheEventDialogReadsWell)
{
  for (const int eventId : {2000006, 2000002}) {
    Vec2 cell;
    ASSERT_GE(placeEventNextToHero(eventId, cell), 0);
    ASSERT_TRUE(EventDialogOpener::openAtCell(cell));
    driver.step(40);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(dialog()->getDescriptionText().empty());
    const std::string name = std::string("vorn_event_") + GetParam().code + "_" + std::to_string(eventId) + ".png";
    EXPECT_TRUE(driver.saveFrame((std::filesystem::temp_directory_path() / name).string()));
    std::string faults;
    for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults;
    dialog()->close();
    driver.step(40);
    model->clearTileContent(cell, true);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EventDialogLanguages, ::testing::Values(test_support::kEnglish, test_support::kChinese),
                         [](const ::testing::TestParamInfo<test_support::TestLanguage>& info) { return std::string(info.param.code); });

}  // namespace

TEST_F(EventFloor, RenewingTheMonstersBuildsEachPlainOneAgainAndLeavesTheEventMonsters)
{
  VornEventManager* events = VornEventManager::getInstance();
  const Vec2 spiritCell = freeCell(3);
  events->analysisPlotResult(spiritCell, 3000022);  // event monster 300001
  MonsterBase* spirit = GameLogic::getInstance()->getMonsterAtCell(spiritCell);
  ASSERT_NE(spirit, nullptr);
  ASSERT_NE(spirit->getSkeleton(), nullptr);
  EXPECT_FLOAT_EQ(spirit->getSkeleton()->getScaleX(), hero->getDirection() == 3 ? -1.0f : 1.0f)
      << "an event monster faces the hero";

  std::map<std::pair<int, int>, MonsterBase*> plain;
  for (MonsterBase* monster : GameLogic::getInstance()->getMonsterVec()) {
    const TileData* tile = model->getTileData(monster->getVec());
    if (tile && tile->occupyType == OCCUPY_MONSTER) {
      plain[{tile->x, tile->y}] = monster;
      // Kept while compared: a new monster must not take an old one's address.
      monster->retain();
      monster->hp = 1;
    }
  }
  ASSERT_FALSE(plain.empty()) << "the seeded floor has monsters";
  for (const int value : {0, 1}) {
    events->setTables({}, {}, {}, {{"3000100", Value(resultRow(1, 1, {66}, {value}))}}, {});
    events->analysisPlotResult(freeCell(5), 3000100);
    for (const auto& [cell, old] : plain) {
      MonsterBase* now = GameLogic::getInstance()->getMonsterAtCell(Vec2(cell.first, cell.second));
      ASSERT_NE(now, nullptr) << "value " << value;
      EXPECT_EQ(now == old, value != 1) << "value " << value << ": only 1 renews";
      if (value == 1) {
        EXPECT_EQ(now->getHp(), now->getMaxHp()) << "a fresh monster";
      }
    }
  }
  EXPECT_EQ(GameLogic::getInstance()->getMonsterAtCell(spiritCell), spirit) << "the event monster stays";
  for (const auto& [cell, old] : plain) old->release();
}
