/*
 * Fills one activity task record, keeps it in step with its row in the save database and pays out
 * its reward. initData takes the definition from the server task or the configuration, then looks
 * for a stored row with the same activity id to choose between loading, a daily reset and a fresh
 * insert. Later changes of progress or mark are saved through getSaveSqls, which builds the row
 * from the fields, so a field must hold its new value before the statements are made.
 */
#include "quests/ActivityNewData.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/ValueLookup.h"
#include "ui/LocalString.h"
#include "web/ActivityData.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Repeats the value of kActivityTasks in ActivityManager.h, as kDailyReset repeats
// kActivityDailyReset; a change there has to be made here too.
constexpr int kTaskActivity = 6;
constexpr int kDailyReset = 1;
constexpr int kAwardPerDay = 1;

// A missing key reads as 0. For "targetNum" that means a task which canReceive accepts without any
// progress.
int intOf(const cocos2d::ValueMap& entry, const char* key)
{
  const auto found = entry.find(key);
  return found == entry.end() ? 0 : found->second.asInt();
}

std::string textOf(const cocos2d::ValueMap& entry, const char* key)
{
  const auto found = entry.find(key);
  return found == entry.end() ? std::string() : found->second.asString();
}

}  // namespace

bool ActivityNewData::initData(const std::string& id, int type, int dayIndex, const std::string& unique, int reset,
                               const ActivityTaskData* serverTask, const cocos2d::ValueMap& taskConfig)
{
  taskId = id;
  activityType = type;
  progressDays = dayIndex;
  uniqueId = unique;
  resetType = reset;
  needsReset = false;
  if (type == kTaskActivity) {
    if (serverTask) initFromTaskData(*serverTask);
  } else {
    initFromConfig(taskConfig);
  }
  // Comes before the lookup of the row, since the table may not exist yet, for instance after
  // dropTables.
  SqlBatch statements = {getCreateTableSql()};
  if (!DataController::excSqlVec(statements)) return false;
  if (isStoredRecord()) {
    loadStoredValues();
    // loadStoredValues sets needsReset when the row is from an earlier day; the result is then
    // that of saving the reset.
    return !needsReset || resetProgress();
  }
  statements = {getInsertSql()};
  return DataController::excSqlVec(statements);
}

void ActivityNewData::initFromTaskData(const ActivityTaskData& task)
{
  targetID = task.conditionId;
  targetNum = task.count;
  taskKind = task.taskType;
  award = task.rewards;
  taskIndex = task.index;
  // A condition id of 0 means the task names no target.
  isTargeted = task.conditionId != 0 ? 1 : 0;
}

void ActivityNewData::initFromConfig(const cocos2d::ValueMap& taskConfig)
{
  const auto found = taskConfig.find(taskId);
  if (found == taskConfig.end() || found->second.getType() != cocos2d::Value::Type::MAP) return;
  const cocos2d::ValueMap& entry = found->second.asValueMap();
  taskTarget = intOf(entry, "taskTarget");
  targetID = intOf(entry, "targetID");
  targetNum = intOf(entry, "targetNum");
  awardType = intOf(entry, "awardType");
  sortId = intOf(entry, "sortId");
  taskDesc = LocalString::getLocalString(std::to_string(intOf(entry, "taskDesc")));
  const std::string text = textOf(entry, "award");
  if (awardType != kAwardPerDay) {
    award = text;
    return;
  }
  // One reward list per day of the activity; later days keep the last list.
  const std::vector<std::string> days = ValueLookup::fields(text, '|');
  if (days.empty()) return;
  // For "a|b|c" day 0 or 1 takes a, day 2 takes b and day 5 still takes c. progressDays must be
  // today's index here, so this runs before the stored row is loaded.
  const int day = std::min(std::max(progressDays, 1), static_cast<int>(days.size()));
  award = days[static_cast<size_t>(day - 1)];
}

bool ActivityNewData::isStoredRecord() const
{
  const std::vector<SqlRow> rows = DataController::selectExc(
      {std::string("select * from ") + kTable + " where activity_task_id = ?", {taskId}}, kSaveDatabaseName);
  // Needed because all_of is true for an empty range. A row left by another announcement of the
  // activity has a different unique id and does not count as stored.
  if (rows.empty()) return false;
  return std::all_of(rows.begin(), rows.end(), [this](const SqlRow& row) {
    const auto found = row.find("activity_unique_id");
    return found != row.end() && found->second == uniqueId;
  });
}

void ActivityNewData::loadStoredValues()
{
  const std::vector<SqlRow> rows = DataController::selectExc(
      {std::string("select * from ") + kTable + " where activity_task_id = ?", {taskId}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    for (const auto& [column, value] : row) setColumnValue(column, value);
  }
}

void ActivityNewData::setColumnValue(const std::string& column, const std::string& value)
{
  const int number = std::atoi(value.c_str());
  if (column == "activity_type") {
    activityType = number;
  } else if (column == "activity_task_id") {
    taskId = value;
  } else if (column == "activity_progress_days") {
    // With a daily task stored on day 2 and today being day 3, needsReset is set and progressDays
    // stays 3, so the reset writes today's index. Without a daily reset the stored 2 is taken
    // over. resetType is not a column, so initData must have set it before.
    if (number < progressDays && resetType == kDailyReset) needsReset = true;
    if (!needsReset) progressDays = number;
  } else if (column == "activity_task_value") {
    taskValue = number;
  } else if (column == "activity_unique_id") {
    uniqueId = value;
  } else if (column == "activity_is_receive") {
    isReceive = number;
  }
}

// The fields are cleared first because the save statements read them. If the save fails, both old
// values come back and needsReset stays true.
bool ActivityNewData::resetProgress()
{
  const int value = taskValue;
  const int received = isReceive;
  taskValue = 0;
  isReceive = 0;
  if (!DataController::excSqlVec(getSaveSqls())) {
    taskValue = value;
    isReceive = received;
    return false;
  }
  needsReset = false;
  return true;
}

bool ActivityNewData::addProgress(int amount)
{
  // Progress is not capped at targetNum; canReceive tests for at least that much.
  taskValue += amount;
  if (DataController::excSqlVec(getSaveSqls())) return true;
  taskValue -= amount;
  cocos2d::log("activity: the progress of task %s was not saved", taskId.c_str());
  return false;
}

void ActivityNewData::getRewardAndView(const ActivityGrant& grant, std::function<void(bool)> done)
{
  if (!canReceive()) return;
  // Set only while the statements are built, so that they write the row as collected.
  isReceive = 1;
  const SqlBatch mark = getSaveSqls();
  if (award.empty() || !grant) {
    // Nothing to grant: the mark alone.
    if (!DataController::excSqlVec(mark)) isReceive = 0;
    return;
  }
  // Taken back until the grant reports success, so a refused grant leaves the task collectable.
  isReceive = 0;
  // The callback keeps a pointer to this record, which therefore has to outlive the grant.
  // ActivityManager ensures that by keeping replaced records in _ownedTasks.
  grant(award, mark, [this, done](bool granted) {
    if (!granted) return;
    isReceive = 1;
    if (done) done(true);
  });
}

SqlStatement ActivityNewData::getCreateTableSql()
{
  return {std::string("create table if not exists ") + kTable +
              " (activity_type integer, activity_task_id text default '', activity_progress_days integer,"
              " activity_task_value integer, activity_unique_id text default '', activity_is_receive integer)",
          {}};
}

// The values are bound by position, so their order must match the column list.
SqlStatement ActivityNewData::getInsertSql() const
{
  return {std::string("insert into ") + kTable +
              " (activity_type, activity_task_id, activity_progress_days, activity_task_value, activity_unique_id,"
              " activity_is_receive) values (?, ?, ?, ?, ?, ?)",
          {static_cast<long long>(activityType), taskId, static_cast<long long>(progressDays),
           static_cast<long long>(taskValue), uniqueId, static_cast<long long>(isReceive)}};
}

SqlStatement ActivityNewData::getDeleteSql() const
{
  return {std::string("delete from ") + kTable + " where activity_task_id = ?", {taskId}};
}

// The delete has to come first; the other way round it would remove the row just inserted. It
// matches the task id alone, so rows with an older unique id go too.
SqlBatch ActivityNewData::getSaveSqls() const { return {getDeleteSql(), getInsertSql()}; }

SqlStatement ActivityNewData::getDropTableSql() { return {std::string("drop table if exists ") + kTable, {}}; }
