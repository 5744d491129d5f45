// The camp NPCs' task lists: what each NPC offers, the accepted missions, their completion and
// hand-in, killed bosses and guideposts; the six saved texts survive a kill at any write.
#include "../state/StateTestSupport.h"
#include "../support/KillChild.h"
#include "../support/LogCapture.h"

#include "dungeon/events/PlotStepHost.h"
#include "town/NpcTaskRules.h"
#include "town/TownsNPCManager.h"

#include "cocos2d.h"

#include <gtest/gtest.h>

#include <ctime>
#include <unistd.h>

using cocos2d::Value;
using cocos2d::ValueMap;

namespace {

// The premise pair decides when the mission may be offered, the type and condition pair when it
// counts as done. 1001 is offered from floor score 5 and done at 10. The opening event is passed
// as text and the closing one as a number, so code that reads the index has to handle both kinds
// of Value.
ValueMap mission(const std::string& open, int close, int premiseType, int premise, int type, int condition)
{
  return ValueMap{{"event_0", Value(open)},        {"event_1", Value(close)}, {"premise_type", Value(premiseType)},
                  {"premise", Value(premise)},     {"type", Value(type)},     {"condition", Value(condition)}};
}

// NPC 1 has two floor missions, NPC 2 a level mission and a chain mission, NPC 3 a boss mission.
ValueMap fixtureIndex()
{
  // The outer key is the NPC and the inner key the mission. ValueMap is an unordered map, so the
  // order written here carries no meaning, and a rule that wants the lowest mission first must
  // sort the keys itself.
  ValueMap index;
  index["1"] = Value(ValueMap{{"1001", Value(mission("2800101", 2800102, 1, 5, 1, 10))},
                              {"1002", Value(mission("2800103", 2800104, 1, 20, 1, 30))}});
  // 1009 depends on its neighbour: premise type 4 asks that chain 2800201, the one 1003 opens, is
  // finished.
  index["2"] = Value(ValueMap{{"1003", Value(mission("2800201", 2800202, 2, 3, 6, 101))},
                              {"1009", Value(mission("2800203", 2800204, 4, 2800201, 3, 1))}});
  // Premise type 0 holds for nobody, so 1005 is never offered. It can only show up through its
  // closing event, after a test accepts it by hand and boss 5001 is killed.
  index["3"] = Value(ValueMap{{"1005", Value(mission("2800301", 2800302, 0, 0, 2, 5001))}});
  index["4"] = Value(ValueMap{});
  return index;
}

long long utc(int year, int month, int day, int hour, int minute)
{
  // tm counts years from 1900 and months from 0. timegm reads the fields as UTC, so the day
  // boundaries below don't move with the time zone of the machine running the tests.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  return static_cast<long long>(timegm(&tm));
}

}  // namespace

TEST(NpcTaskRulesTest, TheDeepestFloorScoreCountsAHundredFloorsPerUnlockedDifficultyFromTwoToFour)
{
  struct Case {
    int unlocked, floor, score;
  };
  // Difficulty 4 at floor 1 gives (4 - 1) * 100 + 1 = 301. Values outside 2 to 4 add nothing, so 0
  // and 5 both leave floor 9 as 9.
  for (const Case c : {Case{1, 35, 35}, Case{4, 1, 301}, Case{2, 50, 150}, Case{3, 7, 207}, Case{0, 9, 9}, Case{5, 9, 9}}) {
    EXPECT_EQ(NpcTaskRules::deepestFloorScore(c.unlocked, c.floor), c.score) << c.unlocked << " " << c.floor;
  }
}

TEST(NpcTaskRulesTest, EachTestKindReadsItsOwnProgressAndUnknownKindsNeverHold)
{
  NpcTaskFacts facts;
  facts.unlockedDifficulty = 2;
  facts.maxFloor = 10;  // score 110
  facts.heroLevel = 7;
  facts.endlessDifficulty = 3;
  facts.achievementPoints = 40;
  facts.ownsPet = [](int pet) { return pet == 101; };
  // A chain value of "0" means finished; another value is the step still in progress. A chain
  // missing from the map hasn't been started and doesn't count as finished.
  facts.chains = {{"2800201", "0"}, {"2800203", "7"}};
  facts.killedBosses = "5001_123";
  struct Case {
    int kind, operand;
    bool completion, holds;
  };
  // Kind 2 is the one whose meaning turns on the completion flag: as a premise it compares the
  // hero level, as a goal it looks for a killed boss. So 7 holds as a premise but not as a goal.
  // Boss 12 fails although "5001_123" contains those digits, because ids are compared as whole
  // pieces. The numeric kinds hold on equality, as 110 against score 110 shows.
  const Case cases[] = {
      {1, 110, false, true},     {1, 111, true, false},     {2, 7, false, true},      {2, 8, false, false},
      {2, 5001, true, true},     {2, 12, true, false},      {2, 7, true, false},      {3, 3, false, true},
      {3, 4, true, false},       {4, 2800201, false, true}, {4, 2800203, true, false}, {4, 2899999, false, false},
      {5, 40, true, true},       {5, 41, false, false},     {6, 101, false, true},    {6, 102, true, false},
      {0, 0, false, false},      {7, 0, true, false},       {-1, -5, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NpcTaskRules::testHolds(c.kind, c.operand, c.completion, facts), c.holds)
        << "kind " << c.kind << " operand " << c.operand << " completion " << c.completion;
  }
}

TEST(NpcTaskRulesTest, ANewDayIsALaterUtcCalendarDay)
{
  struct Case {
    long long earlier, later;
    bool newDay;
  };
  // In the last pair the second time lies before the first, as after a clock set back. The dates
  // differ, yet that must not open a new day.
  const Case cases[] = {
      {utc(2026, 3, 4, 23, 59), utc(2026, 3, 5, 0, 1), true},
      {utc(2026, 3, 4, 0, 1), utc(2026, 3, 4, 23, 59), false},
      {utc(2025, 12, 31, 12, 0), utc(2026, 1, 1, 0, 0), true},  // later year, smaller day of the year
      {utc(2026, 3, 5, 0, 1), utc(2026, 3, 4, 23, 59), false},
  };
  for (const Case& c : cases) EXPECT_EQ(NpcTaskRules::isNewDay(c.earlier, c.later), c.newDay) << c.earlier << " " << c.later;
}

TEST(NpcTaskRulesTest, AnNpcOffersItsFirstAvailableUnfinishedMissionAndTheDailyEventFirst)
{
  const ValueMap index = fixtureIndex();
  NpcTaskFacts facts;
  // Mission 1001 asks for score 5 and 1002 for 20, so 4 opens neither and 25 opens both. An NPC
  // still offers just one mission at a time.
  facts.maxFloor = 4;
  EXPECT_EQ(NpcTaskRules::offeredList(index, 1, facts), "") << "floor 4 is below both premises";
  facts.maxFloor = 25;
  EXPECT_EQ(NpcTaskRules::offeredList(index, 1, facts), "2800101") << "the lower key comes first";
  facts.chains = {{"2800101", "7"}};
  EXPECT_EQ(NpcTaskRules::offeredList(index, 1, facts), "2800101") << "a chain in progress keeps its offer";
  facts.chains = {{"2800101", "0"}};
  EXPECT_EQ(NpcTaskRules::offeredList(index, 1, facts), "2800103") << "a finished chain gives way to the next";

  // The daily event needs both the open flag and a network time on a later UTC day than the stored
  // daily time. Here two minutes across midnight are enough. It is put in front of the mission
  // offer and doesn't replace it.
  facts.dailyOpen = true;
  facts.dailyTime = utc(2026, 3, 4, 23, 59);
  facts.networkTime = utc(2026, 3, 5, 0, 1);
  EXPECT_EQ(NpcTaskRules::offeredList(index, 1, facts), "2810001_2800103");
  facts.maxFloor = 0;
  EXPECT_EQ(NpcTaskRules::offeredList(index, 1, facts), "2810001") << "the daily event alone";
  EXPECT_EQ(NpcTaskRules::offeredList(index, 2, facts), "") << "only NPC 1 has the daily event";
  // Thirty seconds later is still 4 March, so the daily event goes away, and with floor 0 no
  // mission is left to fill the list.
  facts.networkTime = utc(2026, 3, 4, 23, 59) + 30;
  EXPECT_EQ(NpcTaskRules::offeredList(index, 1, facts), "") << "same UTC day";
  EXPECT_EQ(NpcTaskRules::offeredList(index, 3, facts), "") << "premise type 0 is never offered";
  // An NPC with no entry in the index gets an empty list, not an error.
  EXPECT_EQ(NpcTaskRules::offeredList(index, 9, facts), "");
}

TEST(NpcTaskRulesTest, EventListsAddOnceRemoveEveryCopyAndAnswerTheirFirstEvent)
{
  // The last argument picks the end of the list: true puts a new event in front, false behind. An
  // event already listed keeps its place even when the front is asked for.
  EXPECT_EQ(NpcTaskRules::addEvent("", 1001, true), "1001");
  EXPECT_EQ(NpcTaskRules::addEvent("2810001_1001", 1001, true), "2810001_1001") << "already listed";
  EXPECT_EQ(NpcTaskRules::addEvent("2810001", 1001, false), "2810001_1001");
  EXPECT_EQ(NpcTaskRules::addEvent("2810001", 1001, true), "1001_2810001");
  EXPECT_EQ(NpcTaskRules::removeEvent("5_1001_7_1001", 1001), "5_7");
  EXPECT_EQ(NpcTaskRules::removeEvent("", 1001), "");
  EXPECT_EQ(NpcTaskRules::firstEvent("2810001_1001"), 2810001);
  EXPECT_EQ(NpcTaskRules::firstEvent(""), 0);
  EXPECT_EQ(NpcTaskRules::firstEvent("__"), 0) << "a list of no pieces is empty";
}

TEST(NpcTaskRulesTest, MarksAcceptedListsAndKilledBosses)
{
  const ValueMap index = fixtureIndex();
  // The image depends on which side of a mission the event stands: 2800203 opens 1009, while
  // 2800302 closes 1005.
  EXPECT_EQ(NpcTaskRules::markImage(index, "2800203"), "ui_task_new.png");
  EXPECT_EQ(NpcTaskRules::markImage(index, "2800302"), "ui_task_complete.png");
  EXPECT_EQ(NpcTaskRules::markImage(index, "2810001"), "") << "the daily event has no mission";

  EXPECT_EQ(NpcTaskRules::addAccepted("", "1001"), "1001");
  EXPECT_EQ(NpcTaskRules::addAccepted("1001", "1001"), "1001");
  EXPECT_EQ(NpcTaskRules::addAccepted("1001", "1003"), "1001_1003");
  EXPECT_EQ(NpcTaskRules::removeAccepted("1001_1003", "1001"), "1003");

  EXPECT_EQ(NpcTaskRules::addKilledBoss("123", "12"), "123") << "found as a substring";
  EXPECT_EQ(NpcTaskRules::addKilledBoss("", "12"), "12");
  EXPECT_EQ(NpcTaskRules::addKilledBoss("5001", "5002"), "5001_5002");
}

TEST(NpcTaskRulesTest, GuidepostsReplaceAPlaceOnlyByACompleteStateAndDropByText)
{
  // An entry is a place and a state joined by "|", and entries are joined by "_". A complete state
  // overwrites receive for the same place but never the other way round, so a late receive can't
  // hide a finished task. Removal is given the place alone.
  EXPECT_EQ(NpcTaskRules::addGuidepost("", "1|receive"), "1|receive");
  EXPECT_EQ(NpcTaskRules::addGuidepost("1|receive", "1|complete"), "1|complete");
  EXPECT_EQ(NpcTaskRules::addGuidepost("1|complete", "1|receive"), "1|complete");
  EXPECT_EQ(NpcTaskRules::addGuidepost("1|complete", "5|receive"), "1|complete_5|receive");
  EXPECT_EQ(NpcTaskRules::removeGuidepost("5|receive_1|complete", "5"), "1|complete");
}

namespace {

// Runs the real manager against a fresh save, with the fixture missions and with facts the test
// controls. Changing a fact does nothing by itself: the NPC lists move only when a later call
// refreshes them.
class NpcTasks : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    makeFreshSave();
    npcs()->reset();
    npcs()->setMissionIndex(fixtureIndex());
    // The lambda returns a copy of the member at each call, so a test can edit facts between
    // refreshes without installing the source again.
    npcs()->setFactsSource([this] { return facts; });
  }
  // The source holds this fixture's address and the manager is a singleton that outlives it. Left
  // installed, it would read a destroyed object in the next test.
  void TearDown() override { npcs()->setFactsSource(nullptr); }
  static TownsNPCManager* npcs() { return TownsNPCManager::getInstance(); }

  int countEvents(const char* name, const std::function<void()>& action)
  {
    int count = 0;
    // The listener writes to a local variable by reference, so it has to be removed before this
    // function returns. Custom events are dispatched synchronously, so the count is complete once
    // the action is done.
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        name, [&count](cocos2d::EventCustom*) { ++count; });
    action();
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    return count;
  }

  NpcTaskFacts facts;
};

}  // namespace

TEST_F(NpcTasks, AMissionIsOfferedAcceptedCompletedAndHandedInThroughTheSave)
{
  // Floor 6 passes the premise of 1001 (5) but not of 1002 (20), and level 3 just meets that of
  // 1003. 1009 stays hidden while chain 2800201 is unfinished.
  facts.maxFloor = 6;
  facts.heroLevel = 3;
  EXPECT_EQ(countEvents(TownsNPCManager::kNpcTaskUpdate, [] { npcs()->updateNpcTask(2); }), 1);
  EXPECT_EQ(game()->getSartosTaskId(), "2800101");
  EXPECT_EQ(game()->getAmandaTaskId(), "2800201");
  EXPECT_EQ(game()->getLaotaipoTaskId(), "");
  EXPECT_EQ(npcs()->getNpcFirstTask(1), 2800101);
  EXPECT_EQ(npcs()->getTaskMarkImage(std::to_string(npcs()->getNpcFirstTask(1))), "ui_task_new.png");

  // Taken: the event data ends the opening chain, the goal is not reached yet.
  facts.chains = {{"2800101", "0"}};
  // Step 101 takes the mission and step 102 hands it in. Both save the accepted list and refresh
  // the NPC lists without a separate call.
  EXPECT_TRUE(npcs()->applyCampTaskStep(101, 1001));
  EXPECT_EQ(game()->getNewTaskString(), "1001");
  EXPECT_EQ(game()->getSartosTaskId(), "") << "floor 6 offers no second mission";

  // The opening chain is finished, so 2800101 can't return. What appears now comes from the
  // accepted list, where 1001 has reached its goal of 10.
  facts.maxFloor = 10;
  npcs()->updateNpcTask(2);
  EXPECT_EQ(game()->getSartosTaskId(), "2800102") << "the goal is reached: the completion event";
  EXPECT_EQ(npcs()->getTaskMarkImage("2800102"), "ui_task_complete.png");

  // Handed in with the daily-duplicate unlock.
  EXPECT_TRUE(npcs()->applyCampTaskStep(102, 1001));
  EXPECT_EQ(game()->getNewTaskString(), "");
  EXPECT_EQ(game()->getSartosTaskId(), "");
  EXPECT_TRUE(game()->getUnlockDailyDuplicate());
  // A step type the manager doesn't handle returns false, which tells the caller that the step
  // belongs to someone else.
  EXPECT_FALSE(npcs()->applyCampTaskStep(105, 2)) << "not a task step";
}

TEST_F(NpcTasks, MissionsOutOfRangeAreLeftOutByNameAndRewardsKeptInRange)
{
  // Hand-made missions: 1001 asking floor -1 (it would be done at once), 1002 with a premise "soon",
  // 1010 of test kind 99, 1005 rewarding 2147483647 of currency 9 (kinds 0 to 6, operands 0 to
  // 100000000, rewards 0 to 1000000 of currencies 0 to 5).
  ValueMap index = fixtureIndex();
  index["1"].asValueMap()["1001"].asValueMap()["condition"] = Value(-1);
  index["1"].asValueMap()["1002"].asValueMap()["premise"] = Value("soon");
  index["2"].asValueMap()["1010"] = Value(mission("2800205", 2800206, 99, 0, 1, 1));
  // This is a reference into the local index, so the edits must come before setMissionIndex is
  // called with it.
  ValueMap& paid = index["3"].asValueMap()["1005"].asValueMap();
  paid["num"] = Value(2147483647);
  paid["coin_type"] = Value(9);
  // The capture has to exist before the table is set, or refusals logged while it is being checked
  // would be missed.
  test_support::LogCapture log;
  npcs()->setMissionIndex(index);
  // 1001 is accepted although its row is refused, so this also checks that an accepted id without
  // a mission yields no closing event.
  npcs()->addNewTask("1001");
  facts.maxFloor = 0;
  npcs()->refreshAllNpcTasks();
  EXPECT_EQ(game()->getSartosTaskId(), "") << "neither damaged mission is offered or done";
  const ValueMap& missions = npcs()->missionIndex();
  EXPECT_EQ(missions.at("2").asValueMap().count("1010"), 0u);
  EXPECT_EQ(missions.at("2").asValueMap().count("1003"), 1u) << "whole missions stay";
  // Row 1005 survives with its bad cells neutralised: the amount becomes 0 and the currency is
  // dropped, so all six sums are zero. A bad premise or condition costs the whole row instead.
  EXPECT_EQ(TownsNPCManager::awardAmounts(missions.at("3").asValueMap().at("1005").asValueMap()), (std::array<int, 6>{}));
  for (const char* refused : {"row 1/1001, key condition: -1 is outside 0..100000000; the row is left out",
                              "row 1/1002, key premise: \"soon\" is not a whole number",
                              "row 2/1010, key premise_type: 99 is outside 0..6",
                              "row 3/1005, key num: 2147483647 is outside 0..1000000; 0 is used",
                              "row 3/1005, key coin_type: 9 is outside 0..5; the cell is left out"}) {
    EXPECT_TRUE(log.contains(std::string("table missionIndex.plist, ") + refused)) << refused;
  }
}

TEST_F(NpcTasks, CompletionEventsGoInFrontAndBossesAreRecordedOnce)
{
  facts.maxFloor = 25;
  npcs()->addNewTask("1005");
  npcs()->addNewTask("1002");
  npcs()->refreshAllNpcTasks();
  EXPECT_EQ(game()->getSartosTaskId(), "2800101") << "1002 needs floor 30";
  EXPECT_EQ(game()->getLaotaipoTaskId(), "") << "boss 5001 not killed";

  npcs()->addKilledBoss("5001");
  npcs()->addKilledBoss("5001");
  EXPECT_EQ(game()->getIsKillBossIds(), "5001");
  // The kill above went into the save, but this fixture's facts don't read the save, so the goal
  // test sees the boss only after it is set here too.
  facts.killedBosses = "5001";
  facts.maxFloor = 30;
  npcs()->refreshAllNpcTasks();
  // The closing event of 1002 stands before the offer of 1001, so getNpcFirstTask would answer
  // with the hand-in first.
  EXPECT_EQ(game()->getSartosTaskId(), "2800104_2800101");
  EXPECT_EQ(game()->getLaotaipoTaskId(), "2800302");
  npcs()->removeNpcTaskEvent(1, 2800104);
  EXPECT_EQ(game()->getSartosTaskId(), "2800101");
  // NPC 9 has no saved list: adding to it is ignored and its first task reads as 0.
  npcs()->addNpcTaskEvent(9, 1, true);
  EXPECT_EQ(npcs()->getNpcFirstTask(9), 0);
}

TEST_F(NpcTasks, AMissionStateChangeSavesTheListOpensTheHandedInFeatureAndRefreshesTheNpcs)
{
  facts.maxFloor = 30;
  // The flag says whether the mission is taken or handed in, and the last argument names the
  // feature to open, with 0 for none. Floor 30 already meets the goal of 1002. The checks search
  // the text because the offer of 1001 shares the list.
  npcs()->changeMissionState("1002", true, 0);
  EXPECT_EQ(game()->getNewTaskString(), "1002");
  EXPECT_NE(game()->getSartosTaskId().find("2800104"), std::string::npos) << "its goal is reached at once";
  EXPECT_FALSE(game()->getUnlockRunes());
  npcs()->changeMissionState("1002", false, UNLOCK_RUNES);
  EXPECT_EQ(game()->getNewTaskString(), "");
  EXPECT_EQ(game()->getSartosTaskId().find("2800104"), std::string::npos) << game()->getSartosTaskId();
  EXPECT_TRUE(game()->getUnlockRunes()) << "the hand-in opens its feature";
}

TEST_F(NpcTasks, EventStepsChangeTheTasksOnlyOnceTheTownInstallsThem)
{
  facts.maxFloor = 30;
  npcs()->addNewTask("1002");
  npcs()->refreshAllNpcTasks();
  const std::string offered = game()->getSartosTaskId();
  ASSERT_NE(offered.find("2800104"), std::string::npos) << offered;

  // The task hooks are static and may still be installed from an earlier test, so they are cleared
  // first to get the state without a town.
  PlotStepHost::setCampTasks({});
  PlotStepHost steps;
  steps.removeNpcTask(1, 2800104);
  steps.updateNpcTasks(102, 1002);
  EXPECT_EQ(game()->getSartosTaskId(), offered) << "without the town the steps change nothing";
  EXPECT_EQ(game()->getNewTaskString(), "1002");

  TownsNPCManager::installEventTasks();
  // Removing the event takes it off the NPC's list only. Mission 1002 stays accepted until the
  // hand-in step below.
  steps.removeNpcTask(1, 2800104);
  EXPECT_EQ(game()->getSartosTaskId().find("2800104"), std::string::npos) << game()->getSartosTaskId();
  steps.updateNpcTasks(102, 1002);
  EXPECT_EQ(game()->getNewTaskString(), "") << "the hand-in step takes the mission off";
  npcs()->addNewTask("1001");
  steps.removeNewTask("1001");
  EXPECT_EQ(game()->getNewTaskString(), "");
  // Clearing the hooks again keeps later tests from changing tasks through them.
  PlotStepHost::setCampTasks({});
}

TEST_F(NpcTasks, GuidepostsAnnounceEveryChangeAndFeedTheTaskArrow)
{
  TownsNPCManager::installGuidepostSource();
  // Each call here changes the list, and each must send its own event. The removal names place 1
  // without its state, leaving only the entry for place 5.
  EXPECT_EQ(countEvents(TownsNPCManager::kGuidepostUpdate, [] {
              npcs()->addTaskGuidepost("1|receive");
              npcs()->addTaskGuidepost("5|complete");
              npcs()->removeTaskGuidepost("1");
            }),
            3);
  EXPECT_EQ(npcs()->getTaskGuideposts(), std::vector<std::string>{"5|complete"});
}

namespace {

// Child: writes ever larger counters into all six texts, one change at a time, until killed.
[[noreturn]] void saveTasksForever(int readyPipe)
{
  for (int n = 1;; ++n) {
    const std::string v = std::to_string(n);
    // All six texts get the same number, so a save torn between two changes would show two
    // different numbers. _exit ends the child at once, without running the exit handlers and
    // static destructors it shares with the test program.
    if (!GameController::getInstance()->saveNpcTaskTexts({v, v, v, v}, v, v)) _exit(2);
    // The ready byte is sent only after the first save has succeeded, so by then the row holds a
    // complete set of numbers.
    if (n == 1) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

}  // namespace

TEST_F(NpcTasks, AKilledSaveLeavesTheSixTextsOfOneChange)
{
  // Different delays let the kill land at different points of the write loop.
  for (const int delayMs : {2, 11, 37}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, saveTasksForever));
    const std::string row = statetest::queryValue(
        "select COL_NAME_SARTOS_TASK_ID || ',' || COL_NAME_AMANDA_TASK_ID || ',' || COL_NAME_LAOTAIPO_TASK_ID || ',' || "
        "COL_NAME_MERLIN_TASK_ID || ',' || COL_NAME_NEW_TASK_STRING || ',' || COL_NAME_IS_KILL_BOSS_IDS from "
        "table_GameController");
    const std::string first = row.substr(0, row.find(','));
    // Without this check six empty texts would pass, since ",,,,," also equals six copies of an
    // empty first piece.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(row, first + "," + first + "," + first + "," + first + "," + first + "," + first);
    EXPECT_EQ(game()->getMerlinTaskId(), first) << "the game reads back what the save holds";
  }
}

// The deepest floor the game holds is the one of the unlocked difficulty: with difficulty 2 open, a
// mission asking a score of 105 is offered for floor 6 there, whatever difficulty 1 reached.
TEST_F(NpcTasks, TheGamesDeepestFloorIsReadAtTheUnlockedDifficulty)
{
  // Without a source the manager collects the facts from the game itself, which is the path under
  // test here.
  npcs()->setFactsSource(nullptr);
  ValueMap index;
  index["1"] = Value(ValueMap{{"1001", Value(mission("2800101", 2800102, 1, 105, 1, 500))}});
  npcs()->setMissionIndex(index);
  struct Case {
    int floorAtOne, floorAtTwo;
    bool offered;
  };
  // Each case would turn out the other way if difficulty 1's floor were used. With 2/6 the score
  // is 100 + 6 = 106 and reaches 105, while floor 2 would give 102. With 9/2 it is 102 and falls
  // short, while floor 9 would give 109.
  for (const Case c : {Case{2, 6, true}, Case{9, 2, false}}) {
    SCOPED_TRACE(std::to_string(c.floorAtOne) + "/" + std::to_string(c.floorAtTwo));
    game()->setUnlockDifficulty(1, 2);
    game()->setMaxFloor(1, c.floorAtOne, 1);
    // The second case relies on the lower floor 2 replacing the 6 stored by the first; a kept 6
    // would still be offered.
    game()->setMaxFloor(1, c.floorAtTwo, 2);
    npcs()->updateNpcTask(2);
    EXPECT_EQ(game()->getSartosTaskId(), c.offered ? "2800101" : "");
  }
}
