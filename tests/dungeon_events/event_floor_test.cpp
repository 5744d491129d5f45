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
#include "dungeon/events/PlayFloorPlacer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameUiLayer.h"
#include "dungeon/model/MapData.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/RuntimeObjectPlacer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/ItemData.h"
#include "services/AnalyticsManager.h"
#include "data/HeaderStringConstants.h"
#include "town/EventLayer.h"
#include "town/NPCNode.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "hero/HeroManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <algorithm>

#include "cocos2d/app/GLView.h"
#include "cocos2d/menu/Menu.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/testing/TestDriver.h"

#include <filesystem>

using namespace eventtest;

namespace {

// Fixes the floor's layout. The tests count free cells and expect monsters on the floor, so
// another seed can change which cells they use.
constexpr unsigned long long kFloorSeed = 24;
// Directions 0 up, 1 down, 2 right, 3 left.
const Vec2 kSteps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// Runs the real floor scene on the game's singletons, with the driver advancing it frame by frame.
// The layer, model and hero pointers are borrowed: they are set in SetUp and are not to be used
// once TearDown has begun.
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
    // Both managers are singletons that outlive a test, so they are dropped here and built again
    // for this floor's mode, difficulty and floor number, which are set above.
    MapManager::destroyInstance();
    VornEventManager::destroyInstance();
    ASSERT_TRUE(VornEventManager::getInstance()->createTables());
    // Seeded right before the game state is installed, so random draws made earlier in the setup
    // cannot shift the floor.
    RandomSource::getInstance()->seed(kFloorSeed);
    GameLogic::getInstance()->installGameState();
    driver.runWithScene(GameLayer::createScene());
    // One frame runs before the layer is asked for, so that the scene has been started.
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    model = MapManager::getInstance();
    hero = GameLogic::getInstance()->getHero();
    ASSERT_NE(hero, nullptr);
  }
  void TearDown() override
  {
    // The floor's objects go before the hero, and the event manager after both. The location is
    // set back to 0 because the controller is shared with later tests.
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    dungeontest::dropHero();
    VornEventManager::destroyInstance();
    GameController::getInstance()->setLocation(0);
  }

  // Puts event object id on a free cell next to the hero; the direction of that cell, -1 when none.
  int placeEventNextToHero(int eventId, Vec2& cell)
  {
    // Tries up, down, right, left and takes the first that works; a cell the placer refuses is
    // passed over like a wall. When all four fail, cell still holds the last one tried, so a
    // caller must check the returned direction before using it.
    for (int direction = 0; direction < 4; ++direction) {
      cell = hero->getVec() + kSteps[direction];
      const TileData* tile = model->getTileData(cell);
      if (!tile || !tile->isEmpty() || tile->type == TILE_WALL || !tile->reachable()) continue;
      // As in play, the placed event's speaker stands on the map.
      if (PlayFloorPlacer::placer().makeEventMonsterTransmitEventObject(cell, eventId)) return direction;
    }
    return -1;
  }
  // Any free ground cell of the floor other than the hero's.
  Vec2 freeCell(int skip = 0) const
  {
    for (TileData* tile : model->getMapData()->tiles) {
      // The skip count is tested last, so only suitable cells use it up: freeCell(3) gives the
      // fourth. Each call walks the floor anew, so once a cell is filled the later picks move on
      // by one. With too few free cells the answer is (-1, -1).
      if (tile->type == TILE_GROUND && tile->isEmpty() && tile->reachable() && tile->getCell() != hero->getVec() && skip-- <= 0) {
        return tile->getCell();
      }
    }
    return Vec2(-1, -1);
  }
  int exploredCells() const
  {
    int count = 0;
    // Each explored cell adds 1. The tests compare the count before and after a result instead of
    // expecting a fixed number.
    for (TileData* tile : model->getMapData()->tiles) count += GameLogic::getInstance()->getSight().isCellExplored(tile->getCell());
    return count;
  }
  // Looked up by name on each call, because closing may take the dialog off the layer; null means
  // that none is open.
  EventLayer* dialog() const { return dynamic_cast<EventLayer*>(layer->getChildByName(EventLayer::kName)); }

  // One step is one frame of a sixtieth of a second, so step(3) is 0.05 s and step(30) half a
  // second.
  cocos2d::testing::TestDriver driver;
  GameLayer* layer = nullptr;
  MapManager* model = nullptr;
  Hero* hero = nullptr;
};

// Three results run on one floor, each on its own free cell, and their effects are checked with no
// frame stepped in between: these steps act at once, not by a timer.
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
  // The result costs 20 hp, so the hero needs more than that to live through the rest of the test.
  ASSERT_GT(hp, 20);
  events->analysisPlotResult(spiritCell, 3000022);  // 20 damage, then event monster 300001
  const TileData* spirit = model->getTileData(spiritCell);
  ASSERT_NE(spirit, nullptr);
  EXPECT_EQ(spirit->occupyType, OCCUPY_EVENT_MONSTER);
  EXPECT_EQ(spirit->objectID, 300001);
  EXPECT_NE(GameLogic::getInstance()->getMonsterAtCell(spiritCell), nullptr);
  // Only a loss is required, not its exact size.
  EXPECT_LT(hero->getHp(), hp);

  GameController* game = GameController::getInstance();
  // Adding the difference sets the gold to exactly 100 whatever it was: with 250 it adds -150. The
  // price of 30 then leaves 70.
  game->addGold(1, 100 - game->getGold(1));
  const int explored = exploredCells();
  events->analysisPlotResult(freeCell(5), 3000023);  // 30 gold for the map of the floor
  EXPECT_EQ(game->getGold(1), 70);
  EXPECT_GT(exploredCells(), explored);
}

// Adds up quantities, not entries, so goods that join an existing stack still raise the count.
int bagGoods()
{
  int count = 0;
  for (GoodsData* goods : EquipmentManager::getInstance()->getGoodsVec(1000)) count += goods->getHaveNum();
  return count;
}

// Each event chest of a result opens at its turn, 0.1 s after the step and 0.5 s after the one
// before; its goods reach the bag and the save then, not before.
TEST_F(EventFloor, EventChestsOpenInTurnAndPayIntoTheBagAndTheSaveWhenTheyOpen)
{
  EquipmentManager* bag = EquipmentManager::getInstance();
  // The bag has to work on the save itself, with writing on, because the test later reads it back
  // from there.
  bag->setUseTempTable(false);
  bag->setWhriteToDb(true);
  ASSERT_TRUE(bag->createTables());
  bag->updateData(1, false);
  GameController::getInstance()->setBagPageCount(2);
  constexpr int kTwoChests = 3000991;
  VornEventManager* events = VornEventManager::getInstance();
  ValueMap results = events->getPlotResultMap();
  results[std::to_string(kTwoChests)] = Value(resultRow(1, 1, {31, 31}, {1, 1}));  // award index 1, twice
  // setTables replaces the tables together, so the three that should stay are passed back in and
  // only the results carry the extra row. The other tests that add a single result do the same.
  events->setTables(events->getEventCreateMap(), events->getEventMap(), events->getPlotTrendMap(), std::move(results), {});
  const int before = bagGoods();
  events->analysisPlotResult(freeCell(), kTwoChests);
  EXPECT_EQ(bagGoods(), before) << "nothing before the first turn";
  // 3 frames are 0.05 s, half of the first chest's delay.
  driver.step(3);  // 0.05 s
  EXPECT_EQ(bagGoods(), before);
  // 24 frames in all are 0.4 s, between the first chest at 0.1 s and the second at 0.6 s.
  driver.step(21);  // 0.4 s
  EXPECT_EQ(bagGoods(), before + 1) << "the first chest opened at 0.1 s";
  // Reads the bag again from the save. A good that was only in memory would be gone from the count
  // afterwards.
  bag->updateData(1, false);
  EXPECT_EQ(bagGoods(), before + 1) << "and its goods are in the save";
  // 54 frames in all are 0.9 s, past the second chest.
  driver.step(30);  // 0.9 s
  EXPECT_EQ(bagGoods(), before + 2) << "the second at 0.6 s";

  // A full bag: the award goes in only where it stacks, else the chest keeps it on the floor with
  // its choice offered; either way nothing is destroyed.
  while (bag->hasBagSpace(1)) ASSERT_TRUE(bag->addGoods(1, bag->createGoodsData(1, 10001, true, false), true));
  // Taken after the filling loop, so it includes the goods that were added only to use up the
  // space.
  const int full = bagGoods();
  const Vec2 cell = freeCell(7);
  events->analysisPlotResult(cell, 3000021);
  driver.step(30);
  bool closedChest = false;
  for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) {
    auto* chest = dynamic_cast<TreasureItem*>(child);
    // Both conditions matter: the floor may hold chests of other types, and an award chest that
    // has paid out holds no pending goods.
    closedChest = closedChest || (chest && chest->hasPendingGoods() && chest->getType() == TreasureItem::EVENT_AWARD);
  }
  // The one awarded good must be in exactly one place. In the bag it gives full + 1 and no closed
  // chest, in the chest it gives full and 1; lost or doubled, the sum would differ.
  EXPECT_EQ(bagGoods() + (closedChest ? 1 : 0), full + 1);
}

// An award chest stands 20 points below its cell's centre: in front of the floor objects by its y
// on a cell holding an item or an essence when its step runs, else at depth 10.
TEST_F(EventFloor, AnAwardChestStandsBelowItsCellsCentreAtItsDepth)
{
  constexpr int kOneChest = 3000995;
  constexpr int kChestThenCart = 3000996;
  VornEventManager* events = VornEventManager::getInstance();
  ValueMap results = events->getPlotResultMap();
  // Step 32 alone shows the depth for the cell as the test left it.
  results[std::to_string(kOneChest)] = Value(resultRow(1, 1, {32}, {1}));
  // The award opens after the cell took a chest of the floor; its step found the cell empty.
  results[std::to_string(kChestThenCart)] = Value(resultRow(1, 1, {32, 14}, {1, 0}));
  events->setTables(events->getEventCreateMap(), events->getEventMap(), events->getPlotTrendMap(), std::move(results), {});
  const Vec2 itemCell = freeCell();
  events->analysisPlotResult(itemCell, 3000071);  // a chest (map object 2003): the cell holds an item
  ASSERT_EQ(model->getTileData(itemCell)->occupyType, OCCUPY_ITEM);
  const Vec2 essenceCell = freeCell(2);
  // Only the tile's mark is set; no essence node is made, so the chest's depth has to follow from
  // the mark.
  model->getTileData(essenceCell)->occupyType = OCCUPY_ESSENCE;  // a dream essence lies there
  const Vec2 plainCell = freeCell(4);
  const Vec2 laterChestCell = freeCell(6);
  const struct {
    Vec2 cell;
    int result;
    bool inFront;
  } cases[] = {{itemCell, kOneChest, true}, {essenceCell, kOneChest, true}, {plainCell, kOneChest, false},
               {laterChestCell, kChestThenCart, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.cell.x)) + "," + std::to_string(static_cast<int>(c.cell.y)));
    events->analysisPlotResult(c.cell, c.result);
    // 7 frames are about 0.117 s, just enough for the award of the 0.1 s turn to appear.
    driver.step(7);  // past the first turn at 0.1 s
    TreasureItem* award = nullptr;
    for (cocos2d::Node* child : layer->getMapLayer()->getChildren()) {
      auto* chest = dynamic_cast<TreasureItem*>(child);
      // Matched by type and cell, because the item cell also holds the floor chest placed earlier
      // and awards of former rounds stay on the map.
      if (chest && chest->getType() == TreasureItem::EVENT_AWARD && chest->getVec() == c.cell) award = chest;
    }
    ASSERT_NE(award, nullptr);
    const Vec2 centre = model->cellToPosition(c.cell);
    EXPECT_FLOAT_EQ(award->getPositionX(), centre.x);
    EXPECT_FLOAT_EQ(award->getPositionY(), centre.y - 20);
    // A lower position on the screen gets a greater depth and is drawn in front. With a centre at
    // y 300 the chest stands at 280 and gets 100000 - 280 = 99720. The last case expects 10
    // although its cell ends up holding an item, since the cell was still empty when step 32 ran.
    EXPECT_EQ(award->getLocalZOrder(), c.inFront ? 100000 - static_cast<int>(centre.y - 20) : 10);
  }
  EXPECT_EQ(model->getTileData(laterChestCell)->occupyType, OCCUPY_ITEM) << "the later step placed its chest";
}

// The survey's 300 diamonds come half a second after the step, and its flag is cleared with them.
TEST_F(EventFloor, TheSurveysDiamondsComeHalfASecondAfterTheStep)
{
  constexpr int kSurvey = 3000992;
  VornEventManager* events = VornEventManager::getInstance();
  ValueMap results = events->getPlotResultMap();
  // Step 111 is the only step of this result, so any change of the diamonds comes from it.
  results[std::to_string(kSurvey)] = Value(resultRow(1, 1, {111}, {0}));
  events->setTables(events->getEventCreateMap(), events->getEventMap(), events->getPlotTrendMap(), std::move(results), {});
  GameController* game = GameController::getInstance();
  // Set to 1 beforehand, so that clearing it shows.
  game->setPelmoraInvestigation(1);
  // Reads the flag from the save, not from the controller, so the checks prove that it was
  // written. The value comes back as text.
  const auto survey = [] { return statetest::queryValue("select COL_NAME_PELMORA_INVESTIGATION from table_GameController"); };
  const int diamonds = game->getDiamond(kSaveDatabaseName);
  events->analysisPlotResult(freeCell(), kSurvey);
  // 27 frames are 0.45 s, and the 6 below bring it to 33 frames or 0.55 s, so the reward must fall
  // between the two checks.
  driver.step(27);  // 0.45 s
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), diamonds) << "not yet";
  EXPECT_EQ(survey(), "1");
  driver.step(6);  // 0.55 s
  EXPECT_EQ(game->getDiamond(kSaveDatabaseName), diamonds + 300);
  EXPECT_EQ(survey(), "0");
}

// The event's way home asks first; confirmed, the run ends by an event (analytics kind 2) with the
// return's sound; cancelled, nothing happens.
TEST_F(EventFloor, AnEventSendsTheHeroHomeOnlyWhenThePlayerConfirms)
{
  constexpr int kHome = 3000993;
  VornEventManager* events = VornEventManager::getInstance();
  ValueMap results = events->getPlotResultMap();
  results[std::to_string(kHome)] = Value(resultRow(1, 1, {59}, {0}));
  events->setTables(events->getEventCreateMap(), events->getEventMap(), events->getPlotTrendMap(), std::move(results), {});
  std::vector<int> sounds;
  // The listener holds a reference to the local vector, so it has to be removed before the test
  // ends.
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  AnalyticsManager* analytics = AnalyticsManager::getInstance();
  // Searched anew each time, because answering the question removes it and an old pointer would
  // dangle.
  const auto question = [this] { return dynamic_cast<TipsLayer*>(driver.findNode("EventHomeQuestion")); };
  // Finds the first menu with a child of that name and taps it as a player would. A missing button
  // only ends this lambda, not the test, but the failure is still recorded.
  const auto tap = [this](TipsLayer* dialog, const char* name) {
    cocos2d::Node* button = nullptr;
    for (cocos2d::Node* child : dialog->getChildren()) {
      if (auto* menu = dynamic_cast<cocos2d::Menu*>(child)) button = button ? button : menu->getChildByName(name);
    }
    ASSERT_NE(button, nullptr) << name;
    // A node's position is given in its parent's space, so the parent converts it to the world
    // point that the driver taps.
    driver.tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    driver.step(30);
  };

  // Starts at a kind other than 2, so both outcomes can be told apart: cancelling leaves 1,
  // confirming makes it 2.
  analytics->exitKind = 1;
  events->analysisPlotResult(freeCell(), kHome);
  driver.step();
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(question()->content, LocalString::getLocalString("700015"));
  tap(question(), "CancelButton");
  EXPECT_EQ(question(), nullptr);
  EXPECT_EQ(analytics->exitKind, 1);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 103), 0);

  // The same result runs a second time, which also shows that a cancelled question can be asked
  // again.
  events->analysisPlotResult(freeCell(), kHome);
  driver.step();
  ASSERT_NE(question(), nullptr);
  tap(question(), "ConfirmButton");
  SoundController::setRequestListener(nullptr);
  EXPECT_EQ(analytics->exitKind, 2) << "the run ended by an event";
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 103), 1);
  EXPECT_NE(driver.findNode("HeroReturnEffect"), nullptr);
  // The analytics manager is shared, so the kind is put back for later tests.
  analytics->exitKind = 1;
}

// An event object placed beside the event takes the first empty neighbour: a monster there keeps
// its cell.
TEST_F(EventFloor, AnEventObjectBesideTheEventPassesOverAMonster)
{
  GameLogic* logic = GameLogic::getInstance();
  Vec2 eventCell(-1, -1);
  MonsterBase* monster = nullptr;
  for (MonsterBase* each : logic->getMonsterVec()) {
    // With the event one cell below the monster, the monster stands at offset (0, 1) from it. A
    // cell off the map or the hero's own is passed over and the next monster is tried.
    const Vec2 below = each->getVec() - Vec2(0, 1);  // the monster is the first neighbour tried
    const TileData* tile = model->getTileData(below);
    if (tile && below != hero->getVec()) {
      eventCell = below;
      monster = each;
      break;
    }
  }
  ASSERT_NE(monster, nullptr);
  constexpr int kBeside = 3000994;
  constexpr int kEventMonster = 300001;
  VornEventManager* events = VornEventManager::getInstance();
  ValueMap results = events->getPlotResultMap();
  results[std::to_string(kBeside)] = Value(resultRow(1, 1, {62}, {kEventMonster}));
  events->setTables(events->getEventCreateMap(), events->getEventMap(), events->getPlotTrendMap(), std::move(results), {});
  // Cell and object id are noted before the result runs, so that both the monster node and its
  // tile can be compared afterwards.
  const Vec2 monsterCell = monster->getVec();
  const int monsterId = model->getTileData(monsterCell)->objectID;
  events->analysisPlotResult(eventCell, kBeside);
  EXPECT_EQ(logic->getMonsterAtCell(monsterCell), monster) << "the monster stays";
  EXPECT_EQ(model->getTileData(monsterCell)->objectID, monsterId);
  int placed = 0;
  // These are the seven neighbours other than (0, 1), where the monster stands. The object may
  // land on any of them, but exactly one must hold it.
  for (const Vec2& offset : {Vec2(0, -1), Vec2(-1, 0), Vec2(1, 0), Vec2(-1, -1), Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1)}) {
    const TileData* tile = model->getTileData(eventCell + offset);
    // A neighbour off the map has no tile and counts as 0, so the sum holds at the floor's edge
    // too.
    placed += tile && tile->occupyType == OCCUPY_EVENT_MONSTER && tile->objectID == kEventMonster ? 1 : 0;
  }
  EXPECT_EQ(placed, 1) << "placed on another neighbour";
}

TEST_F(EventFloor, AnEventCellOpensItsDialogAndAnOptionChangesTheCell)
{
  Vec2 cell;
  const int direction = placeEventNextToHero(2000001, cell);
  ASSERT_GE(direction, 0);
  // The hero is sent towards the event instead of opening the dialog directly, so the whole path
  // from a step to the dialog is covered.
  EXPECT_EQ(layer->moveHero(direction, 0), 0) << "the hero stops at the event";
  driver.step(30);
  EventLayer* shown = dialog();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getEventId(), 2000001);
  EXPECT_EQ(shown->getShownOptions(), (std::vector<int>{2100011, 2100012}));
  // The floor's controls stay off while the dialog is up and must come back once it has closed, as
  // checked below.
  EXPECT_FALSE(layer->getUiLayer()->isControlEnabled());
  EXPECT_EQ(VornEventManager::getInstance()->getEventCell(), cell);

  ASSERT_TRUE(shown->chooseOption(2100012));  // walk on: the event leaves the cell
  // Gives the dialog time to hide before the cell and the controls are looked at.
  driver.step(40);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(model->getTileData(cell)->occupyType, OCCUPY_NONE);
  EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());
  EXPECT_FALSE(EventDialogOpener::openAtCell(cell)) << "nothing is left to open";
}

// An event's speaker is talked to as any NPC: once its cell is triggered a step into it only turns
// the hero, and no dialog opens.
TEST_F(EventFloor, ATriggeredEventCellOnlyTurnsTheHero)
{
  Vec2 cell;
  const int direction = placeEventNextToHero(2000001, cell);
  ASSERT_GE(direction, 0);
  // Marked by hand, so that the step meets a triggered cell without any dialog having been opened
  // before.
  model->getTileData(cell)->isTriggered = true;
  const Vec2 start = hero->getVec();
  // Flipping the lowest bit gives the opposite direction: 0 and 1 change places, and so do 2 and
  // 3. The hero thus starts facing away from the event, and the turn checked below cannot be one
  // he had already made.
  hero->setDirection(direction ^ 1);
  EXPECT_EQ(layer->moveHero(direction, 0), 0);
  driver.step(30);
  EXPECT_EQ(dialog(), nullptr) << "a triggered speaker opened its dialog";
  EXPECT_EQ(hero->getVec(), start);
  EXPECT_EQ(hero->getDirection(), direction);
  EXPECT_TRUE(layer->getUiLayer()->isControlEnabled());
}

// Step 21 puts an event monster on the cell and walks the hero into it a fifth of a second later.
TEST_F(EventFloor, AWalkingStepSendsTheHeroIntoTheNewEventMonsterAFifthOfASecondLater)
{
  constexpr int kWalkResult = 3000990;
  constexpr int kEventMonster = 300001;
  VornEventManager* events = VornEventManager::getInstance();
  ValueMap results = events->getPlotResultMap();
  results[std::to_string(kWalkResult)] = Value(resultRow(0, 1, {21}, {kEventMonster}));
  events->setTables(events->getEventCreateMap(), events->getEventMap(), events->getPlotTrendMap(), std::move(results), {});
  Vec2 cell;
  // The cell starts with an event's speaker on it, as in play, and the step puts its monster on
  // that occupied cell.
  ASSERT_GE(placeEventNextToHero(2000001, cell), 0);
  driver.step(2);
  events->analysisPlotResult(cell, kWalkResult);
  // The monster is there as soon as the result has run; only the hero's walk is delayed.
  MonsterBase* monster = GameLogic::getInstance()->getMonsterAtCell(cell);
  ASSERT_NE(monster, nullptr);
  // 10 frames are about 0.17 s, just short of the 0.2 s delay.
  driver.step(10);  // 0.17 s
  EXPECT_EQ(hero->getHeroStatus(), Hero::kReady) << "the hero waits";
  // Stops at the first frame of the fight, so the status and the opponent are read before the
  // fight can go on. Sixty frames are the limit, so a walk that never starts fails the check
  // instead of hanging the test.
  for (int frame = 0; frame < 60 && hero->getHeroStatus() != Hero::kFighting; ++frame) driver.step();
  EXPECT_EQ(hero->getHeroStatus(), Hero::kFighting) << "the hero walked into the monster";
  EXPECT_EQ(hero->getFightMonster(), monster);
}

// Choosing and carrying out are two moments here: the option stores its result id on the tile, and
// closing the dialog runs it. The checks between the two show that nothing is done early.
TEST_F(EventFloor, AWaitingResultRunsWhenTheDialogCloses)
{
  Vec2 cell;
  ASSERT_GE(placeEventNextToHero(2000003, cell), 0);
  // Opens the dialog straight at the cell; the hero takes no step.
  ASSERT_TRUE(EventDialogOpener::openAtCell(cell));
  driver.step(30);
  ASSERT_NE(dialog(), nullptr);
  const int explored = exploredCells();
  ASSERT_TRUE(dialog()->chooseOption(2100031));  // peek: the exit is shown when the player leaves
  // The id waits on the tile, not in the dialog, until the player leaves.
  EXPECT_EQ(model->getTileData(cell)->pendingEventResult, 3000031);
  EXPECT_TRUE(dialog()->hasLeaveButton());
  EXPECT_EQ(exploredCells(), explored) << "nothing happens before the tap";
  driver.step(30);
  dialog()->close();
  driver.step(40);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(model->getTileData(cell)->occupyType, OCCUPY_NONE);
}

// The dialog's own rules on fixture tables: option layout, conditions, the leave button, closing.
class EventDialogRules : public EventFloor {
 protected:
  static constexpr int kEvent = 2000901;
  static constexpr int kNextEvent = 2000902;
  // The rows made by install have ids ending in 0, 2, 3 and 4, so this id has no row of its own
  // there.
  static constexpr int kPlainResult = 3000901;
  // A result id given to the dialog in place of an event id: its text then comes from the result
  // rows.
  static constexpr int kShownResult = 4000001;

  void SetUp() override
  {
    EventFloor::SetUp();
    // The fixture events wear the figure of the table's first floor event, as every placed one has one.
    const ValueMap& real = VornEventManager::getInstance()->getEventMap();
    ASSERT_EQ(real.count("2000001"), 1u);
    // Copied as text before install replaces the tables that the reference points into.
    figure = real.at("2000001").asValueMap().at("object").asString();
    install({});
    // Comes after install, because the event to be placed is found in the fixture's tables.
    ASSERT_GE(placeEventNextToHero(kEvent, cell), 0);
  }
  // Event kEvent lists the given options; kNextEvent has one plain option; every option's row is
  // (trigger, value) and leads to kNextEvent.
  void install(const std::vector<std::pair<int, std::pair<int, int>>>& options, std::vector<int> listed = {})
  {
    ValueMap events, trends, results;
    ValueVector list;
    for (const auto& [id, condition] : options) {
      ValueMap row;
      row["trigger"] = Value(condition.first);
      row["trigger_value"] = Value(condition.second);
      row["description"] = Value("700044");
      row["probability_list"] = Value(ints({1}));
      // With a single weight and a single result, the option always leads to the same event,
      // whatever is drawn.
      row["result_list"] = Value(ints({kNextEvent}));
      trends[std::to_string(id)] = Value(row);
      list.push_back(Value(id));
    }
    // These ids enter the event's list without getting a row, which is how a test asks for an
    // option that the tables do not know.
    for (int id : listed) list.push_back(Value(id));
    ValueMap event;
    event["description"] = Value("700041");
    event["option_list"] = Value(list);
    event["object"] = Value(figure);
    events[std::to_string(kEvent)] = Value(event);
    ValueMap next;
    next["description"] = Value("700042");
    next["option_list"] = Value(ints({2100999}));
    next["object"] = Value(figure);
    events[std::to_string(kNextEvent)] = Value(next);
    ValueMap plain;
    plain["trigger"] = Value(0);
    plain["trigger_value"] = Value(0);
    plain["description"] = Value("700043");
    trends["2100999"] = Value(plain);
    // The last digit of each id is its button type, which setButtonType relies on. The rows have
    // no steps, so running one changes nothing on the floor.
    for (int buttons : {0, 2, 3, 4}) results[std::to_string(3000900 + buttons)] = Value(resultRow(0, buttons, {}, {}));
    // Step 13 turns the cell's event into kNextEvent, so a test can see on the tile whether the
    // result was carried out.
    ValueMap shown = resultRow(0, 1, {13}, {kNextEvent});
    shown["description"] = Value("700046");
    results[std::to_string(kShownResult)] = Value(shown);
    // The creation table stays empty: these tests place their event by hand and draw none.
    VornEventManager::getInstance()->setTables({}, events, trends, results, {});
  }
  EventLayer* open(int id)
  {
    // Builds the dialog directly, so an id can be tried that the cell does not hold, such as a
    // result's, a missing event's or 0.
    EventLayer* shown = EventLayer::create(cell, id);
    if (!shown) return nullptr;
    // With this set, a dialog that has hidden leaves its parent, and the tests take a null parent
    // as the sign that it closed.
    shown->setRemoveOnHide(true);
    layer->addChild(shown, 999);
    // Lets the opening finish, so that positions and buttons are settled when the dialog is
    // returned.
    driver.step(40);
    return shown;
  }
  // Goes depth first, each node before its children and the children in their order. The tests
  // rely on this when they take menu n for option n.
  static void collectMenus(cocos2d::Node* node, std::vector<cocos2d::Menu*>& out)
  {
    if (auto* menu = dynamic_cast<cocos2d::Menu*>(node)) out.push_back(menu);
    for (cocos2d::Node* child : node->getChildren()) collectMenus(child, out);
  }
  static std::vector<cocos2d::Menu*> menus(EventLayer* shown)
  {
    std::vector<cocos2d::Menu*> out;
    collectMenus(shown, out);
    return out;
  }
  // Gathers the texts of the node and everything below it in the same order as collectMenus, so a
  // whole panel can be compared with one expected list.
  static std::vector<std::string> labels(cocos2d::Node* node)
  {
    std::vector<std::string> out;
    if (auto* label = dynamic_cast<cocos2d::Label*>(node)) out.push_back(label->getString());
    for (cocos2d::Node* child : node->getChildren()) {
      for (const std::string& text : labels(child)) out.push_back(text);
    }
    return out;
  }
  // Looks at the menu's first child, so the menu must have one. The picture on show is compared
  // with the disabled frame; an item that is no sprite item counts as not disabled.
  static bool disabledLook(cocos2d::Menu* menu)
  {
    auto* item = dynamic_cast<cocos2d::MenuItemSprite*>(menu->getChildren().at(0));
    auto* image = item ? dynamic_cast<cocos2d::Sprite*>(item->getNormalImage()) : nullptr;
    return image && image->isFrameDisplayed(cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName("event_option_01_disable.png"));
  }
  // Tips are direct children of the running scene, not of the dialog, so they are counted there.
  // The tests compare counts, because earlier tips may still be up.
  int tips() const
  {
    int count = 0;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
      count += dynamic_cast<TipsLayer*>(child) ? 1 : 0;
    }
    return count;
  }
  // Runs one of the stepless rows of install, so that only its button type is left for the next
  // dialog to read. The cell has negative coordinates because no tile is meant to take part.
  void setButtonType(int buttons) { VornEventManager::getInstance()->analysisPlotResult(Vec2(-9, -9), 3000900 + buttons); }

  Vec2 cell;
  std::string figure;
};

// The options' panel rises with the bottom of the safe area: a window cropped top and bottom
// has its visible (safe) area start above the bottom edge.
TEST_F(EventDialogRules, TheOptionsPanelGrowsByTheBottomOfTheSafeArea)
{
  cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
  ASSERT_NE(view, nullptr);
  // Frame size, design size and policy belong to the view that all tests share, so they are noted
  // here and put back below.
  const cocos2d::Size frame = view->getFrameSize();
  const cocos2d::Size design = view->getDesignResolutionSize();
  const cocos2d::ResolutionPolicy policy = view->getResolutionPolicy();
  struct Shown {
    float bottom;  // the safe area's y origin
    float height;  // the options' container
    float backY;   // the option back inside it
  };
  const auto shownWith = [&](const cocos2d::Size& window, cocos2d::ResolutionPolicy fit) {
    view->setFrameSize(window.width, window.height);
    view->setDesignResolutionSize(640, 1136, fit);
    // Opened after the view has changed, since the panel takes its height from the safe area when
    // it is built.
    EventLayer* shown = open(kEvent);
    Shown result{cocos2d::Director::getInstance()->getSafeAreaRect().origin.y, 0, 0};
    cocos2d::Node* options = shown ? shown->getChildByName("eventOptions") : nullptr;
    // Without an options container the height stays 0, which the check on the plain height below
    // reports.
    if (!options) return result;
    result.height = options->getContentSize().height;
    for (cocos2d::Node* child : options->getChildren()) {
      // The option back is told from the container's other children by its depth of 2.
      if (child->getLocalZOrder() == 2) result.backY = child->getPositionY();
    }
    shown->removeFromParent();
    return result;
  };
  const Shown plain = shownWith(cocos2d::Size(640, 1136), cocos2d::ResolutionPolicy::FIXED_WIDTH);
  // 1000 x 1136 filled without borders: 1136 / 1.5625 points show, 204.5 below them are cut.
  const Shown cropped = shownWith(cocos2d::Size(1000, 1136), cocos2d::ResolutionPolicy::NO_BORDER);
  // Put back before the first check, so a failing assertion cannot leave the changed window to
  // later tests.
  view->setFrameSize(frame.width, frame.height);
  view->setDesignResolutionSize(design.width, design.height, policy);
  ASSERT_FLOAT_EQ(plain.bottom, 0);
  // The view scales by the larger of 1000 / 640 = 1.5625 and 1136 / 1136 = 1. That shows 1136 /
  // 1.5625 = 727.04 points of height and cuts (1136 - 727.04) / 2 = 204.48 from the bottom.
  ASSERT_NEAR(cropped.bottom, (1136 - 1136 / 1.5625f) / 2, 0.01f);
  ASSERT_GT(plain.height, 0);
  EXPECT_FLOAT_EQ(cropped.height - plain.height, cropped.bottom) << "the container is s higher";
  // The back stands at half the container's height plus s / 2: s higher in all.
  EXPECT_FLOAT_EQ(cropped.backY - plain.backY, cropped.bottom);
}

TEST_F(EventDialogRules, OptionsSpreadByTheirCountFromTheMiddleOfThePanel)
{
  struct Case {
    int count;
    float spacing;  // 75, widened by 17 for each option below five
    float first;    // above 0.472 of the panel's height
  };
  // The first option stands half the spread above the middle, (count - 1) / 2 times the spacing.
  // Two options: 75 + 3 * 17 = 126, so 63. Six: no widening, 2.5 * 75 = 187.5.
  const Case cases[] = {{1, 143, 0}, {2, 126, 63}, {5, 75, 150}, {6, 75, 187.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<std::pair<int, std::pair<int, int>>> options;
    for (int i = 0; i < c.count; ++i) options.push_back({2100900 + i, {0, 0}});
    // Neither an option without a row nor a hidden chain option counts.
    VornEventManager::getInstance()->setLists({41}, {0}, {}, {});
    // Trigger 9 shows an option only when its value is in the list, and 777 is not; trigger 10
    // only when it is absent, and 41 is there. Both are therefore hidden.
    options.push_back({2100950, {9, 777}});
    options.push_back({2100951, {10, 41}});
    // 2100960 is listed without a row, so it must take no place in the layout either.
    install(options, {2100960});
    EventLayer* shown = open(kEvent);
    ASSERT_NE(shown, nullptr);
    const std::vector<cocos2d::Menu*> shownMenus = menus(shown);
    ASSERT_EQ(static_cast<int>(shownMenus.size()), c.count);
    EXPECT_EQ(static_cast<int>(shown->getShownOptions().size()), c.count);
    const float h = shownMenus.front()->getParent()->getContentSize().height;
    const float w = shownMenus.front()->getParent()->getContentSize().width;
    for (int n = 0; n < c.count; ++n) {
      // Each option is one spacing below the one before. With two, they stand 63 above and 63
      // below the line at 0.472 of the height.
      EXPECT_NEAR(shownMenus[static_cast<size_t>(n)]->getPositionY(), h * 0.472f + c.first - static_cast<float>(n) * c.spacing, 0.01f) << n;
      EXPECT_NEAR(shownMenus[static_cast<size_t>(n)]->getPositionX(), w / 2, 0.01f);
    }
    // Removed before the next round, because install then changes the tables and a second dialog
    // is opened.
    shown->removeFromParent();
  }
}

TEST_F(EventDialogRules, EachTriggerOffersHidesOrRefusesItsOption)
{
  GameController* game = GameController::getInstance();
  HeroManager* heroes = HeroManager::getInstance();
  // Gold, hp and mp get known values, so the cases can try the last amount that is enough and the
  // first that is not: 50 and 51, 30 and 31, 12 and 13.
  game->addGold(1, 50 - game->getGold(1));
  heroes->nowHp = 30;
  heroes->nowMp = 12;
  VornEventManager::getInstance()->setLists({41, 42}, {0, 0}, {}, {});
  EquipmentManager* bag = EquipmentManager::getInstance();
  bag->setUseTempTable(false);
  bag->setWhriteToDb(true);
  ASSERT_TRUE(bag->createTables());
  bag->updateData(1, false);
  game->setBagPageCount(2);
  // Three goods cover the item triggers: 90001 lies in the bag unworn, 90002 is not owned, and
  // 90003 is owned but worn.
  ASSERT_TRUE(bag->addGoods(1, bag->createGoodsData(1, 90001, true, false), true));
  ASSERT_TRUE(bag->addGoods(1, bag->createGoodsData(1, 90003, true, false), true));
  ItemData* worn = bag->findItemData(1, 90003, false);
  ASSERT_NE(worn, nullptr);
  // Wearing it is what makes trigger 2 refuse 90003, while the unworn 90001 passes.
  worn->setWorn(true, 1);
  if (SkillManager::getInstance()->getSkills().empty()) SkillManager::getInstance()->loadSkillList();
  ASSERT_FALSE(SkillManager::getInstance()->getSkills().empty());
  SkillData* skill = SkillManager::getInstance()->getSkills().front();
  // The skill list is shared between tests, so the level is noted, set to 0 for the refusal and
  // put back below.
  const int skillLevel = skill->getLevel();
  skill->setLevel(0);
  EventLayer* shown = open(kEvent);
  ASSERT_NE(shown, nullptr);
  struct Case {
    int trigger;
    int value;
    int answer;  // 0 hidden, 1 offered, 2 refused
    bool tip;    // a refusal shows its tip
  };
  // The chain triggers mirror each other: with 42 in the list and 43 not, 9 offers 42 and hides
  // 43, and 10 does the reverse. An unknown skill id is refused without a tip, as there is no name
  // to show. Triggers 12 and -1 match no rule and answer 0.
  const Case cases[] = {
      {0, 0, 1, false},         {1, 90001, 1, false},  {2, 90001, 1, false}, {1, 90002, 2, true},      {2, 90003, 2, true},
      {3, 50, 1, false},        {3, 51, 2, true},      {4, 30, 1, false},    {4, 31, 2, true},
      {5, 12, 1, false},        {5, 13, 2, true},      {6, 99, 1, false},    {7, 99, 1, false},
      {8, 99, 1, false},        {9, 42, 1, false},     {9, 43, 0, false},    {10, 42, 0, false},
      {10, 43, 1, false},       {11, skill->getSkillId(), 2, true},          {11, 999999, 2, false},
      {12, 0, 0, false},        {-1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.trigger) + " " + std::to_string(c.value));
    const int before = tips();
    // Asked twice on purpose: the last argument may only decide whether a tip appears, never the
    // answer.
    EXPECT_EQ(shown->checkOption(c.trigger, c.value, false), c.answer);
    EXPECT_EQ(tips(), before) << "no tip unless asked";
    EXPECT_EQ(shown->checkOption(c.trigger, c.value, true), c.answer);
    EXPECT_EQ(tips(), before + (c.tip ? 1 : 0));
  }
  // The refusals name what is missing.
  const auto lastTipShows = [this](const std::string& text) {
    TipsLayer* tip = nullptr;
    for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
      // Later children overwrite earlier ones, so the loop ends on the newest tip.
      if (auto* each = dynamic_cast<TipsLayer*>(child)) tip = each;
    }
    if (!tip) return false;
    for (const std::string& shownText : labels(tip)) {
      if (shownText == text) return true;
    }
    return false;
  };
  LocalString::reset();
  (void)shown->checkOption(11, skill->getSkillId(), true);
  std::string learnt = LocalString::getLocalString("700047");
  ASSERT_NE(learnt.find("%s"), std::string::npos) << learnt;
  // The text has a "%s" where the skill's name belongs. Its two characters are replaced here, so
  // the expected line is built from the current language's own text.
  learnt.replace(learnt.find("%s"), 2, skill->getSkillName());
  EXPECT_TRUE(lastTipShows(learnt)) << learnt;
  skill->setLevel(1);
  EXPECT_EQ(shown->checkOption(11, skill->getSkillId(), false), 1);
  skill->setLevel(skillLevel);
  // With no hero on the floor the hp and mp triggers have nothing to compare with, so amounts that
  // were refused above are now offered.
  GameLogic::getInstance()->removeHero();
  EXPECT_EQ(shown->checkOption(4, 31, false), 1) << "without a hero";
  EXPECT_EQ(shown->checkOption(5, 13, false), 1) << "without a hero";
}

TEST_F(EventDialogRules, ARefusedOptionShowsItsTipAndAnUnknownTriggerOnlyClicks)
{
  // One option of each sort: an item that is not owned, a trigger without a rule, and a plain one.
  install({{2100901, {1, 10002}}, {2100902, {12, 0}}, {2100903, {0, 0}}});
  EventLayer* shown = open(kEvent);
  ASSERT_NE(shown, nullptr);
  const std::vector<cocos2d::Menu*> shownMenus = menus(shown);
  ASSERT_EQ(shownMenus.size(), 3u);
  EXPECT_TRUE(disabledLook(shownMenus[0]));
  // An option whose trigger is unknown is still laid out and looks like an ordinary one; it
  // differs only when chosen.
  EXPECT_FALSE(disabledLook(shownMenus[1]));
  EXPECT_FALSE(disabledLook(shownMenus[2]));
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  const int before = tips();
  ASSERT_TRUE(shown->chooseOption(2100901));
  EXPECT_EQ(tips(), before + 1);
  ASSERT_TRUE(shown->chooseOption(2100902));
  EXPECT_EQ(tips(), before + 1);
  // Both taps make the click sound, so the second option does react, though it neither shows a tip
  // nor changes the event.
  EXPECT_EQ(sounds, (std::vector<int>{140, 140}));
  EXPECT_EQ(model->getTileData(cell)->objectID, kEvent) << "neither reached the event manager";
  ASSERT_TRUE(shown->chooseOption(2100903));
  EXPECT_EQ(model->getTileData(cell)->objectID, kNextEvent) << "the plain option did";
  // Removes the listener that refers to the local vector before the vector goes away.
  SoundController::setRequestListener({});
  shown->removeFromParent();
}

TEST_F(EventDialogRules, TheLeaveButtonIsNamedByTheButtonTypeAndAnEmptyPanelNeedsTypeZero)
{
  // Neither value is in the chain list, so both options are hidden and the panel has nothing but
  // the leave button to show.
  install({{2100901, {9, 777}}, {2100902, {9, 778}}});
  struct Case {
    int buttons;
    const char* text;  // null: the panel stays empty
  };
  const Case cases[] = {{0, nullptr}, {2, "700045"}, {3, "700046"}, {4, "700044"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    // Set before the dialog is opened, as the panel takes the button type while it is being built.
    setButtonType(c.buttons);
    EventLayer* shown = open(kEvent);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->getShownOptions().empty());
    const std::vector<cocos2d::Menu*> shownMenus = menus(shown);
    if (!c.text) {
      EXPECT_TRUE(shownMenus.empty());
      EXPECT_FALSE(shown->hasLeaveButton());
    } else {
      ASSERT_EQ(shownMenus.size(), 1u);
      const float h = shownMenus.front()->getParent()->getContentSize().height;
      // The leave button stands where a single option would, on the line at 0.472 of the panel's
      // height.
      EXPECT_NEAR(shownMenus.front()->getPositionY(), h * 0.472f, 0.01f);
      EXPECT_EQ(labels(shownMenus.front()->getParent()), std::vector<std::string>{LocalString::getLocalString(c.text)});
    }
    shown->removeFromParent();
  }
  // An event without a row shows only the leave button, whatever the button type.
  setButtonType(0);
  // Type 0 left the panel empty for an event with a row above; with no row, the leave button must
  // still appear, or the player could not get out by a button.
  EventLayer* missing = open(2000999);
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->hasLeaveButton());
  EXPECT_TRUE(missing->getDescriptionText().empty());
  missing->removeFromParent();
}

// The event's text stands 17 points above the banner's middle, centred and kept 45 points in from
// either side of it.
TEST_F(EventDialogRules, TheDescriptionStandsAboveTheBannersMiddle)
{
  install({{2100901, {0, 0}}});
  EventLayer* shown = open(kEvent);
  ASSERT_NE(shown, nullptr);
  // A std::function because the lambda calls itself and so needs a name to capture. The label is
  // recognised by its text, since it has no name to search for.
  std::function<cocos2d::Label*(cocos2d::Node*)> find = [&](cocos2d::Node* node) -> cocos2d::Label* {
    auto* label = dynamic_cast<cocos2d::Label*>(node);
    if (label && label->getString() == LocalString::getLocalString("700041")) return label;
    for (cocos2d::Node* child : node->getChildren()) {
      if (cocos2d::Label* found = find(child)) return found;
    }
    return nullptr;
  };
  cocos2d::Node* banner = shown->getChildByName("eventBanner");
  ASSERT_NE(banner, nullptr);
  cocos2d::Label* description = find(banner);
  ASSERT_NE(description, nullptr);
  const cocos2d::Size size = description->getParent()->getContentSize();
  EXPECT_EQ(description->getPosition(), Vec2(size.width / 2, size.height / 2 + 17));
  EXPECT_EQ(description->getAnchorPoint(), Vec2(0.5f, 0.5f));
  // 45 points on either side make 90 points less than the parent's width.
  EXPECT_FLOAT_EQ(description->getMaxLineWidth(), size.width - 90);
  EXPECT_EQ(description->getColor(), cocos2d::Color3B(42, 28, 11));
  shown->removeFromParent();
}

TEST_F(EventDialogRules, AShownResultIsCarriedOutWhenThePlayerLeavesIt)
{
  // The cell holds kEvent while the dialog is opened on a result id, so the text shown and the
  // event on the tile can be told apart.
  EventLayer* shown = open(kShownResult);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getDescriptionText(), LocalString::getLocalString("700046")) << "from the plot-result rows";
  EXPECT_TRUE(shown->hasLeaveButton());
  EXPECT_EQ(model->getTileData(cell)->objectID, kEvent);
  // Closing takes the dialog off its parent, which could free it. The extra reference keeps it
  // readable for the checks below and is given back at the end.
  shown->retain();
  shown->close();
  driver.step(40);
  EXPECT_EQ(shown->getParent(), nullptr) << "hidden first";
  EXPECT_EQ(model->getTileData(cell)->objectID, kNextEvent) << "then the result runs";
  // Both values are cleared once used, so the same result cannot run again on a later close.
  EXPECT_EQ(shown->getResultId(), 0);
  EXPECT_EQ(shown->getClickControl(), 0);
  shown->release();
}

TEST_F(EventDialogRules, ClickControlTwoKeepsTheDialogAndRefreshesItToTheNextEvent)
{
  install({{2100901, {0, 0}}});
  EventLayer* shown = open(0);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getEventId(), kEvent) << "id 0 reads the event cell";
  // Created after the dialog has opened, so events sent during the opening are not counted.
  DialogEvents seen;
  cocos2d::EventDispatcher* events = cocos2d::Director::getInstance()->getEventDispatcher();
  int result = kNextEvent;
  int control = 2;
  // The events carry the addresses of the two local ints, which must live until the dispatch
  // returns.
  events->dispatchCustomEvent(EventDialogEvents::kSetResultId, &result);
  events->dispatchCustomEvent(EventDialogEvents::kClickControl, &control);
  EXPECT_EQ(shown->getResultId(), kNextEvent);
  EXPECT_EQ(shown->getClickControl(), 2);
  // With control 2, closing runs the stored result, and the dialog then reads the next event
  // instead of hiding.
  shown->close();
  driver.step(10);
  EXPECT_EQ(shown->getParent(), layer) << "the dialog stays";
  EXPECT_TRUE(shown->isShown());
  EXPECT_EQ(std::count(seen.seen.begin(), seen.seen.end(), std::string(EventDialogEvents::kRefresh)), 2)
      << "the new event's and the dialog's own";
  EXPECT_EQ(shown->getEventId(), kNextEvent);
  EXPECT_EQ(shown->getShownOptions(), std::vector<int>{2100999});
  EXPECT_EQ(shown->getResultId(), 0);
  EXPECT_EQ(shown->getClickControl(), 0);

  // Half a second of diffusion keeps the buttons off after a refresh.
  driver.step(30);
  events->dispatchCustomEvent(EventDialogEvents::kRefresh);
  // 27 frames are 0.45 s, so the buttons are still off; the 6 below make 0.55 s, past the half
  // second.
  driver.step(27);
  EXPECT_FALSE(shown->areButtonsEnabled());
  driver.step(6);
  EXPECT_TRUE(shown->areButtonsEnabled());

  // Click control 1 hides first.
  control = 1;
  result = kPlainResult;
  events->dispatchCustomEvent(EventDialogEvents::kSetResultId, &result);
  events->dispatchCustomEvent(EventDialogEvents::kClickControl, &control);
  // This time the dialog does leave its parent, so it is held while its state is read.
  shown->retain();
  shown->close();
  // Already false before a frame has passed: the dialog counts as hidden when the hiding starts,
  // and it leaves the layer only later.
  EXPECT_FALSE(shown->isShown());
  driver.step(40);
  EXPECT_EQ(shown->getParent(), nullptr);
  shown->release();
}

TEST_F(EventDialogRules, OnlyATouchThatStartsAndEndsOutsideThePanelsCloses)
{
  EventLayer* shown = open(kEvent);
  ASSERT_NE(shown, nullptr);
  const cocos2d::Size win = cocos2d::Director::getInstance()->getWinSize();
  const Vec2 onBanner(win.width / 2, win.height - 30);
  const Vec2 between(win.width / 2, win.height / 2);
  // These two checks make sure that one point really lies on a panel and the other between them,
  // or the touches below would prove nothing.
  ASSERT_TRUE(shown->isPointInUIs(shown->convertToNodeSpace(onBanner)));
  ASSERT_FALSE(shown->isPointInUIs(shown->convertToNodeSpace(between)));
  driver.touchDown(onBanner);
  // A drag off the banner has only its end outside, which is not enough.
  driver.touchUp(between);
  driver.step(40);
  EXPECT_EQ(dialog(), shown) << "started on the banner";
  driver.touchDown(between);
  driver.touchUp(onBanner);
  driver.step(40);
  EXPECT_EQ(dialog(), shown) << "ended on the banner";
  driver.touchDown(between);
  // The finger may move between the two ends: 20 points aside is still outside the panels, so the
  // dialog closes.
  driver.touchUp(between + Vec2(20, 0));
  driver.step(40);
  EXPECT_EQ(dialog(), nullptr);
}

// The dialog as a player sees it, in each language.
class EventDialogLanguages : public EventFloor, public ::testing::WithParamInterface<test_support::TestLanguage> {
 protected:
  void SetUp() override
  {
    // Noted before anything changes. The locale is set next, because the resource paths and the
    // texts are chosen by it, and the floor is built last so that it already uses them.
    paths = cocos2d::FileUtils::getInstance()->getSearchPaths();
    test_support::useLocale(GetParam().locale);
    AppDelegate::setResourceSearchPaths();
    LocalString::reset();
    EventFloor::SetUp();
  }
  void TearDown() override
  {
    // The floor goes first, while its language is still in place; then the paths, the English
    // locale and the texts are put back for later tests.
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
  // Two events are shown one after the other on the same floor, so each round has to leave a free
  // cell beside the hero.
  for (const int eventId : {2000006, 2000002}) {
    Vec2 cell;
    ASSERT_GE(placeEventNextToHero(eventId, cell), 0);
    ASSERT_TRUE(EventDialogOpener::openAtCell(cell));
    driver.step(40);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(dialog()->getDescriptionText().empty());
    // Language and event id are both in the name, so no picture overwrites that of another
    // language or event.
    const std::string name = std::string("vorn_event_") + GetParam().code + "_" + std::to_string(eventId) + ".png";
    EXPECT_TRUE(driver.saveFrame((std::filesystem::temp_directory_path() / name).string()));
    std::string faults;
    // All faults are gathered into one message, so a single failure lists everything wrong on the
    // screen.
    for (const std::string& fault : driver.checkScreen()) faults += "\n  " + fault;
    EXPECT_TRUE(faults.empty()) << faults;
    dialog()->close();
    driver.step(40);
    // Frees the cell for the next event, as closing the dialog without choosing an option does
    // not.
    model->clearTileContent(cell, true);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EventDialogLanguages, ::testing::ValuesIn(test_support::kAllLanguages),
                         test_support::LanguageName());

}  // namespace

// An event's speaker placed on the floor is mirrored by the hero's facing, as an event monster is.
TEST_F(EventFloor, AnEventSpeakerFacesByTheHerosDirection)
{
  for (const int facing : {3, 2}) {
    SCOPED_TRACE(facing);
    // Set before the event is placed, since the speaker is turned by the direction the hero has at
    // that moment.
    hero->setDirection(facing);
    Vec2 cell;
    ASSERT_GE(placeEventNextToHero(2000001, cell), 0);
    // The floor event carries the address of this list, so the list is a named variable that
    // outlives the call.
    std::vector<TileData*> posted{model->getTileData(cell)};
    model->postFloorEvent("TileOccupyUpdate", &posted, false, 0);
    auto* speaker = dynamic_cast<NPCNode*>(GameLogic::getInstance()->getNpcAtCell(cell));
    ASSERT_NE(speaker, nullptr);
    ASSERT_NE(speaker->getSkeleton(), nullptr);
    // Facing left, 3, mirrors the figure with a scale of -1; facing right, 2, leaves it at 1.
    EXPECT_FLOAT_EQ(speaker->getSkeleton()->getScaleX(), facing == 3 ? -1.0f : 1.0f);
    // Takes the first speaker away, so that the second round can place a new one under the other
    // facing.
    model->clearTileContent(cell, true);
  }
}

// A result that shows its speaker's reaction: the speaker plays "event_trigger" once, then loops
// "idle1" for good (its idle cycle no longer puts "event_idle1" back).
TEST_F(EventFloor, AReactingResultPlaysItsSpeakersTriggerAndLeavesItOnItsLastIdle)
{
  Vec2 cell;
  const int direction = placeEventNextToHero(2000001, cell);
  ASSERT_GE(direction, 0);
  std::vector<TileData*> posted{model->getTileData(cell)};
  model->postFloorEvent("TileOccupyUpdate", &posted, false, 0);
  auto* speaker = dynamic_cast<NPCNode*>(GameLogic::getInstance()->getNpcAtCell(cell));
  ASSERT_NE(speaker, nullptr);
  spine::SkeletonAnimation* skeleton = speaker->getSkeleton();
  ASSERT_NE(skeleton, nullptr);
  const auto playing = [skeleton](int track) -> std::string {
    // A track with no animation gives an empty string, so "nothing plays" can be compared like any
    // name.
    spine::spTrackEntry* entry = skeleton->getCurrent(track);
    return entry && entry->animation ? entry->animation->name : "";
  };
  // One option whose result keeps the dialog (refresh type 5) and plays the speaker's trigger.
  ValueMap event, option, results;
  event["description"] = Value("700041");
  event["option_list"] = Value(ints({2100901}));
  // optionRow leaves these three columns out, and the dialog needs them to offer the option:
  // trigger 0 sets no condition.
  option = optionRow({1}, {3000905});
  option["trigger"] = Value(0);
  option["trigger_value"] = Value(0);
  option["description"] = Value("700043");
  results["3000905"] = Value(resultRow(5, 1, {}, {}));
  // The tables are replaced only after the speaker stands on the floor, so the new event row can
  // do without an "object".
  VornEventManager::getInstance()->setTables({}, {{"2000001", Value(event)}}, {{"2100901", Value(option)}}, results, {});
  EXPECT_EQ(layer->moveHero(direction, 0), 0) << "the hero stops at the event";
  driver.step(30);
  ASSERT_NE(dialog(), nullptr);
  ASSERT_EQ(playing(0), "event_idle1");
  ASSERT_TRUE(dialog()->chooseOption(2100901));
  // The reaction plays on track 1 while the idle cycle had track 0, so both tracks are checked to
  // see that one ended and the other began.
  EXPECT_EQ(playing(1), "event_trigger");
  EXPECT_EQ(playing(0), "") << "every track is cleared first";
  // 70 frames are about 1.17 s.
  driver.step(70);  // past the one-second reaction
  EXPECT_EQ(playing(1), "idle1");
  EXPECT_EQ(playing(0), "") << "the idle cycle is gone";
  // The caller's continuation runs once the reaction has played.
  int done = 0;
  speaker->actEventTrigger([&done] { ++done; });
  // 30 frames are half a second, too early for the continuation; with the 40 below it is about
  // 1.17 s, and it must have run exactly once.
  driver.step(30);
  EXPECT_EQ(done, 0);
  driver.step(40);
  EXPECT_EQ(done, 1);
}

// A result that removes the speaker (kind 11 with value 0) takes its node off the floor and frees
// the cell, under a cover.
TEST_F(EventFloor, ARemovingResultTakesTheSpeakerOffTheFloor)
{
  Vec2 cell;
  ASSERT_GE(placeEventNextToHero(2000001, cell), 0);
  FloorNpc* speaker = GameLogic::getInstance()->getNpcAtCell(cell);
  ASSERT_NE(speaker, nullptr);
  // Held so that its parent can still be asked for after the floor has let go of the node;
  // released at the end.
  speaker->retain();
  ValueMap results;
  results["3000906"] = Value(resultRow(1, 1, {11}, {0}));
  // Only the result is needed by now, as the speaker was placed from the real tables before they
  // were emptied.
  VornEventManager::getInstance()->setTables({}, {}, {}, results, {});
  VornEventManager::getInstance()->analysisPlotResult(cell, 3000906);
  driver.step(2);
  EXPECT_EQ(GameLogic::getInstance()->getNpcAtCell(cell), nullptr);
  EXPECT_EQ(speaker->getParent(), nullptr) << "the speaker's node left the map";
  EXPECT_TRUE(model->getTileData(cell)->isEmpty()) << "the cell is free";
  speaker->release();
}

TEST_F(EventFloor, RenewingTheMonstersBuildsEachPlainOneAgainAndLeavesTheEventMonsters)
{
  VornEventManager* events = VornEventManager::getInstance();
  const Vec2 spiritCell = freeCell(3);
  // The event monster is made first, so that it is on the floor when the plain ones are renewed
  // and can be seen to stay.
  events->analysisPlotResult(spiritCell, 3000022);  // event monster 300001
  MonsterBase* spirit = GameLogic::getInstance()->getMonsterAtCell(spiritCell);
  ASSERT_NE(spirit, nullptr);
  ASSERT_NE(spirit->getSkeleton(), nullptr);
  EXPECT_FLOAT_EQ(spirit->getSkeleton()->getScaleX(), hero->getDirection() == 3 ? -1.0f : 1.0f)
      << "an event monster faces the hero";

  std::map<std::pair<int, int>, MonsterBase*> plain;
  for (MonsterBase* monster : GameLogic::getInstance()->getMonsterVec()) {
    const TileData* tile = model->getTileData(monster->getVec());
    // Only plain monsters are gathered; an event monster's tile has another mark.
    if (tile && tile->occupyType == OCCUPY_MONSTER) {
      plain[{tile->x, tile->y}] = monster;
      // Kept while compared: a new monster must not take an old one's address.
      monster->retain();
      // Lowered to 1, so a rebuilt monster shows by its full hp and not only by its new address.
      monster->hp = 1;
    }
  }
  ASSERT_FALSE(plain.empty()) << "the seeded floor has monsters";
  // 0 comes first, while the old monsters are all still in place to compare with; 1 then replaces
  // them.
  for (const int value : {0, 1}) {
    events->setTables({}, {}, {}, {{"3000100", Value(resultRow(1, 1, {66}, {value}))}}, {});
    events->analysisPlotResult(freeCell(5), 3000100);
    for (const auto& [cell, old] : plain) {
      MonsterBase* now = GameLogic::getInstance()->getMonsterAtCell(Vec2(cell.first, cell.second));
      ASSERT_NE(now, nullptr) << "value " << value;
      // With value 0 the same node must still stand there, with 1 a different one.
      EXPECT_EQ(now == old, value != 1) << "value " << value << ": only 1 renews";
      if (value == 1) {
        EXPECT_EQ(now->getHp(), now->getMaxHp()) << "a fresh monster";
      }
    }
  }
  EXPECT_EQ(GameLogic::getInstance()->getMonsterAtCell(spiritCell), spirit) << "the event monster stays";
  // Gives back the references taken above, once no address is compared any more.
  for (const auto& [cell, old] : plain) old->release();
}
