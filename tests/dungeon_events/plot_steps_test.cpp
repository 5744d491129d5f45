// The steps of a plot result on a recording host: health and mana rules, treasures in turn,
// currencies of the run's mode, the event lists and their table, and the steps no table names.
#include "EventTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "data/DBUtil.h"
#include "state/GameController.h"
#include "ui/SceneRoute.h"


using namespace eventtest;
using statetest::queryValue;

namespace {

constexpr int kCell = 3;

class PlotSteps : public EventTest {
 protected:
  void SetUp() override
  {
    EventTest::SetUp();
    tile = host.addTile(kCell, kCell, 2000001);
  }
  // Runs result 3000100 made of the steps given.
  void run(std::initializer_list<int> types, std::initializer_list<int> values, ValueMap create = {}, ValueMap buffs = {})
  {
    events()->setTables(std::move(create), {}, {}, {{"3000100", Value(resultRow(1, 1, types, values))}}, std::move(buffs));
    events()->analysisPlotResult(Vec2(kCell, kCell), 3000100);
  }

  TileData* tile = nullptr;
};

TEST_F(PlotSteps, HealthAndManaFollowTheirFloors)
{
  struct Case {
    int type, value, hp, mp, expectedHp, expectedMp;
    const char* why;
  };
  const Case cases[] = {
      {43, -50, 30, 50, 1, 50, "a loss of 43 never takes the last point"},
      {43, -50, 1, 50, 1, 50, "at 1 health nothing happens"},
      {43, -50, 50, 50, 1, 50, "a loss equal to the health leaves 1"},
      {43, -50, 80, 50, 30, 50, "a loss short of the health is taken whole"},
      {43, 20, 50, 50, 70, 50, "a gain heals"},
      {44, -20, 50, 5, 50, 0, "mana ends at 0 at the lowest"},
      {44, 7, 50, 5, 50, 12, "mana gained"},
      {58, 0, 12, 3, 100, 50, "full restore"},
  };
  for (const Case& c : cases) {
    host.hp = c.hp;
    host.mp = c.mp;
    run({c.type}, {c.value});
    EXPECT_EQ(host.hp, c.expectedHp) << c.why;
    EXPECT_EQ(host.mp, c.expectedMp) << c.why;
  }
}

TEST_F(PlotSteps, PercentStepsScaleTheMaximumByARolledFactor)
{
  host.maxHp = 200;
  for (int i = 0; i < 10; ++i) {
    host.hp = 150;
    const int k = twin.getRandomNum(50, 150);
    run({45}, {-10});
    EXPECT_EQ(host.hp, 150 - 200 * 10 * k / 10000) << "k = " << k;
  }
  host.hp = 5;
  (void)twin.getRandomNum(50, 150);
  run({45}, {-10});
  EXPECT_EQ(host.hp, 0) << "the percent loss has no 1-health floor";
  host.mp = 3;
  const int k = twin.getRandomNum(50, 150);
  ASSERT_GE(50 * 10 * k / 10000, 3);
  run({46}, {-10});
  EXPECT_EQ(host.mp, 0);
}

TEST_F(PlotSteps, TreasuresOfOneResultOpenHalfASecondApart)
{
  run({31, 31, 32}, {1, 1, 2});
  EXPECT_EQ(host.treasureDelays, (std::vector<float>{0.1f, 0.6f, 1.1f}));
  run({33}, {1});
  EXPECT_EQ(host.treasureDelays.back(), 0.1f) << "every result starts again at 0.1 s";
}

TEST_F(PlotSteps, GoldGoesUpInTheCampAndDownWithoutGoingNegative)
{
  host.dungeon = false;
  host.gold = 40;
  run({36}, {100});
  EXPECT_EQ(host.queuedRewards, (std::vector<std::pair<int, int>>{{100, 0}})) << "a gain is a reward of the queue";
  EXPECT_EQ(host.gold, 40);
  EXPECT_TRUE(host.popups.empty()) << "the queue shows it";
  EXPECT_EQ(host.sounds, std::vector<int>{148});
  run({36}, {-200});
  EXPECT_EQ(host.gold, 0);
  EXPECT_EQ(host.tips, (std::vector<std::pair<int, int>>{{0, 200}}));
  EXPECT_EQ(host.queuedRewards.size(), 1u) << "a loss is no reward";
  host.dungeon = true;
  run({36}, {25});
  EXPECT_EQ(host.gold, 25);
  EXPECT_EQ(host.calls.back(), "gain6 25") << "the dungeon shows the gain on the hero";
  EXPECT_EQ(host.queuedRewards.size(), 1u);
}

TEST_F(PlotSteps, TheGoldPrizeTakesTheTenFloorBandOfTheDeepestFloor)
{
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  game()->setUnlockDifficulty(1, 1);
  game()->setMaxFloor(1, 57, 1);
  // Award index 2 lists the gold prizes "1" to "10"; prize n pays 20n to 40n.
  const int expected = twin.getRandomNum(120, 240);
  run({34}, {2});
  EXPECT_EQ(host.gold, expected);
  run({34}, {404});
  EXPECT_EQ(host.gold, expected) << "an index without a row pays nothing";
  // Band (F - 1) / 10: floor 60 is still in the sixth band, 61 in the seventh; 101 counts as 1.
  const struct {
    int deepest;
    int prize;
  } bands[] = {{60, 6}, {61, 7}, {101, 1}};
  for (const auto& b : bands) {
    game()->setMaxFloor(1, b.deepest, 1);
    host.gold = 0;
    const int paid = twin.getRandomNum(20 * b.prize, 40 * b.prize);
    run({34}, {2});
    EXPECT_EQ(host.gold, paid) << "deepest floor " << b.deepest;
  }
  game()->setMaxFloor(1, 57, 1);
  host.dungeon = false;
  const int petBooks = twin.getRandomNum(120, 240);
  run({39}, {2});
  EXPECT_EQ(host.queuedRewards, (std::vector<std::pair<int, int>>{{0, petBooks}}));
}

// The floor steps that put something on the event's cell: with or without the cover, the event
// object marked to come back, the hero walking onto the cell in 0.2 s, and the transfer NPC objects.
TEST_F(PlotSteps, FloorStepsPlaceOnTheEventsCell)
{
  const std::string c = std::to_string(kCell);
  using Calls = std::vector<std::string>;
  const struct {
    int type, value;
    Calls calls;
    bool needBack;
  } cases[] = {
      {15, 1, {"cover " + c, "removeNpc " + c, "transmit 7000"}, false},
      {15, 2, {"cover " + c, "removeNpc " + c, "transmit 8000"}, false},
      {15, 4, {"cover " + c, "removeNpc " + c, "transmit 9100"}, false},
      {15, 5, {"cover " + c, "removeNpc " + c, "transmit -1"}, false},
      {15, 6, {"cover " + c, "removeNpc " + c}, false},
      {16, 2000005, {"cover " + c, "removeNpc " + c, "eventObject 2000005"}, false},
      {17, 2000005, {"removeNpc " + c, "eventObject 2000005"}, false},
      {18, 2000005, {"cover " + c, "removeNpc " + c, "eventObject 2000005"}, true},
      {19, 2000005, {"removeNpc " + c, "eventObject 2000005"}, true},
      {20, 2000005, {"cover " + c, "removeNpc " + c, "eventObject 2000005", "walk " + c}, false},
      {21, 2000005, {"removeNpc " + c, "eventObject 2000005", "walk " + c}, false},
      {22, 2000005, {"cover " + c, "removeNpc " + c, "eventObject 2000005", "walk " + c}, false},
      {23, 2000005, {"removeNpc " + c, "eventObject 2000005", "walk " + c}, true},
  };
  for (const auto& step : cases) {
    SCOPED_TRACE(std::to_string(step.type) + " " + std::to_string(step.value));
    host.calls.clear();
    host.walkSeconds = 0;
    tile->needBack = false;
    run({step.type}, {step.value});
    EXPECT_EQ(host.calls, step.calls);
    EXPECT_EQ(tile->needBack, step.needBack);
    if (!step.calls.empty() && step.calls.back().rfind("walk", 0) == 0) {
      EXPECT_FLOAT_EQ(host.walkSeconds, 0.2f);
    }
  }
}

// Steps 55 and 56 mark the event's cell with what its monster leaves behind and arm the delay.
TEST_F(PlotSteps, MarkingTheCellForTheTransferArmsTheDelay)
{
  run({55}, {2000007});
  EXPECT_TRUE(events()->getDelayNextTransmit());
  EXPECT_EQ(tile->transmitEventObject, 2000007);
  EXPECT_TRUE(tile->needBack);
  const std::pair<int, int> objects[] = {{1, 7000}, {2, 8000}, {3, 9100}, {4, 9100}, {5, -1}, {0, 0}, {6, 0}};
  for (const auto& [value, object] : objects) {
    SCOPED_TRACE(value);
    events()->setDelayNextTransmit(false);
    tile->needBack = false;
    tile->transmitNPCObject = 0;
    tile->fishingNumber = tile->fishPondRefreshNumber = 4;
    run({56}, {value});
    EXPECT_TRUE(events()->getDelayNextTransmit());
    EXPECT_EQ(tile->transmitNPCObject, object);
    EXPECT_EQ(tile->needBack, object != 0);
    EXPECT_EQ(tile->fishingNumber, value == 3 ? 0 : 4) << "only the fished pond starts unfished";
  }
}

// The steps that use a free cell near the event, near the hero or at the back room's entrance
// cover the cell used; nothing placed, no cover. Step 68 stops the hero and pans to the object.
TEST_F(PlotSteps, NearbyStepsCoverTheCellTheyUsed)
{
  const std::string c = std::to_string(kCell);
  using Calls = std::vector<std::string>;
  const struct {
    int type, value;
    Calls calls;
  } cases[] = {
      {61, 0, {"mapObjectNear" + c + " 2003", "cover 7"}},
      {61, 1, {"mapObjectNear" + c + " 2004", "cover 7"}},
      {61, 2, {}},
      {62, 2000005, {"eventObjectNear" + c + " 2000005", "cover 7"}},
      {63, 2, {"transmitNear" + c + " 8000", "cover 7"}},
      {63, 5, {"transmitNear" + c + " -1", "cover 7"}},
      {63, 7, {}},
      {64, 2000005, {"backRoom 2000005", "cover 7"}},
      {67, 2000005, {"eventObjectNear1 2000005", "cover 7"}},  // the hero's cell
      {68, 2000001, {"pause 0", "pan " + c}},                   // the event's own object id
      {68, 404, {}},
  };
  for (const auto& step : cases) {
    SCOPED_TRACE(std::to_string(step.type) + " " + std::to_string(step.value));
    host.calls.clear();
    run({step.type}, {step.value});
    EXPECT_EQ(host.calls, step.calls);
  }
  host.freeCell = Vec2::ZERO;
  host.calls.clear();
  run({62}, {2000005});
  EXPECT_EQ(host.calls, (Calls{"eventObjectNear" + c + " 2000005"})) << "none free: no cover";
}

TEST_F(PlotSteps, TheSurveysThreeHundredDiamondsWaitHalfASecondAndTheHundredComeAtOnce)
{
  run({111}, {0});
  EXPECT_EQ(host.diamonds, 0);
  ASSERT_EQ(host.later.size(), 1u);
  EXPECT_FLOAT_EQ(host.later[0].first, 0.5f);
  host.later[0].second();
  EXPECT_EQ(host.diamonds, 300);
  EXPECT_EQ(host.popups, (std::vector<std::pair<int, int>>{{1, 300}}));
  run({112}, {0});
  EXPECT_EQ(host.diamonds, 400);
  EXPECT_EQ(host.later.size(), 1u) << "nothing waits";
}

TEST_F(PlotSteps, AnEventIdSwitchesTheCellOrTheCampEvent)
{
  {
    DialogEvents dialog;
    events()->analysisPlotResult(Vec2(kCell, kCell), 2500000);
    EXPECT_EQ(tile->objectID, 2500000);
    EXPECT_EQ(dialog.seen, std::vector<std::string>{"REFRESH_EVENT_LAYER"});
    EXPECT_EQ(host.replacedEventIds, (std::vector<std::pair<int, int>>{{2000001, 2500000}}));
  }
  host.dungeon = false;
  events()->analysisPlotResult(Vec2(kCell, kCell), 2500000);
  EXPECT_EQ(DataController::getTownsEventObjectID(), 2500000);
  events()->analysisPlotResult(Vec2(kCell, kCell), 2800000);
  EXPECT_EQ(DataController::getTownsEventObjectID(), 2500000) << "2800000 never becomes the camp's event";
}

TEST_F(PlotSteps, ChainsContinueAndCloseInTheSavedTable)
{
  ValueMap create;
  create["2000050"] = Value(createRow(6, 1, 10, 10, 2000050, 0, 2000040));
  events()->setLists({2000040, 7}, {2000041, 8}, {}, {});
  run({51}, {2000050}, create);
  EXPECT_EQ(events()->getChainKeys(), (std::vector<int>{2000040, 7}));
  EXPECT_EQ(events()->getChainValues(), (std::vector<int>{2000050, 8}));
  EXPECT_EQ(queryValue("select count(*) from table_Vorn_Event_temp"), "1") << "the dungeon writes the run copy at once";
  EXPECT_EQ(queryValue("select chain_map_value from table_Vorn_Event_temp"), "2000050,8");

  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  game()->setCurrentFloor(5);
  ValueMap chained;
  chained["2000060"] = Value(createRow(6, 1, 10, 10, 2000060));
  events()->setTables(chained, {}, {}, {{"3000100", Value(resultRow(1, 1, {57}, {2000060}))}}, {});
  EXPECT_EQ(events()->pickEventsForFloor(), 2000060);
  events()->analysisPlotResult(Vec2(kCell, kCell), 3000100);
  EXPECT_EQ(events()->chainValueOf(2000060), 0);
  EXPECT_EQ(events()->pickEventsForFloor(), 0) << "a closed chain is offered no more";
  EXPECT_EQ(queryValue("select chain_map_key from table_Vorn_Event"), "2000040,7,2000060");
}

TEST_F(PlotSteps, ConditionsAndOptionTriggersAreKeptOnce)
{
  run({52, 52, 53, 53, 54, 54}, {9, 9, 4, 5, 4, 77});
  EXPECT_EQ(events()->getEventConditions(), std::vector<int>{9});
  EXPECT_EQ(events()->getOptionTriggers(), std::vector<int>{5});
}

TEST_F(PlotSteps, ARandomBuffIsDrawnFromItsIndexRow)
{
  ValueMap buffs;
  ValueMap row;
  row["buff_id"] = Value(ints({5000101, 5000201, 0}));
  row["weight"] = Value(ints({40, 40, 20}));
  buffs["1"] = Value(row);
  for (int i = 0; i < 20; ++i) {
    host.calls.clear();
    const long long r = twin.getRandomLong(1, 100);
    run({47}, {1}, {}, buffs);
    const std::vector<std::string> expected =
        r <= 40 ? std::vector<std::string>{"buff 5000101"} : r <= 80 ? std::vector<std::string>{"buff 5000201"} : std::vector<std::string>{};
    EXPECT_EQ(host.calls, expected) << "r = " << r;
  }
}

TEST_F(PlotSteps, OnlyTheFirstPetEndsTheMissionThatAsksForOne)
{
  run({38}, {103});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"pet 103", "removeNewTask 1003"}));
  host.calls.clear();
  run({38}, {104});
  EXPECT_EQ(host.calls, (std::vector<std::string>{"pet 104"})) << "a second pet leaves the missions alone";
}

TEST_F(PlotSteps, StepsNoTableNamesChangeNothing)
{
  host.dungeon = false;
  run({24, 30, 40, 49, 50, 60, 152, 999}, {1, 1, 1, 1, 1, 1, 1, 1});
  host.dungeon = true;
  run({24, 30, 40, 49, 50, 60, 152, 999}, {1, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(host.gold, 0);
  EXPECT_TRUE(host.tips.empty());
  EXPECT_EQ(tile->objectID, 2000001);
}

// Every opening of the fog rings sound 101 once: the whole floor (0), the exit (1) and the object
// openings (2 to 4); other values open nothing and ring nothing.
TEST_F(PlotSteps, EveryOpeningOfTheFogRingsOnce)
{
  for (int value = 0; value <= 5; ++value) {
    host.sounds.clear();
    run({65}, {value});
    EXPECT_EQ(host.sounds, value <= 4 ? std::vector<int>{101} : std::vector<int>{}) << "V " << value;
  }
  EXPECT_EQ(host.calls, (std::vector<std::string>{"revealFloor 0", "revealExit 0", "revealObjects 1 2003",
                                                   "revealObjects 999 2003", "revealObjects 1 2004"}));
}

TEST_F(PlotSteps, ValuesShorterThanTheStepsStopAtTheLastPair)
{
  events()->setTables({}, {}, {}, {{"3000100", Value(resultRow(1, 1, {36, 36, 36}, {5, 6}))}}, {});
  events()->analysisPlotResult(Vec2(kCell, kCell), 3000100);
  EXPECT_EQ(host.gold, 11);
}

// A row without a key a step reads, or a buff draw past the end of its buff list, ends the result
// there: the gold step after it is skipped. A row that is missing altogether only skips its step.
TEST_F(PlotSteps, AMissingKeyOrAShortListSkipsTheRestOfTheResult)
{
  ValueMap untagged = createRow(6, 1, 10, 10, 2000050);
  untagged.erase("chain_tag");
  ValueMap create;
  create["2000050"] = Value(untagged);
  const auto buffRow = [](ValueVector ids, ValueVector weights, bool withWeights) {
    ValueMap row;
    row["buff_id"] = Value(std::move(ids));
    if (withWeights) row["weight"] = Value(std::move(weights));
    return row;
  };
  ValueMap buffs;
  // Weights 0 and 10 always pick the second entry, which buff_id does not have.
  buffs["1"] = Value(buffRow(ints({5000101}), ints({0, 10}), true));
  buffs["2"] = Value(buffRow(ints({5000101}), {}, false));
  // A weight list shorter than its buff list still draws inside both.
  buffs["3"] = Value(buffRow(ints({5000101, 5000201}), ints({10}), true));
  struct Case {
    int type, value;
    bool stops;
    const char* logged;
  };
  const Case cases[] = {
      {51, 2000050, true, "the chain_tag of event 2000050 is not found"},
      {47, 1, true, "buff index 1: buff_id entry 2 is not found"},
      {48, 2, true, "buff index 2: its buff_id or weight list is not found"},
      {47, 3, false, nullptr},
      {51, 2000099, false, nullptr},
      {47, 404, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " V " + std::to_string(c.value));
    test_support::LogCapture log;
    host.gold = 0;
    run({c.type, 36}, {c.value, 5}, create, buffs);
    EXPECT_EQ(host.gold, c.stops ? 0 : 5);
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged));
    }
  }
  EXPECT_TRUE(events()->getChainKeys().empty());
}

// Steps 15 and 56 with V 3 put a fished-out pond there again: its fishing counts start at 0.
TEST_F(PlotSteps, AFishPondPlacedByAStepStartsUnfished)
{
  for (int type : {15, 56}) {
    for (int value : {3, 4}) {
      SCOPED_TRACE(std::to_string(type) + " V " + std::to_string(value));
      tile->fishingNumber = 4;
      tile->fishPondRefreshNumber = 2;
      run({type}, {value});
      EXPECT_EQ(tile->fishingNumber, value == 3 ? 0 : 4);
      EXPECT_EQ(tile->fishPondRefreshNumber, value == 3 ? 0 : 2);
    }
  }
  EXPECT_EQ(host.calls.back(), "transmit 9100") << "V 3 and 4 are both the pond";
}

// The endless score: shown as kind 4, with the crack stabilizers on top, and the endless task of
// the first camp NPC is done for the day.
TEST_F(PlotSteps, TheEndlessScoreStepEndsTheDaysEndlessTask)
{
  DataController::setDailyDuplicateTime(5);
  ASSERT_NE(DataController::getNetworkTime(), 5);
  run({105}, {10});
  EXPECT_EQ(host.endless, 10);
  EXPECT_EQ(host.popups, (std::vector<std::pair<int, int>>{{4, 10}}));
  EXPECT_EQ(DataController::getDailyDuplicateTime(), DataController::getNetworkTime());
  EXPECT_EQ(host.calls, (std::vector<std::string>{"removeNpcTask1 2810001", "npcTasks105 2"}));
}

// A camp task step updates the tasks and then redraws the task panel; the hand-in that opens
// feature 2 (104) refreshes the guide first.
TEST_F(PlotSteps, ATaskStepRedrawsThePanelLastAndTheSecondFeaturesHandInTheGuideBeforeIt)
{
  cocos2d::EventDispatcher* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
  std::vector<cocos2d::EventListenerCustom*> listeners;
  for (const char* name : {EventDialogEvents::kRefreshGuide, EventDialogEvents::kRefreshNewTaskPanel}) {
    const std::string event = name;
    listeners.push_back(dispatcher->addCustomEventListener(event, [this, event](cocos2d::EventCustom*) { host.calls.push_back(event); }));
  }
  host.dungeon = false;
  struct Case {
    int type;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {104, {"npcTasks104 2810003", "REFRESH_GUIDE", "REFRESH_NEW_TASK_PANEL"}},
      {102, {"npcTasks102 2810003", "REFRESH_NEW_TASK_PANEL"}},
      {139, {"npcTasks139 2810003", "REFRESH_NEW_TASK_PANEL"}},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    run({c.type}, {2810003});
    EXPECT_EQ(host.calls, c.calls) << c.type;
  }
  for (auto* listener : listeners) dispatcher->removeEventListener(listener);
}

TEST_F(PlotSteps, ReplacingTheEventKeepsTheCampsThreeRangesApart)
{
  run({13}, {2000077});
  EXPECT_EQ(tile->objectID, 2000077);
  EXPECT_EQ(host.replacedEventIds.back(), std::make_pair(2000001, 2000077));
  host.dungeon = false;
  run({13}, {2000078});
  EXPECT_EQ(DataController::getTownsEventObjectID(), 2000078);
  events()->setTables({}, {}, {}, {{"3800001", Value(resultRow(1, 1, {13}, {2000079}))}}, {});
  events()->analysisPlotResult(Vec2(kCell, kCell), 3800001);
  EXPECT_EQ(DataController::getTownsEventObjectID(), 2000078);
}

TEST_F(PlotSteps, AGoldPrizeOutOfRangeIsRefusedByNameAndPaysNothing)
{
  // Hand-made prizes: "6" (floors 51 to 60) from -5000000 gold, "7" (61 to 70) up to "lots" (a million
  // either way is the range).
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  game()->setUnlockDifficulty(1, 1);
  host.gold = 100;
  for (const auto& [floor, refused] : {std::pair{57, "row 6, key coin_main: -5000000 is outside -1000000..1000000"},
                                       std::pair{65, "row 7, key coin_max: \"lots\" is not a whole number"}}) {
    SCOPED_TRACE(floor);
    game()->setMaxFloor(1, floor, 1);
    run({34}, {2});
    EXPECT_EQ(host.gold, 100);
    EXPECT_TRUE(log.contains(std::string("table goldPrize.plist, ") + refused));
  }
}

// A prize that takes gold: in the dungeon the loss comes off the run's gold (not below 0) and shows
// on the hero, and both scenes float the amount lost; the camp grants nothing.
TEST_F(PlotSteps, AGoldPrizeBelowZeroTakesGoldAndFloatsTheLoss)
{
  // Prize "6" (floors 51 to 60) pays -300 to -100.
  test_support::HostileTables losses("gold_losses");
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  game()->setUnlockDifficulty(1, 1);
  game()->setMaxFloor(1, 57, 1);
  host.gold = 1000;
  const int lost = -twin.getRandomNum(-300, -100);
  run({34}, {2});
  EXPECT_EQ(host.gold, 1000 - lost);
  EXPECT_EQ(host.calls.back(), "gain6 " + std::to_string(-lost));
  EXPECT_EQ(host.tips, (std::vector<std::pair<int, int>>{{0, lost}}));
  host.gold = 50;
  (void)twin.getRandomNum(-300, -100);
  run({34}, {2});
  EXPECT_EQ(host.gold, 0) << "never below 0";
  host.dungeon = false;
  host.gold = 1000;
  host.tips.clear();
  const int campLoss = -twin.getRandomNum(-300, -100);
  run({34}, {2});
  EXPECT_EQ(host.gold, 1000) << "the camp grants only a gain";
  EXPECT_TRUE(host.popups.empty());
  EXPECT_TRUE(host.sounds.empty());
  EXPECT_EQ(host.tips, (std::vector<std::pair<int, int>>{{0, campLoss}}));
}

// Hand-made results read by the manager's own loader: a gold, health, mana, share or endless-score
// step out of its stated range does nothing and is named with the table, the result and the step;
// steps in range are kept as written.
TEST_F(PlotSteps, StepAmountsOutOfRangeAreRefusedByNameAndDoNothing)
{
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  reloadTables();
  const std::pair<int, std::vector<std::string>> cases[] = {
      {3000901, {"row 3000901, key result_value_list, element 1: 2147483647 is outside -1000000..1000000"}},
      {3000902, {"row 3000902, key result_value_list, element 1: -2147483648 is outside -1000000..1000000"}},
      {3000903, {"row 3000903, key result_value_list, element 1: -100000 is outside -100..100",
                 "row 3000903, key result_value_list, element 2: 1000 is outside -100..100"}},
      {3000904, {"row 3000904, key result_value_list, element 1: -5 is outside 0..100000"}},
      {3000905, {"row 3000905, key result_value_list, element 1: 2500000000 is outside -1000000..1000000"}},
  };
  for (const auto& [result, refused] : cases) {
    SCOPED_TRACE(result);
    host.gold = 100;
    host.hp = 80;
    host.mp = 20;
    events()->analysisPlotResult(Vec2(kCell, kCell), result);
    EXPECT_EQ(host.gold, 100);
    EXPECT_EQ(host.hp, 80);
    EXPECT_EQ(host.mp, 20);
    EXPECT_EQ(host.endless, 0);
    for (const std::string& line : refused) EXPECT_TRUE(log.contains("table vornPlotResult.plist, " + line)) << line;
  }
  // 50 gold, a loss of 10 health and 10 endless points, all in range.
  host.gold = 100;
  host.hp = 80;
  events()->analysisPlotResult(Vec2(kCell, kCell), 3000906);
  EXPECT_EQ(host.gold, 150);
  EXPECT_EQ(host.hp, 70);
  EXPECT_EQ(host.endless, 10);
  EXPECT_FALSE(log.contains("row 3000906"));
}

TEST_F(PlotSteps, TheGameHostPaysGoldToTheRunsOwnMode)
{
  events()->setHost(nullptr);
  game()->setLocation(2);
  game()->setChooseVornMode(2);
  ASSERT_TRUE(game()->copyValuesToTemp(2));
  game()->setUseTempTable(true);
  const int mainGold = game()->getGold(1);
  const int dreamGold = game()->getGold(2);
  run({36}, {50});
  EXPECT_EQ(game()->getGold(2), dreamGold + 50);
  EXPECT_EQ(game()->getGold(1), mainGold) << "the main mode's gold is not touched";
  game()->setUseTempTable(false);
  game()->setLocation(0);
  game()->setChooseVornMode(1);
}

}  // namespace

TEST_F(PlotSteps, TheGameHostClearsTheSurveyAndLeavesForTheGhostHubOrTheTown)
{
  events()->setHost(nullptr);
  std::vector<int> routes;
  SceneRoute::install([&routes](int type) -> cocos2d::Scene* {
    routes.push_back(type);
    return nullptr;
  });
  const auto survey = [] { return queryValue("select COL_NAME_PELMORA_INVESTIGATION from table_GameController"); };
  ASSERT_EQ(survey(), "1");
  const long commits = DBUtil::commitCount();
  run({112}, {0});
  EXPECT_EQ(survey(), "0");
  EXPECT_EQ(DBUtil::commitCount() - commits, 1) << "the survey's diamonds and its cleared flag are one commit";
  run({150}, {0});
  EXPECT_EQ(game()->getCurrentFloor(), 200000);
  run({151}, {0});
  EXPECT_EQ(routes, (std::vector<int>{9, 4}));
  SceneRoute::install(nullptr);
}
