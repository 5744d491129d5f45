// Task records, their storage, the offer with its draws, luck and resets, progress rules and the
// claim that closes a task only with its granted reward.
#include "TaskTestSupport.h"

#include "actors/MonsterBase.h"
#include "dungeon/views/TreasureItem.h"
#include "quests/AchievementManager.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

using namespace tasktest;

namespace {

using Tasks = TaskTest;

// A list is stored as text, one id;progress;received entry per task, separated by commas. The
// refresh methods turn that text into records, so the text has to be loaded before any record can
// be checked.
TEST_F(Tasks, TextsReadIntoRecordsAndTheRowSurvivesASaveAndALoad)
{
  // Loading succeeds with nothing stored yet and does not write a row by itself.
  ASSERT_TRUE(tasks()->load());
  EXPECT_EQ(stored("mainTasks"), "<no row>") << "a row only after the first save";
  tasks()->mainTasks = "1010;2;0";
  tasks()->dailyTasks = "2001;0;0,2002;3;1";
  tasks()->completedBranchTasks = "3001;3002";
  tasks()->dailyTaskLucky = 5;
  ASSERT_TRUE(tasks()->save());
  // The manager is cleared before the load, so the values checked below can come only from the
  // stored row. The task config is handed over again before the records are built from it.
  NewTaskManager::clear();
  tasks()->setTaskConfig(fixtureTasks());
  ASSERT_TRUE(tasks()->load());
  EXPECT_EQ(tasks()->completedBranchTasks, "3001;3002");
  EXPECT_EQ(tasks()->dailyTaskLucky, 5);
  // Without a server time the daily list is not rebuilt: set one on the day of its reset.
  DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
  // The reset time is one hour before the server time and on the same UTC day, so the daily
  // refresh keeps the loaded list instead of drawing a new one.
  tasks()->dailyTaskResetTime = std::to_string(utc(2026, 12, 22, 9, 0, 0));
  tasks()->refreshMainTasks();
  tasks()->refreshDailyTasks();
  ASSERT_EQ(tasks()->mainTaskList().size(), 1u);
  EXPECT_EQ(tasks()->mainTaskList()[0]->progress, 2);
  EXPECT_FALSE(tasks()->mainTaskList()[0]->received);
  ASSERT_EQ(tasks()->dailyTaskList().size(), 2u);
  EXPECT_FALSE(find(3, "2001")->received);
  EXPECT_TRUE(find(3, "2002")->received);
  EXPECT_EQ(find(3, "2002")->progress, 3);
  // The entry 2002;3;1 carries only progress 3 and the received flag; the quantity comes from the
  // task config.
  EXPECT_EQ(find(3, "2002")->quantity, 3);
  EXPECT_TRUE(tasks()->hasTaskToReceive() == false) << "the only finished task is received";
  // The check goes by the records: raising the record's progress to its quantity is enough, though
  // the text still says 2001;0;0.
  find(3, "2001")->progress = 3;
  EXPECT_TRUE(tasks()->hasTaskToReceive());
}

TEST_F(Tasks, TheAccessLimitGivesTheDailyAndWeeklyCountsAndAMainEntryIsNeverReceived)
{
  const struct {
    const char* limit;
    // Empty parts are skipped rather than read as zero, so ";;6;1" gives 6 daily and 1 weekly. A
    // missing second number leaves the weekly count at 0.
    std::pair<int, int> counts;
  } cases[] = {{"3;5", {3, 5}}, {"0;2", {0, 2}}, {"4", {4, 0}}, {"", {0, 0}}, {";;6;1", {6, 1}}};
  for (const auto& c : cases) EXPECT_EQ(NewTaskManager::readTaskCounts(c.limit), c.counts) << c.limit;

  // A main entry rewritten with a received flag still reads as not received; a daily one does.
  DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
  tasks()->dailyTaskResetTime = std::to_string(utc(2026, 12, 22, 9, 0, 0));
  tasks()->mainTasks = "1010;4;1";
  tasks()->dailyTasks = "2001;1;1";
  tasks()->refreshMainTasks();
  tasks()->refreshDailyTasks();
  ASSERT_EQ(tasks()->mainTaskList().size(), 1u);
  EXPECT_EQ(tasks()->mainTaskList()[0]->progress, 4);
  EXPECT_FALSE(tasks()->mainTaskList()[0]->received);
  ASSERT_NE(find(3, "2001"), nullptr);
  EXPECT_TRUE(find(3, "2001")->received);
}

TEST_F(Tasks, TheDisplayOrderPutsOpenFinishedThenQualityThenTheSmallerId)
{
  // The quantity is fixed at 3, so progress 3 makes a finished record and progress 0 an open one.
  const auto record = [](bool received, int progress, int quality, const std::string& id) {
    NewTaskData task;
    task.received = received;
    task.progress = progress;
    task.quantity = 3;
    task.quality = quality;
    task.taskID = id;
    return task;
  };
  const NewTaskData finishedLow = record(false, 3, 1, "20");
  const NewTaskData openHigh = record(false, 0, 4, "5");
  const NewTaskData received = record(true, 3, 4, "1");
  const NewTaskData nine = record(false, 0, 2, "9");
  const NewTaskData ten = record(false, 0, 2, "10");
  // The state outweighs the quality: a finished task of quality 1 goes before an open one of
  // quality 4, and a received task goes last even with quality 4 and the smallest id.
  EXPECT_TRUE(NewTaskManager::displayBefore(&finishedLow, &openHigh));
  EXPECT_FALSE(NewTaskManager::displayBefore(&openHigh, &finishedLow));
  EXPECT_TRUE(NewTaskManager::displayBefore(&openHigh, &received));
  EXPECT_TRUE(NewTaskManager::displayBefore(&openHigh, &nine));
  // Compared as text, "10" would come before "9".
  EXPECT_TRUE(NewTaskManager::displayBefore(&nine, &ten)) << "ids compare as integers";
}

TEST_F(Tasks, TheMainLineOffersTheSmallestIdAndBranchesWaitForTheirPredecessor)
{
  tasks()->refreshAllTasks();
  EXPECT_EQ(tasks()->mainTasks, "1002;0;0");
  EXPECT_EQ(tasks()->branchTasks, "3001;0;0") << "3002 waits for 3001";
  tasks()->completedMainTasks = "1002";
  tasks()->completedBranchTasks = "3001";
  // A task already listed survives a refresh, so both texts are emptied to make the manager offer
  // again from what is now completed.
  tasks()->mainTasks.clear();
  tasks()->branchTasks.clear();
  tasks()->refreshAllTasks();
  EXPECT_EQ(tasks()->mainTasks, "1010;0;0");
  EXPECT_EQ(tasks()->branchTasks, "3002;0;0");
  EXPECT_EQ(stored("mainTasks"), "1010;0;0") << "the refresh saves";
}

TEST_F(Tasks, AWindowClosesTheOfferButKeepsATaskAlreadyListed)
{
  // Difficulty 1 floor 50 is point 50, the end of 1002's window; difficulty 2 floor 1 is 101.
  game()->setMaxFloor(1, 50, 1);
  // The point counts 100 for each difficulty below the current one plus the floor: difficulty 1
  // floor 50 gives 50, difficulty 2 floor 1 gives 101.
  EXPECT_EQ(tasks()->progressPoint(), 50);
  const auto ids = [] {
    std::string joined;
    for (const cocos2d::Value& entry : tasks()->getAvailableTasks(1)) joined += entry.asValueMap().at("taskID").asString() + " ";
    return joined;
  };
  // The end of a window is inclusive: at point 50 task 1002 is still offered.
  EXPECT_EQ(ids(), "1002 1010 ");
  tasks()->refreshMainTasks();
  game()->setUnlockDifficulty(1, 2);
  EXPECT_EQ(tasks()->progressPoint(), 101);
  EXPECT_EQ(ids(), "1010 ");
  // The window is applied when tasks are offered, not to the list: 1002 has just left the
  // available tasks, yet this refresh keeps it because it was listed at point 50.
  tasks()->refreshMainTasks();
  EXPECT_EQ(tasks()->mainTaskList().at(0)->taskID, "1002");
}

TEST_F(Tasks, DrawsFollowTheRatesAndNeverTakeARateOfZero)
{
  // The outcome must hold whatever the random numbers are, so the same draw is repeated with 40
  // seeds.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    RandomSource::getInstance()->seed(seed);
    // Five tasks are asked for and two come back. A draw stops when the candidates with a rate
    // above zero run out; it neither repeats a task nor falls back on 2002.
    const cocos2d::ValueVector drawn = NewTaskManager::drawTasks(5, tasks()->getAvailableTasks(3), false);
    ASSERT_EQ(drawn.size(), 2u) << seed;
    for (const cocos2d::Value& entry : drawn) EXPECT_NE(entry.asValueMap().at("taskID").asString(), "2002") << seed;
  }
  // Luck narrows the candidates further, so three are asked for and only 2003 is drawn.
  const cocos2d::ValueVector lucky = NewTaskManager::drawTasks(3, tasks()->getAvailableTasks(3), true);
  ASSERT_EQ(lucky.size(), 1u);
  EXPECT_EQ(lucky[0].asValueMap().at("taskID").asString(), "2003");
}

TEST_F(Tasks, EveryNinthRefreshIsLuckyAndAResetLeavesTheCountersAlone)
{
  DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
  // This first refresh draws the weekly list and ties it to the current week. The texts written
  // below are then worked on by refreshTask directly.
  tasks()->refreshWeekTasks();
  ASSERT_EQ(tasks()->weekTaskList().size(), 1u);
  struct Case {
    int counter;
    int after;
    bool lucky;
  };
  // Weekly 4001 (quality 1) and 4002 (quality 3): a lucky refresh of 4002 finds no quality 3
  // candidate and drops the task; of 4001 it draws 4002.
  for (const Case c : {Case{7, 8, false}, Case{8, 0, true}}) {
    SCOPED_TRACE(c.counter);
    tasks()->weekTasks = "4001;2;0";
    tasks()->weekTaskLucky = c.counter;
    NewTaskData* drawn = tasks()->refreshTask("4001", 4);
    EXPECT_EQ(tasks()->weekTaskLucky, c.after);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->taskID, "4002");
    // The replacement starts from zero and does not inherit the progress 2 of the task it
    // replaces.
    EXPECT_EQ(drawn->progress, 0);
    EXPECT_EQ(stored("weekTaskLucky"), std::to_string(c.after));
  }
  tasks()->weekTasks = "4002;1;0,4001;0;0";
  tasks()->weekTaskLucky = 8;
  // A null result means no replacement was drawn. The lucky turn is used up all the same, and the
  // other listed task stays as it was.
  EXPECT_EQ(tasks()->refreshTask("4002", 4), nullptr);
  EXPECT_EQ(tasks()->weekTasks, "4001;0;0") << "no quality 3 candidate is left: the task goes";
  EXPECT_EQ(tasks()->weekTaskLucky, 0);
  tasks()->weekTasks = "4001;1;0";
  EXPECT_EQ(tasks()->refreshTask("9999", 4), nullptr);
  EXPECT_EQ(tasks()->weekTasks, "4001;1;0");
  EXPECT_EQ(tasks()->weekTaskLucky, 1) << "a refresh of a task not listed still counts";
  // The last task of a list that is dropped leaves it empty, and an empty list is drawn again.
  tasks()->weekTasks = "4002;1;0";
  tasks()->weekTaskLucky = 8;
  EXPECT_EQ(tasks()->refreshTask("4002", 4), nullptr);
  // Progress 0 shows a newly drawn entry, since the dropped one stood at 1. The call above still
  // returned null, so null does not mean that the list is empty.
  EXPECT_EQ(tasks()->weekTasks, "4002;0;0");
  // A value other than 0 is needed here, or a reset that cleared the counter would go unnoticed.
  tasks()->weekTaskLucky = 1;
  // The next week's reset keeps the counter.
  DataController::setNetWorkTime(utc(2027, 1, 3, 0, 0, 0));
  tasks()->refreshWeekTasks();
  EXPECT_EQ(tasks()->weekTaskLucky, 1);
}

TEST_F(Tasks, DailyAndWeeklyListsResetOnTheUtcDayAndWeekOfServerTime)
{
  // Stored on Tuesday 22 December 2026, 10:00 UTC; the week began on Sunday the 20th.
  const long long tuesday = utc(2026, 12, 22, 10, 0, 0);
  struct Case {
    bool daily;
    long long now;
    bool reset;
  };
  // The daily list changes at midnight UTC. The weekly one already changes at 23:59:59 on
  // Saturday, one second before Sunday begins, while 23:59:58 still belongs to the old week. The
  // last case crosses the end of the year, where month and day are both smaller than the stored
  // ones.
  const Case cases[] = {{true, utc(2026, 12, 22, 23, 59, 59), false}, {true, utc(2026, 12, 23, 0, 0, 0), true},
                        {false, utc(2026, 12, 26, 23, 59, 58), false}, {false, utc(2026, 12, 26, 23, 59, 59), true},
                        {true, utc(2027, 1, 1, 0, 0, 0), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.daily ? "daily " : "weekly ") << c.now);
    // References to the text and its reset time let one body run both kinds of list.
    std::string& list = c.daily ? tasks()->dailyTasks : tasks()->weekTasks;
    std::string& resetTime = c.daily ? tasks()->dailyTaskResetTime : tasks()->weekTaskResetTime;
    list = c.daily ? "2001;2;1" : "4001;2;1";
    resetTime = std::to_string(tuesday);
    DataController::setNetWorkTime(c.now);
    // The panel event is posted only when the list is drawn anew; a refresh that merely rebuilds
    // the records stays silent.
    const int posted = countEvents(NewTaskManager::kPanelRefreshEvent, [&] {
      if (c.daily) tasks()->refreshDailyTasks(); else tasks()->refreshWeekTasks();
    });
    EXPECT_EQ(posted, c.reset ? 1 : 0);
    // A reset stores the server time itself, not the start of the day or week.
    EXPECT_EQ(resetTime, std::to_string(c.reset ? c.now : tuesday));
    const std::vector<NewTaskData*>& records = tasks()->listOf(c.daily ? 3 : 4);
    // The kept list has the single entry written above. A reset draws as many as the fixture
    // allows, two daily tasks or one weekly.
    EXPECT_EQ(records.size(), c.reset ? (c.daily ? 2u : 1u) : 1u);
    // The written entry is received and a drawn one is not, so the flag tells the old list from
    // the new even where both have one entry.
    for (NewTaskData* task : records) EXPECT_EQ(task->received, !c.reset);
  }
}

TEST_F(Tasks, WithoutAServerTimeNothingIsDrawnOrReset)
{
  tasks()->dailyTasks = "2001;1;0";
  // With no server time the age of the list cannot be judged, so the daily text is kept and saved
  // as it stands, no records are built from it, and the empty weekly list stays empty.
  tasks()->refreshAllTasks();
  EXPECT_TRUE(tasks()->dailyTaskList().empty()) << "not rebuilt";
  EXPECT_EQ(tasks()->dailyTasks, "2001;1;0");
  EXPECT_EQ(stored("dailyTasks"), "2001;1;0");
  EXPECT_TRUE(tasks()->weekTasks.empty());
}

TEST_F(Tasks, DescriptionsFillTheFormatByTarget)
{
  const auto format = [](int id) { return LocalString::getLocalString(std::to_string(id)); };
  NewTaskData floors;
  floors.quality = 2;
  floors.taskTarget = 4;
  floors.quantity = 6;
  floors.des = "5214104";
  // The quality picks the text put in front, 521244 for 2 and 521245 for 3, and the mode picks its
  // own: 521219 for mode 0, 521220 for 1 and 521247 for 101.
  EXPECT_EQ(tasks()->getTaskDescription(&floors), SafeFormat::fill(format(521244) + format(5214104), {"6", format(521219)}));
  NewTaskData kills = floors;
  kills.taskTarget = 1;
  kills.des = "5214101";
  kills.targetID = "5";
  EXPECT_EQ(tasks()->getTaskDescription(&kills), format(521244) + format(5214101)) << "an unknown class leaves the format";
  kills.targetID = "2";
  kills.taskMode = 101;
  EXPECT_EQ(tasks()->getTaskDescription(&kills), SafeFormat::fill(format(521244) + format(5214101), {"6", format(521247), format(521223)}));
  // The other targets: each fills its own values in its own order (quality 3 here).
  struct Case {
    int target;
    int mode;
    const char* targetID;
    const char* des;
    std::vector<std::string> values;
  };
  const std::string monster1001 = LocalString::getLocalString("600001");
  ASSERT_FALSE(monster1001.empty());
  // The order of the values belongs to the target: target 5 puts the mode before the count, target
  // 2 the count before the mode. Target 2 names its monster only in mode 1 here, and an unknown
  // class of target 12 becomes an empty value. Target 14 fills nothing.
  const Case cases[] = {
      {2, 1, "1001", "5214102", {"7", format(521220), monster1001}},
      {2, 0, "1001", "5214102", {"7", format(521219), ""}},
      {2, 101, "1001", "5214102", {"7", format(521247), ""}},
      {5, 1, "0", "5214105", {format(521220), "7"}},
      {7, 0, "12", "5214101", {"7", "12"}},
      {12, 0, "3", "5214112", {format(521219), "7", format(521228)}},
      {12, 0, "9", "5214112", {format(521219), "7", ""}},
      {11, 0, "0", "5214111", {"7"}},
      {14, 0, "0", "5214104", {}},
  };
  for (const Case& c : cases) {
    NewTaskData task;
    task.quality = 3;
    task.taskTarget = c.target;
    task.taskMode = c.mode;
    task.targetID = c.targetID;
    task.quantity = 7;
    task.des = c.des;
    const std::string shown = format(521245) + format(std::atoi(c.des));
    EXPECT_EQ(tasks()->getTaskDescription(&task), c.values.empty() ? shown : SafeFormat::fill(shown, c.values))
        << "target " << c.target << " mode " << c.mode << " id " << c.targetID;
  }
}

// Kills count by the mode rule and the monster's class; mode 2 counts nothing but still tells the town.
TEST_F(Tasks, KillsCountByModeAndClassAndModeTwoCountsNothing)
{
  MonsterBase* monster = MonsterBase::create();
  ASSERT_NE(monster, nullptr);
  // A created object is autoreleased; the extra reference keeps one monster alive through all the
  // cases and is given back at the end.
  monster->retain();
  struct Case {
    int mode, difficulty, taskMode, targetClass, grade;
    bool boss;
    int counted;
  };
  // Task mode 0 counts in modes 1 and 3 but not in 2 or 4. Task modes 1 and 2 ask for that
  // difficulty of mode 1, and 101 counts difficulty 1 of mode 3. A boss of grade 1 counts for
  // classes 2 and 3 but not 1; a plain monster of grade 0 counts for class 1 but not 4.
  const Case cases[] = {{1, 1, 0, 0, 0, false, 1}, {3, 1, 0, 0, 0, false, 1}, {4, 1, 0, 0, 0, false, 0},
                        {1, 2, 1, 0, 0, false, 0}, {1, 2, 2, 0, 0, false, 1}, {3, 1, 101, 0, 0, false, 1},
                        {1, 1, 0, 1, 1, true, 0},  {1, 1, 0, 2, 1, true, 1},  {1, 1, 0, 3, 1, true, 1},
                        {1, 1, 0, 1, 0, false, 1}, {1, 1, 0, 4, 0, false, 0}, {2, 1, 0, 0, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " taskMode " << c.taskMode << " class " << c.targetClass);
    cocos2d::ValueMap config = fixtureTasks();
    // Task 2001 is replaced for each case with that case's mode and class. A quantity of 9 keeps
    // it unfinished after one kill.
    config["2001"] = task(3, 1, 1, 9, "93001,1", "1,1;4,100", 10, "0", c.taskMode, std::to_string(c.targetClass));
    tasks()->setTaskConfig(config);
    DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
    tasks()->dailyTaskResetTime = std::to_string(utc(2026, 12, 22, 9, 0, 0));
    tasks()->dailyTasks = "2001;0;0";
    tasks()->refreshDailyTasks();
    game()->setChooseVornMode(c.mode);
    game()->setChooseDifficulty(c.mode, c.difficulty);
    monster->grade = c.grade;
    monster->setBoss(c.boss);
    // Event 0 is the kill. The town event is posted exactly once even in the cases where the kill
    // adds no progress.
    EXPECT_EQ(countEvents(NewTaskManager::kTownsEvent, [&] { tasks()->handleTaskEvent(0, monster, nullptr); }), 1);
    EXPECT_EQ(find(3, "2001")->progress, c.counted);
    EXPECT_EQ(stored("dailyTasks"), "2001;" + std::to_string(c.counted) + ";0") << "saved at once outside the dungeon";
  }
  game()->setChooseVornMode(1);
  monster->release();
}

TEST_F(Tasks, TreasureClassesAndTheDeepestFloorFollowTheirTargetsRules)
{
  // Classes: 0 any of 2001-2007, 1 {2003}, 2 {2004, 2005}, 3 {2007}, 4 {2002}, 5 {2001}, 6 {2006}.
  cocos2d::ValueMap config = fixtureTasks();
  for (int cls = 0; cls <= 7; ++cls) {
    config[std::to_string(2100 + cls)] = task(3, 1, 12, 99, "93001,1", "1,1;4,100", 10, "0", 0, std::to_string(cls));
  }
  // Task mode 2 ties this deepest floor task to difficulty 2 of mode 1, which the steps further
  // down rely on.
  config["2200"] = task(3, 1, 5, 999, "93001,1", "1,1;4,100", 10, "0", 2);
  tasks()->setTaskConfig(config);
  DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
  tasks()->dailyTaskResetTime = std::to_string(utc(2026, 12, 22, 9, 0, 0));
  std::string text;
  for (int cls = 0; cls <= 7; ++cls) text += (text.empty() ? "" : ",") + std::to_string(2100 + cls) + ";0;0";
  tasks()->dailyTasks = text + ",2200;0;0";
  tasks()->refreshDailyTasks();
  ASSERT_EQ(tasks()->dailyTaskList().size(), 9u);
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);

  TreasureItem* treasure = TreasureItem::create();
  ASSERT_NE(treasure, nullptr);
  treasure->retain();
  const std::vector<std::pair<int, int>> classOf = {{2001, 5}, {2002, 4}, {2003, 1}, {2004, 2},
                                                    {2005, 2}, {2006, 6}, {2007, 3}};
  for (const auto& [objectId, cls] : classOf) {
    SCOPED_TRACE(objectId);
    std::vector<int> before;
    // Progress is compared as a gain because it adds up over the loop: class 0 rises with each of
    // the seven objects and class 2 with two of them.
    for (int c = 0; c <= 7; ++c) before.push_back(find(3, std::to_string(2100 + c))->progress);
    treasure->setObjectId(objectId);
    tasks()->handleTaskEvent(NewTaskManager::kTreasureOpened, nullptr, treasure);
    for (int c = 0; c <= 7; ++c) {
      const int gained = c == 0 || c == cls ? 1 : 0;
      EXPECT_EQ(find(3, std::to_string(2100 + c))->progress, before[c] + gained) << "class " << c;
    }
  }
  treasure->release();
  EXPECT_EQ(find(3, "2107")->progress, 0) << "class 7 never counts";

  // Deepest floor, bound to difficulty 2 of mode 1: the larger floor stays, floor 101 is ignored.
  struct Step {
    int mode, difficulty, floor, progress;
  };
  // Progress is set to the floor, not added to: it goes from 40 to 100, not to 140. A smaller
  // floor, floor 101, another difficulty and another mode each leave it at 40, and floor 100 is
  // the last one accepted.
  const Step steps[] = {{1, 2, 40, 40}, {1, 2, 30, 40}, {1, 2, 101, 40}, {1, 1, 60, 40}, {3, 1, 70, 40}, {1, 2, 100, 100}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "mode " << step.mode << " difficulty " << step.difficulty << " floor " << step.floor);
    game()->setChooseVornMode(step.mode);
    game()->setChooseDifficulty(step.mode, step.difficulty);
    game()->setCurrentFloor(step.floor);
    tasks()->handleTaskEvent(NewTaskManager::kFloorReached, nullptr, nullptr);
    EXPECT_EQ(find(3, "2200")->progress, step.progress);
  }
  game()->setChooseVornMode(1);
}

TEST_F(Tasks, ClaimingClosesTheTaskWithItsGrantedRewardAndOffersTheNext)
{
  tasks()->refreshAllTasks();
  // An id is already completed, so the claim has to append to the text with a semicolon instead of
  // replacing it.
  tasks()->completedMainTasks = "1001";
  // Only the record is advanced; the text still holds progress 0. The claim therefore decides by
  // the record.
  find(1, "1002")->progress = 2;
  const int goldBefore = game()->getGold(1);
  int called = 0;
  tasks()->receiveNewTaskRewards(find(1, "1002"), tasks()->mainTaskList(), [&called] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_EQ(game()->getGold(1), goldBefore + 40);
  EXPECT_EQ(tasks()->completedMainTasks, "1001;1002");
  // A claimed main task leaves the list and the next id is offered in the same call, unlike a
  // daily task, which stays and is marked received.
  EXPECT_EQ(tasks()->mainTasks, "1010;0;0");
  EXPECT_EQ(stored("completedMainTasks"), "1001;1002");
  // A daily task stays listed, received.
  DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
  tasks()->dailyTaskResetTime = std::to_string(utc(2026, 12, 22, 9, 0, 0));
  tasks()->dailyTasks = "2002;5;0,2003;3;0";
  tasks()->refreshDailyTasks();
  // A claim without a callback is allowed.
  tasks()->receiveNewTaskRewards(find(3, "2003"), tasks()->dailyTaskList(), nullptr);
  EXPECT_EQ(tasks()->dailyTasks, "2002;5;0,2003;3;1");
  EXPECT_EQ(stored("dailyTasks"), "2002;5;0,2003;3;1");
  // Unfinished or received: nothing is granted, nothing closes.
  const int gemsBefore = game()->getDiamond(kSaveDatabaseName);
  tasks()->receiveNewTaskRewards(find(3, "2003"), tasks()->dailyTaskList(), [&called] { ++called; });
  find(3, "2002")->progress = 1;
  // The record is lowered to 1 while the text says 5. The refused claim does not write the records
  // back, so the text keeps 5 and the callback count stays at 1.
  tasks()->receiveNewTaskRewards(find(3, "2002"), tasks()->dailyTaskList(), [&called] { ++called; });
  EXPECT_EQ(called, 1);
  EXPECT_EQ(game()->getDiamond(kSaveDatabaseName), gemsBefore);
  EXPECT_EQ(tasks()->dailyTasks, "2002;5;0,2003;3;1") << "the text keeps its stored progress";
}

TEST_F(Tasks, EveryClaimButARefusedOneCountsTowardTheTaskRewardAchievements)
{
  game()->setChooseVornMode(1);
  AchievementManager::destroyInstance();
  AchievementManager* achievements = AchievementManager::getInstance();
  // The tables are dropped and made again so that the count starts at 0 whatever ran before.
  achievements->dropTables();
  ASSERT_TRUE(achievements->initDatabase());
  achievements->setUseTempTable(false);
  achievements->setReadFromDatabase(true);
  achievements->reloadData(false);
  const auto count = [achievements] {
    const AchieveEntity* entity = achievements->findAchievement(215001);
    // A missing achievement gives -1, which cannot be mistaken for a count of 0.
    return entity ? entity->curValue : -1;
  };
  ASSERT_EQ(count(), 0);
  DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
  tasks()->dailyTaskResetTime = std::to_string(utc(2026, 12, 22, 9, 0, 0));
  tasks()->dailyTasks = "2001;3;0,2002;1;0";
  tasks()->refreshAllTasks();
  tasks()->receiveNewTaskRewards(find(3, "2001"), tasks()->dailyTaskList(), nullptr);
  EXPECT_EQ(count(), 1) << "a granted claim";
  tasks()->receiveNewTaskRewards(find(3, "2002"), tasks()->dailyTaskList(), nullptr);
  EXPECT_EQ(count(), 2) << "an unfinished claim grants nothing but still counts";
  EXPECT_EQ(tasks()->dailyTasks, "2001;3;1,2002;1;0");
  EXPECT_EQ(stored("dailyTasks"), "2001;3;1,2002;1;0");
  // The flag set by the first claim makes this one refused, and a refused claim returns before
  // anything is counted.
  tasks()->receiveNewTaskRewards(find(3, "2001"), tasks()->dailyTaskList(), nullptr);
  EXPECT_EQ(count(), 2) << "a claim of a received task is refused";
  AchievementManager::destroyInstance();
}

TEST_F(Tasks, AClaimWithAFullBagStaysOpenUntilTheRewardIsGranted)
{
  while (!goodsModel()->isBagFull()) ASSERT_NE(add(bagtest::kHelmet), nullptr);
  DataController::setNetWorkTime(utc(2026, 12, 22, 10, 0, 0));
  tasks()->dailyTaskResetTime = std::to_string(utc(2026, 12, 22, 9, 0, 0));
  tasks()->dailyTasks = "2001;3;0";
  tasks()->refreshAllTasks();
  const int goldBefore = game()->getGold(1);
  int called = 0;
  // The bag has no room, so the claim puts the reward on hold and returns: the callback, the gold
  // and the received flag all wait for the grant.
  tasks()->receiveNewTaskRewards(find(3, "2001"), tasks()->dailyTaskList(), [&called] { ++called; });
  driver.step();
  EXPECT_NE(driver.findNode("RewardBagFullDialog"), nullptr) << "the bag is offered";
  EXPECT_EQ(called, 0);
  EXPECT_EQ(game()->getGold(1), goldBefore);
  EXPECT_EQ(tasks()->dailyTasks, "2001;3;0");
  EXPECT_EQ(stored("dailyTasks"), "2001;3;0") << "not closed before the grant";
  EXPECT_TRUE(tasks()->hasTaskToReceive());
  // Room made in the bag: the waiting reward is granted and the task closed with it.
  for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) ASSERT_TRUE(goodsModel()->removeGoods(goods));
  // Closing the bag is what tries the waiting reward again; no second claim is made. The callback,
  // the 5 gold and the stored received flag then arrive together.
  MultifunctionControlManager::getInstance()->onBagRootLayerClosed();
  EXPECT_EQ(called, 1);
  EXPECT_EQ(game()->getGold(1), goldBefore + 5);
  EXPECT_EQ(stored("dailyTasks"), "2001;3;1");
  EXPECT_FALSE(tasks()->hasTaskToReceive());
}

}  // namespace
