#pragma once

#include "data/DBUtil.h"

#include "cocos2d/base/Value.h"

#include <functional>
#include <string>

struct ActivityTaskData;

// What an activity task record needs to pay its reward: the grant path with the collected mark in
// its transaction; the callback says whether the reward was granted and saved.
using ActivityGrant = std::function<void(const std::string& award, const SqlBatch& alsoWrite, std::function<void(bool)>)>;

// One task of an activity: what it counts, the progress, the collected mark and the reward. The
// row in "activity_new_table" is rewritten on every change; a failed write leaves the record as it was.
class ActivityNewData {
 public:
  static constexpr const char* kTable = "activity_new_table";

  int activityType = 0;
  int isTargeted = 0;
  std::string taskId;
  int progressDays = 0;
  int taskValue = 0;
  std::string uniqueId;
  int isReceive = 0;
  int taskTarget = 0;
  int targetID = 0;
  int targetNum = 0;
  int awardType = 0;
  std::string award;
  std::string taskDesc;
  int resetType = 0;
  int sortId = 0;
  int taskIndex = 0;
  int taskKind = 0;
  bool needsReset = false;

  // Fills the record from the server task (type 6) or the task configuration, then takes over its
  // stored row, resets it for a new day or stores a fresh one. False when the save refused the row.
  [[nodiscard]] bool initData(const std::string& id, int type, int dayIndex, const std::string& unique, int reset,
                              const ActivityTaskData* serverTask, const cocos2d::ValueMap& taskConfig);
  bool canReceive() const { return isReceive == 0 && taskValue >= targetNum; }
  // Adds to the progress and saves; false (progress unchanged) when the save failed.
  [[nodiscard]] bool addProgress(int amount);
  // Collects a finished task: the mark is saved in the grant's transaction; done(true) once granted.
  // A task with no reward is marked collected and done is not called.
  void getRewardAndView(const ActivityGrant& grant, std::function<void(bool)> done);

  void initFromTaskData(const ActivityTaskData& task);
  void initFromConfig(const cocos2d::ValueMap& taskConfig);
  bool isStoredRecord() const;
  void loadStoredValues();
  void setColumnValue(const std::string& column, const std::string& value);
  [[nodiscard]] bool resetProgress();

  static SqlStatement getCreateTableSql();
  SqlStatement getInsertSql() const;
  SqlStatement getDeleteSql() const;
  SqlBatch getSaveSqls() const;
  static SqlStatement getDropTableSql();
};
