// The activity list on server time, the task records in the save, progress from game events,
// collection and the fireworks draw.
#include "ActivityTestSupport.h"
#include "cocos2d/testing/LogGuard.h"

#include "app/ActivityWiring.h"
#include "data/RandomSource.h"
#include "items/GoodsData.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include <map>

using namespace activitytest;

namespace {

constexpr long long kBegin = 1'700'000'000;
// Exactly ten days, so the last second of the window falls on day 10.
constexpr long long kEnd = kBegin + 10 * kDay;

// A task activity (type 6) with the given tasks, announced at the server time.
ActivityData taskActivity(int id, bool daily, std::vector<ActivityTaskData> tasks)
{
  ActivityData made = activity(id, kActivityTasks, kBegin, kEnd);
  made.isDailyTask = daily;
  made.tasks = std::move(tasks);
  return made;
}

// The index becomes part of the task id, after the id of the activity: activity 9 with index 3
// gives task "903". The default reward is 5 of goods 93001.
ActivityTaskData serverTask(int index, int kind, int condition, int count, const std::string& rewards = "93001,5")
{
  return {index, kind, condition, count, rewards};
}

using ActivityWindow = ActivityTest;

TEST_F(ActivityWindow, AnActivityIsOpenFromItsFirstToItsLastSecondWithTheDayCountedUp)
{
  struct Case {
    const char* name;
    long long begin;
    long long now;
    bool open;
    // Seconds since the begin divided by a day and rounded up: 0 gives 0, 1 and 86400 give 1,
    // 86401 gives 2. A closed activity has day 0.
    int day;
  };
  const Case cases[] = {
      {"a second early", kBegin, kBegin - 1, false, 0},
      {"the first second", kBegin, kBegin, true, 0},
      {"the rest of the first day", kBegin, kBegin + 1, true, 1},
      {"the first day's last second", kBegin, kBegin + kDay, true, 1},
      {"the second day", kBegin, kBegin + kDay + 1, true, 2},
      {"the last second", kBegin, kEnd, true, 10},
      {"a second late", kBegin, kEnd + 1, false, 0},
      {"no begin", 0, kBegin, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager for each case, so no state of the previous window is carried over.
    fresh()->setActivities({activity(7, kActivitySignIn, c.begin, kEnd)}, c.now);
    ActivityData* listed = manager()->getActivityData(kActivitySignIn);
    ASSERT_NE(listed, nullptr) << "listed whether open or not";
    EXPECT_EQ(listed->isOpen, c.open);
    // getOpenActivity gives null for a listed but closed activity, while getActivityData returns
    // it either way.
    EXPECT_EQ(manager()->getOpenActivity(kActivitySignIn) != nullptr, c.open);
    EXPECT_EQ(listed->dayIndex, c.day);
  }
}

TEST_F(ActivityWindow, TheWindowIsJudgedOnceOnTheServerTimeShiftedByTheDeviceZone)
{
  // Ten seconds before the window on the server, on a device eight hours east of UTC: open.
  utcOffset = 8 * 3600;
  fresh()->setActivities({activity(7, kActivitySignIn, kBegin, kEnd)}, kBegin - 10);
  // serverNow already includes the device offset: 10 seconds before the begin plus 28800 is well
  // inside the window.
  EXPECT_EQ(manager()->serverNow(), kBegin - 10 + 8 * 3600);
  ASSERT_NE(manager()->getOpenActivity(kActivitySignIn), nullptr);
  EXPECT_EQ(manager()->getActivityData(kActivitySignIn)->dayIndex, 0) << "the day counts on the server's own time";
  // Ten seconds after the window ends, on a device east of UTC: still closed; west of it, open.
  utcOffset = 3600;
  fresh()->setActivities({activity(7, kActivitySignIn, kBegin, kEnd)}, kEnd + 10);
  EXPECT_EQ(manager()->getOpenActivity(kActivitySignIn), nullptr);
  utcOffset = -3600;
  // On the device's time this is 3590 seconds before the end, so the activity is open with 59 full
  // minutes left.
  fresh()->setActivities({activity(7, kActivitySignIn, kBegin, kEnd)}, kEnd + 10);
  ActivityData* listed = manager()->getActivityData(kActivitySignIn);
  ASSERT_NE(listed, nullptr);
  EXPECT_TRUE(listed->isOpen);
  EXPECT_EQ(listed->dayIndex, 0) << "the server time is past the window";
  EXPECT_EQ(listed->remainText, LocalString::getLocalString("5193011") + "59" + LocalString::getLocalString("700073"))
      << "to the end on the device's time";
  // Found again later, with another zone: the state of the reply stays.
  utcOffset = 0;
  // With offset 0 the time would be 10 seconds past the end, so an activity judged again on lookup
  // would now be closed.
  EXPECT_TRUE(manager()->getActivityData(kActivitySignIn)->isOpen);
  ASSERT_NE(manager()->getOpenActivity(kActivitySignIn), nullptr);
}

// Each activity of a reply is judged on the server time it came with, the manager keeps the last.
TEST_F(ActivityWindow, EachActivityIsJudgedOnTheServerTimeItCameWith)
{
  ActivityData sign = activity(7, kActivitySignIn, kBegin, kEnd);
  sign.nowTime = kEnd;  // its last second
  ActivityData fireworks = activity(8, kFireworks, kBegin, kEnd);
  fireworks.nowTime = kEnd + 1;
  // The list time is one second past the end. If it were used for every activity, the sign-in
  // would be closed too.
  fresh()->setActivities({sign, fireworks}, fireworks.nowTime);
  ASSERT_NE(manager()->getActivityData(kActivitySignIn), nullptr);
  ASSERT_NE(manager()->getActivityData(kFireworks), nullptr);
  EXPECT_TRUE(manager()->getActivityData(kActivitySignIn)->isOpen);
  EXPECT_FALSE(manager()->getActivityData(kFireworks)->isOpen);
  EXPECT_EQ(manager()->serverNow(), kEnd + 1);
  // An element without a clock of its own keeps the one before it.
  ActivityData later = activity(9, kActivityTasks, kBegin, kEnd);
  // nowTime of later is not set, so it is judged on kEnd, the clock of the sign-in before it. The
  // list time, kEnd + 1, would have closed it.
  fresh()->setActivities({sign, later}, kEnd + 1);
  ASSERT_NE(manager()->getActivityData(kActivityTasks), nullptr);
  EXPECT_TRUE(manager()->getActivityData(kActivityTasks)->isOpen);
}

TEST_F(ActivityWindow, TheTimeLeftIsTheLocalisedDurationToTheEnd)
{
  // 2 days, 3 hours, 4 minutes and 5 seconds before the end on the device's time.
  utcOffset = 3600;
  const long long left = 2 * kDay + 3 * 3600 + 4 * 60 + 5;
  // The extra 3600 cancels the device offset, so the shifted time is exactly left seconds before
  // the end. Only days and hours appear in the text, since two units are already written.
  fresh()->setActivities({activity(7, kActivitySignIn, kBegin, kEnd)}, kEnd - left - 3600);
  EXPECT_EQ(manager()->getActivityData(kActivitySignIn)->remainText,
            LocalString::getLocalString("5193011") + "2" + LocalString::getLocalString("521178") + "3" + LocalString::getLocalString("521179"));
  // At most two units and no seconds: minutes only while fewer than two units were written.
  const std::string hour = LocalString::getLocalString("521179");
  const std::string minute = LocalString::getLocalString("700073");
  EXPECT_EQ(GameController::formatDuration(3600 + 60 + 1), "1" + hour + "1" + minute);
  EXPECT_EQ(GameController::formatDuration(59), "0" + minute);
  EXPECT_EQ(GameController::formatDuration(-5), "0" + minute) << "a negative count is 0";
}

TEST_F(ActivityWindow, TheDatesAreThoseOfTheFirstAndLastMinuteOnTheUtcPlus8Calendar)
{
  // 00:00 of 25 January to 00:00 of 8 February 2024 at UTC+8.
  const long long begin = tasktest::utc(2024, 1, 24, 16, 0, 0);
  // The window ends at midnight starting 8 February at UTC+8, yet the text must name 7 February,
  // the last day on which the activity runs.
  const long long end = tasktest::utc(2024, 2, 7, 16, 0, 0);
  EXPECT_EQ(ActivityManager::formatDateRange(begin, end), "2024.1.25~2024.2.7");
  fresh()->setActivities({activity(7, kActivitySignIn, begin, end)}, begin + kDay);
  EXPECT_EQ(manager()->getActivityData(kActivitySignIn)->dateText, "2024.1.25~2024.2.7");
}

TEST_F(ActivityWindow, AnUnsignedDayIsDueOnlyOnceItsUtcPlus8DateHasCome)
{
  // Day 0 starts at 00:00 UTC+8; the server time is 01:00 of day 2 there.
  const long long begin = tasktest::utc(2024, 3, 31, 16, 0, 0);
  const long long now = begin + 2 * kDay + 3600;
  struct Case {
    const char* name;
    // Maps the day index, counted from 0, to the time of signing; 0 means the day has not been
    // signed.
    std::map<int, int> signTimes;
    bool due;
  };
  // The current day is 2. Unsigned days 3 and 4 in the first case lie ahead and are not due, while
  // an unsigned day 1 or 2 is.
  const Case cases[] = {
      {"every past and present day signed", {{0, 5}, {1, 5}, {2, 5}, {3, 0}, {4, 0}}, false},
      {"a missed day", {{0, 5}, {1, 0}, {2, 5}, {3, 0}}, true},
      {"today", {{0, 5}, {1, 5}, {2, 0}}, true},
      {"no days", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ActivityData sign = activity(7, kActivitySignIn, begin, begin + 10 * kDay);
    sign.signTimes = c.signTimes;
    // The days are judged on the stored network time, not the list's.
    DataController::setNetWorkTime(now);
    // By this list time the activity has not even begun, and the answer must still follow the
    // stored network time. An activity that is not open therefore counts as well.
    fresh()->setActivities({sign}, now - 5 * kDay);
    EXPECT_EQ(manager()->hasUnsignedDay(), c.due);
  }
  fresh()->setActivities({}, now);
  EXPECT_FALSE(manager()->hasUnsignedDay()) << "no sign-in activity";
}

using ActivityList = ActivityTest;

TEST_F(ActivityList, OneActivityPerTypeAndEachListReplacesTheLast)
{
  manager()->setActivities({activity(1, kFireworks, kBegin, kEnd), activity(2, kFireworks, kBegin, kEnd)}, kBegin + 1);
  ASSERT_NE(manager()->getActivityData(kFireworks), nullptr);
  EXPECT_EQ(manager()->getActivityData(kFireworks)->id, 1) << "the second of a type is ignored";
  const std::vector<ActivityNewData*> tasks = manager()->getActivitiesOfType(kFireworks);
  // The configured list "501;502;" ends with a separator, which must not produce a third task with
  // an empty id.
  ASSERT_EQ(tasks.size(), 2u) << "the configured ids, the empty piece dropped";
  EXPECT_EQ(tasks[0]->taskId, "501");
  EXPECT_EQ(tasks[1]->taskId, "502");
  // The id of the activity, kept as text in its tasks; it tells one run of an activity from the
  // next.
  EXPECT_EQ(tasks[0]->uniqueId, "1");
  EXPECT_EQ(tasks[1]->targetID, 3);
  EXPECT_EQ(tasks[1]->award, "93001,40");

  manager()->setActivities({activity(4, kActivitySignIn, kBegin, kEnd)}, kBegin + 1);
  EXPECT_EQ(manager()->getActivityData(kFireworks), nullptr) << "an activity the server no longer sends is gone";
  EXPECT_EQ(manager()->getActivitiesOfType(kFireworks).size(), 2u) << "the task records stay";
  // An unknown type gives an empty map.
  EXPECT_EQ(manager()->getActivityConfig(99).size(), 0u);
}

TEST_F(ActivityList, GameEventsCountForTheTasksOfTheirKindAndTarget)
{
  // Arguments of serverTask are index, kind, condition and count. Condition 0 sets no particular
  // target, but the kind may still limit which targets count, as the treasure cases show.
  manager()->setActivities({taskActivity(9, false,
                                         {serverTask(0, 3, 2004, 5), serverTask(1, 3, 2003, 5), serverTask(2, 3, 0, 5),
                                          serverTask(3, 1, 0, 5), serverTask(4, 2, 93002, 5)})},
                           kBegin + 1);
  struct Case {
    const char* name;
    int kind, target, amount;
    std::vector<int> gained;  // per task index
  };
  // For kind 3 a 2004 task also takes 2005, and a task without a condition takes the counted
  // treasures but not 2001 or 2002. For kind 2 the target is the goods spent, so gold does not
  // reach the diamond task.
  const Case cases[] = {
      {"treasure 2005 counts for a 2004 task", 3, 2005, 1, {1, 0, 1, 0, 0}},
      {"treasure 2004", 3, 2004, 1, {1, 0, 1, 0, 0}},
      {"treasure 2003 only for its own", 3, 2003, 1, {0, 1, 1, 0, 0}},
      {"treasure 2007, the last counted", 3, 2007, 1, {0, 0, 1, 0, 0}},
      {"treasure 2001 is not counted", 3, 2001, 1, {0, 0, 0, 0, 0}},
      {"treasure 2002 is not counted", 3, 2002, 1, {0, 0, 0, 0, 0}},
      {"any monster", 1, 777, 1, {0, 0, 0, 1, 0}},
      {"diamonds spent", 2, 93002, 50, {0, 0, 0, 0, 50}},
      {"gold spent", 2, 93001, 50, {0, 0, 0, 0, 0}},
  };
  const std::vector<ActivityNewData*> tasks = manager()->getActivitiesOfType(kActivityTasks);
  ASSERT_EQ(tasks.size(), 5u);
  EXPECT_EQ(tasks[3]->taskId, "903");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> before;
    // Progress adds up over the cases, so each case compares with the values just before its
    // event.
    for (ActivityNewData* task : tasks) before.push_back(task->taskValue);
    manager()->addActivityProgress(c.kind, c.target, c.amount);
    for (size_t i = 0; i < tasks.size(); ++i) {
      EXPECT_EQ(tasks[i]->taskValue - before[i], c.gained[i]) << "task " << i;
      // The new value must be in the save as soon as the event returns, without a separate save
      // call.
      EXPECT_EQ(storedTask(tasks[i]->taskId, "activity_task_value"), std::to_string(tasks[i]->taskValue));
    }
  }
  EXPECT_EQ(tasks[4]->taskValue, 50) << "no upper bound";
  EXPECT_TRUE(tasks[4]->canReceive());
}

// The game reports goods used up: only a lowered count counts, by what it went down.
TEST_F(ActivityList, GoodsUsedUpCountForTheSpendingTaskOfTheirGoods)
{
  constexpr int kGoods = 110010;
  manager()->setActivities({taskActivity(9, false, {serverTask(0, 2, kGoods, 10), serverTask(1, 2, 93002, 10)})}, kBegin + 1);
  ActivityWiring::reportGoodsUsage();
  const std::vector<ActivityNewData*> tasks = manager()->getActivitiesOfType(kActivityTasks);
  ASSERT_EQ(tasks.size(), 2u);
  struct Goods : GoodsData {};
  Goods goods;
  goods.setGoodsId(kGoods);
  // Sets the count the first step is compared with, so going from 5 to 5 reports nothing.
  goods.setHaveNumRaw(5);
  struct Step {
    int count, used;
  };
  // The count goes 5, 5, 7, 2, 0. Only the last two steps go down, by 5 and by 2, which makes the
  // stored total 7.
  for (const Step step : {Step{5, 0}, Step{7, 0}, Step{2, 5}, Step{0, 2}}) {
    const int before = tasks[0]->taskValue;
    goods.changeHaveNum(step.count);
    EXPECT_EQ(goods.getHaveNum(), step.count);
    EXPECT_EQ(tasks[0]->taskValue - before, step.used) << "down to " << step.count;
  }
  EXPECT_EQ(tasks[1]->taskValue, 0) << "another goods' task";
  EXPECT_EQ(storedTask(tasks[0]->taskId, "activity_task_value"), "7");
  // The reporter is static and would otherwise stay installed for later tests.
  GoodsData::setUsageReporter(nullptr);
}

using ActivityRecords = ActivityTest;

TEST_F(ActivityRecords, ADailyTaskStartsAgainOnANewDayAndOtherTasksKeepTheirProgress)
{
  for (const bool daily : {true, false}) {
    SCOPED_TRACE(daily ? "daily" : "never reset");
    // Clears the rows of the daily round, so the second round starts without a collected task.
    ActivityManager::dropTables();
    const ActivityData tasks = taskActivity(9, daily, {serverTask(0, 1, 0, 2)});
    fresh()->setActivities({tasks}, kBegin + 2 * kDay + 1);  // day 3
    ActivityNewData* task = taskOf("900");
    ASSERT_NE(task, nullptr);
    // One more than the task needs; the surplus is kept and must survive the relaunch below.
    ASSERT_TRUE(task->addProgress(3));
    manager()->receiveTaskRewards(task, nullptr);
    ASSERT_EQ(task->isReceive, 1);

    // Still day 3, only later in the day, so even a daily task keeps its progress and its mark.
    fresh()->setActivities({tasks}, kBegin + 2 * kDay + 100);  // a relaunch on day 3
    EXPECT_EQ(taskOf("900")->taskValue, 3);
    EXPECT_EQ(taskOf("900")->isReceive, 1) << "the claim survives the relaunch";

    fresh()->setActivities({tasks}, kBegin + 3 * kDay + 1);  // day 4
    // fresh() destroys the manager that owned the old task, so the pointer has to be looked up
    // again.
    task = taskOf("900");
    EXPECT_EQ(task->taskValue, daily ? 0 : 3);
    EXPECT_EQ(task->isReceive, daily ? 0 : 1);
    EXPECT_EQ(task->progressDays, daily ? 4 : 3) << "a kept row keeps its day";
    EXPECT_EQ(storedTask("900", "activity_task_value"), daily ? "0" : "3");
    EXPECT_EQ(storedTask("900", "activity_progress_days"), daily ? "4" : "3");
    // The reset rewrites the row of the task instead of adding a second one.
    EXPECT_EQ(storedRows("900"), 1);

    // Only a later day resets a daily task. A clock that goes back must not, or the same day's
    // reward could be collected twice.
    fresh()->setActivities({tasks}, kBegin + 2 * kDay + 1);  // back to day 3: the stored day 4 stays
    EXPECT_EQ(taskOf("900")->progressDays, daily ? 4 : 3);
  }
}

TEST_F(ActivityRecords, ANewRunOfTheActivityStartsItsTasksAfresh)
{
  manager()->setActivities({activity(1, kFireworks, kBegin, kEnd)}, kBegin + 1);
  ASSERT_TRUE(taskOf("501")->addProgress(2));
  // Same type and tasks but activity id 2 instead of 1. The stored row belongs to run "1", so its
  // progress of 2 is not taken over.
  fresh()->setActivities({activity(2, kFireworks, kBegin, kEnd)}, kBegin + 1);
  EXPECT_EQ(taskOf("501")->taskValue, 0);
  EXPECT_EQ(taskOf("501")->uniqueId, "2");
  EXPECT_EQ(storedRows("501"), 2) << "the old run's row stays until the next save";
  ASSERT_TRUE(taskOf("501")->addProgress(1));
  // Saving the task of the new run also removes the row of the old one.
  EXPECT_EQ(storedRows("501"), 1);
  EXPECT_EQ(storedTask("501", "activity_unique_id"), "2");
}

TEST_F(ActivityRecords, ADailyRewardListIsPickedByTheActivityDay)
{
  // The configured award holds one list per day, separated by "|". Day 1 takes the first; day 0 is
  // raised to the first and days beyond the third stay on the last.
  const std::pair<long long, std::string> cases[] = {
      {kBegin, "93001,1"},                 // day 0
      {kBegin + 1, "93001,1"},             // day 1
      {kBegin + kDay + 1, "93001,2"},      // day 2
      {kBegin + 2 * kDay + 1, "93001,3"},  // day 3
      {kBegin + 5 * kDay, "93001,3"},      // day 5: the last list
  };
  for (const auto& [now, award] : cases) {
    SCOPED_TRACE(now - kBegin);
    // Each case then builds its task without a row stored by the one before.
    ActivityManager::dropTables();
    fresh()->setActivities({activity(3, 3, kBegin, kEnd)}, now);
    ASSERT_NE(taskOf("301"), nullptr);
    EXPECT_EQ(taskOf("301")->award, award);
  }
}

TEST_F(ActivityRecords, ACollectionGrantsOnceWithTheMarkInTheSameSave)
{
  manager()->setActivities({activity(1, kFireworks, kBegin, kEnd)}, kBegin + 1);
  ActivityNewData* task = taskOf("501");
  const int gold = game()->getGold(1);
  int done = 0;
  // A granted call adds 1 and a refused one 100, so done tells both how often the callback ran and
  // with what result. The final value of 1 means one single grant.
  manager()->receiveTaskRewards(task, [&done](bool granted) { done += granted ? 1 : 100; });
  EXPECT_EQ(done, 0) << "an unfinished task gives no call";
  EXPECT_EQ(storedTask("501", "activity_is_receive"), "0");

  ASSERT_TRUE(task->addProgress(2));
  // The confirmation calls back before it returns, as done is checked right after it. A failed
  // ASSERT_TRUE leaves only the lambda, and done would then stay 0.
  manager()->confirmTaskReward(task, 0, [&](bool ok) {
    ASSERT_TRUE(ok);
    manager()->receiveTaskRewards(task, [&done](bool granted) { done += granted ? 1 : 100; });
  });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(game()->getGold(1), gold + 30);
  EXPECT_EQ(storedTask("501", "activity_is_receive"), "1");
  EXPECT_FALSE(task->canReceive());

  manager()->receiveTaskRewards(task, [&done](bool granted) { done += granted ? 1 : 100; });
  // Progress is still accepted and stored after the collection; only the mark keeps the task from
  // being collected again.
  ASSERT_TRUE(task->addProgress(5));
  EXPECT_FALSE(task->canReceive()) << "collected stays collected, whatever the progress";
  manager()->receiveTaskRewards(task, [&done](bool granted) { done += granted ? 1 : 100; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(game()->getGold(1), gold + 30);
}

TEST_F(ActivityRecords, AWriteTheSaveRefusesIsNeverTakenAsDone)
{
  manager()->setActivities({activity(1, kFireworks, kBegin, kEnd)}, kBegin + 1);
  ActivityNewData* task = taskOf("501");
  ASSERT_TRUE(task->addProgress(2));
  const int gold = game()->getGold(1);
  // From here on every write of a task record fails, while the tables that hold the gold still
  // work. A reward granted apart from its mark would therefore show up as extra gold.
  ASSERT_TRUE(DataController::excSqlVec({{"drop table activity_new_table", {}}}));
  const cocos2d::testing::LogAllowance refused("no such table: activity_new_table");

  EXPECT_FALSE(task->addProgress(1));
  // The value in memory has to go back to 2, or it would run ahead of the save.
  EXPECT_EQ(task->taskValue, 2) << "the progress the save refused is not kept";
  bool called = false;
  manager()->receiveTaskRewards(task, [&called](bool) { called = true; });
  // The callback is not called at all on a failed save, not even with false.
  EXPECT_FALSE(called);
  EXPECT_EQ(game()->getGold(1), gold) << "no reward without its mark";
  EXPECT_EQ(task->isReceive, 0);
  EXPECT_TRUE(task->canReceive()) << "still to be collected";
}

using Fireworks = ActivityTest;

TEST_F(Fireworks, EachOutcomeCoversItsStretchOfTheDraw)
{
  // The pairs sit on both sides of the borders. Outcome 0 covers 0 to 120, and each later one the
  // next 120 values, so outcome 1 is 121 to 240 and outcome 7 is 841 to 960.
  const std::pair<int, int> cases[] = {{0, 0}, {120, 0}, {121, 1}, {240, 1}, {241, 2}, {840, 6}, {841, 7}, {960, 7}};
  for (const auto& [r, outcome] : cases) EXPECT_EQ(ActivityManager::fireworkOutcomeOf(r), outcome) << r;
}

TEST_F(Fireworks, TheEightOutcomesAreDrawnAlikeAndCountTheirTasks)
{
  // A fixed seed makes the counts the same in every run, so the tolerance below cannot fail by
  // chance.
  RandomSource::getInstance()->seed(7);
  std::map<int, int> drawn;
  // Ten times the 961 possible values, which gives expected counts of 1210 for outcome 0 and 1200
  // for each of the others.
  constexpr int kDraws = 9610;
  for (int i = 0; i < kDraws; ++i) ++drawn[manager()->drawFirework()];
  ASSERT_EQ(drawn.size(), 8u);
  for (const auto& [outcome, count] : drawn) {
    // 960 + 1 values: outcome 0 holds 121 of them, the others 120 each.
    const double expected = kDraws * (outcome == 0 ? 121.0 : 120.0) / 961.0;
    EXPECT_NEAR(count, expected, expected * 0.1) << outcome;
  }

  // The list comes only after the draws above, so they cannot have counted for any task.
  manager()->setActivities({activity(1, kFireworks, kBegin, kEnd)}, kBegin + 1);
  std::map<int, int> launched;
  for (int i = 0; i < 160; ++i) ++launched[manager()->runFireworks()];
  EXPECT_GT(launched[0], 0);
  EXPECT_GT(launched[3], 0);
  // Task 501 has target 0 and task 502 target 3, so each must have gained exactly as many as its
  // outcome was launched.
  EXPECT_EQ(taskOf("501")->taskValue, launched[0]);
  EXPECT_EQ(taskOf("502")->taskValue, launched[3]);
  EXPECT_EQ(storedTask("502", "activity_task_value"), std::to_string(launched[3]));
}

TEST_F(Fireworks, ALaunchLocksTheScreenForTwoSecondsEvenWithoutTasks)
{
  RandomSource::getInstance()->seed(1);
  // A second generator with the same seed tells the first value the shared one will give, provided
  // the launch takes nothing from it.
  const uint32_t next = RandomSource(1).nextUInt32();
  EXPECT_EQ(manager()->runFireworks(), 0);
  EXPECT_EQ(RandomSource::getInstance()->nextUInt32(), next) << "nothing drawn without tasks";
  EXPECT_TRUE(game()->isLockViewShown());
  // The lock has to end between step 110 and step 130. At 60 steps a second that is between 1.83
  // and 2.17 seconds.
  driver.step(110);
  EXPECT_TRUE(game()->isLockViewShown()) << "still locked before two seconds";
  driver.step(20);
  EXPECT_FALSE(game()->isLockViewShown());
}

}  // namespace
