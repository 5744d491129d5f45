#pragma once

#include "quests/NewTaskData.h"

#include "cocos2d/base/Value.h"

#include "data/DBUtil.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MonsterBase;
class TreasureItem;

// The player's main, branch, daily and weekly tasks: offered from "task.plist", advanced by the
// game's events, re-rolled with a luck counter, reset on UTC day and week boundaries of server
// time, and saved in one row of "table_new_task". Main thread only.
class NewTaskManager {
 public:
  enum TaskType { kMain = 1, kBranch = 2, kDaily = 3, kWeekly = 4 };
  enum EventKind {
    kMonsterKilled = 0,
    kGoldenTouch = 1,
    kFloorReached = 2,
    kStrengthened = 3,
    kEnchanted = 4,
    kSpinnerReward = 5,
    kUnraised = 6,
    kHeroLevel = 7,
    kTreasureOpened = 8,
    kFishCaught = 9,
  };
  static constexpr const char* kTable = "table_new_task";
  static constexpr const char* kConfigFile = "task.plist";
  static constexpr const char* kTownsEvent = "CHANGE_TOWNS_TASK_EVENT";
  static constexpr const char* kLayerRefreshEvent = "NEW_TASK_LAYER_REFRESH";
  static constexpr const char* kLuckRefreshEvent = "NEW_TASK_LAYER_LUCK_REFRESH";
  static constexpr const char* kPanelRefreshEvent = "REFRESH_NEW_TASK_PANEL";
  // The refresh that brings a counter to this value is lucky.
  static constexpr int kLuckyRefresh = 9;
  static constexpr int kLuckyQuality = 3;
  static constexpr long long kNoServerTime = 1400000000;
  static constexpr int kWeekSeconds = 604799;
  static constexpr int kDungeonLocation = 2;

  using Records = std::vector<NewTaskData*>;

  static NewTaskManager* getInstance();
  // Forgets the instance; the next getInstance makes a fresh one (which reads "task.plist" again).
  static void clear();

  // --- Storage ---
  void init();
  // The daily and weekly counts of a "taskAccessLimit" text ("3;5"); a missing piece counts 0.
  static std::pair<int, int> readTaskCounts(const std::string& limit);
  [[nodiscard]] bool createTable();
  [[nodiscard]] bool ensureTable() { return createTable(); }
  [[nodiscard]] bool save();
  // The statements that store the current state: a delete of row 1 and its insert.
  SqlBatch saveBatch() const;
  bool load();
  void dropTable();

  // --- Lists ---
  void sortTasks();
  bool hasTaskToReceive() const;
  const Records& listOf(int type) const;
  Records& mainTaskList() { return _lists[0]; }
  Records& branchTaskList() { return _lists[1]; }
  Records& dailyTaskList() { return _lists[2]; }
  Records& weekTaskList() { return _lists[3]; }
  // Display order: not received, finished, higher quality, smaller id.
  static bool displayBefore(const NewTaskData* a, const NewTaskData* b);

  // --- Progress (events) ---
  void handleTaskEvent(int kind, MonsterBase* monster, TreasureItem* treasure);
  // mode and difficulty: the chosen ones, read once for the event.
  void updateTaskList(int kind, int type, Records list, MonsterBase* monster, TreasureItem* treasure, int mode, int difficulty);
  void updateTaskStates(int type, Records list);
  // What the dungeon's notes panel does on a task change; installed by the dungeon screen's owner.
  static void setPanelRefresher(std::function<void()> refresher);
  // Whether the player is in the dungeon now (events are then saved at the next run save).
  static bool playerInDungeon();

  // --- Offer, refresh, luck and resets ---
  void refreshAllTasks();
  void refreshMainTasks();
  void refreshBranchTasks();
  void refreshDailyTasks();
  void refreshWeekTasks();
  int progressPoint() const;
  cocos2d::ValueVector getAvailableTasks(int type) const;
  static cocos2d::ValueVector drawTasks(int count, cocos2d::ValueVector candidates, bool lucky);
  NewTaskData* refreshTask(const std::string& taskID, int type);

  // --- Rewards and texts ---
  // Grants the finished task's rewards and closes it in the grant's own transaction: a task whose
  // reward was not granted (a full bag given up, a failed save) stays open. callback runs after a
  // granted reward was shown.
  void receiveNewTaskRewards(NewTaskData* task, Records list, std::function<void()> callback);
  std::string getTaskDescription(const NewTaskData* task) const;

  // --- Values ---
  int dailyTaskCount = 0;
  int weekTaskCount = 0;
  bool openedInDungeon = false;
  std::string mainTasks, branchTasks, dailyTasks, weekTasks;
  std::string completedMainTasks, completedBranchTasks;
  std::string dailyTaskResetTime, weekTaskResetTime;
  int dailyTaskLucky = 0;
  int weekTaskLucky = 0;

  const cocos2d::ValueMap& taskConfig() const { return _taskConfig; }
  // Replaces the configuration (tests); the lists are not rebuilt.
  void setTaskConfig(cocos2d::ValueMap config) { _taskConfig = std::move(config); }

  std::unique_ptr<NewTaskData> createTaskData(const cocos2d::ValueMap& entry) const;
  // The text of a list of records: "id;progress;received" entries joined by ",".
  static std::string writeList(const Records& list);
  // The list's stored text (1 main ... 4 weekly); null for another type.
  std::string* textOf(int type);

 private:
  NewTaskManager();
  void rebuildList(int type);
  // Closes the finished, unreceived task taskID of the list (main and branch tasks leave it, daily
  // and weekly ones are marked received) in the stored texts; rewards receives its reward text.
  bool closeTask(const std::string& taskID, int type, const Records& list, std::string& rewards);
  void countTaskRewardAchievements();
  void postEvent(const char* name) const;
  bool refreshTimedList(int type);

  cocos2d::ValueMap _taskConfig;
  Records _lists[4];
  // Records stay valid while a screen may still point at them: a rebuild retires, never frees.
  std::vector<std::unique_ptr<NewTaskData>> _owned;
};
