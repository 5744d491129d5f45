/*
 * Keeps a save table of missions read from a property list, with a small set of them active. When
 * the table is missing, initDatabase loads the file, builds the main table and its copy in one
 * batch, and then calls refreshTasks, which reads the active rows and the two markers, draws
 * random missions of the current block to reach five rows, and copies the result into
 * _taskEntities. An unusable row count leads to rebuild, which drops both tables and runs
 * initDatabase again. The flag _useTempTable picks the table refreshTasks reads, and
 * _tableResetDone limits the rebuild to one.
 */
#include "quests/NotesTaskManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "data/SaveAction.h"
#include "data/TableRange.h"
#include "data/ValueLookup.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// One entry drives everything about a column: its definition, its place in inserts, the file key
// it is imported from and the entity field it fills. The order of the entries is the order of
// columns and bound values.
struct Column {
  const char* name;
  const char* definition;
  // The file's key the import reads; null for the id, which is the entry's key.
  const char* key;
  int NotesTaskEntity::*field;
};

const Column kColumns[] = {
    {"_taskId", " integer default 0", nullptr, &NotesTaskEntity::_taskId},
    {"_taskDes", " integer default 0", "des", &NotesTaskEntity::_taskDes},
    {"_taskBlockId", " integer default 0", "taskId", &NotesTaskEntity::_taskBlockId},
    {"_taskRewardGems", " integer default 0", "rewardGems", &NotesTaskEntity::_taskRewardGems},
    {"_taskRewardCoins", " integer default 0", "rewardCoins", &NotesTaskEntity::_taskRewardCoins},
    {"_taskRewardItems", " integer default 0", "rewardItems", &NotesTaskEntity::_taskRewardItems},
    {"_taskType", " integer default 0", "type", &NotesTaskEntity::_taskType},
    {"_taskAimId", " integer default 0", "aimId", &NotesTaskEntity::_taskAimId},
    {"_taskMAXNUM", " integer default 0", "maxNum", &NotesTaskEntity::_taskMAXNUM},
    {"_taskCountType", " integer default 0", "countType", &NotesTaskEntity::_taskCountType},
    {"_taskTarget", " smallint default 0", "target", &NotesTaskEntity::_taskTarget},
    {"_taskStatus", " int default -1", "status", &NotesTaskEntity::_taskStatus},
    {"_taskDesName", " int default 0", "desName", &NotesTaskEntity::_taskDesName},
};

// Mission ids stay below the marker ids; every other value is a whole number of this range.
const TableRange kMissionId{1, NotesTaskManager::kCurrentBlockMarker - 1, 0};
// The lower bound is -1 because _taskStatus uses it for an inactive mission.
const TableRange kValue{-1, 1'000'000'000, 0};

std::string tempTable() { return DataController::makeTableName(NotesTaskManager::kTable, true); }

std::string columnList()
{
  std::string names;
  for (const Column& column : kColumns) names += std::string(names.empty() ? "" : ", ") + column.name;
  return names;
}

std::vector<SqlRow> rowsOf(const SqlStatement& query) { return DataController::selectExc(query, kSaveDatabaseName); }

int cell(const SqlRow& row, const char* name)
{
  const auto found = row.find(name);
  return found == row.end() ? 0 : std::atoi(found->second.c_str());
}

// The mission's insert into one table, unless the main table holds its id already.
SqlStatement insertMission(const std::string& table, const NotesTaskEntity& mission)
{
  std::string marks;
  std::vector<SqlValue> values;
  for (const Column& column : kColumns) {
    marks += marks.empty() ? "?" : ", ?";
    values.emplace_back(static_cast<long long>(mission.*column.field));
  }
  // This extra value binds the mark of the where clause: thirteen columns take the first thirteen
  // marks, and the id is bound again as the fourteenth.
  values.emplace_back(static_cast<long long>(mission._taskId));
  return {"insert into " + table + " (" + columnList() + ") select " + marks + " where not exists (select 1 from " +
              NotesTaskManager::kTable + " where _taskId = ?)",
          std::move(values)};
}

}  // namespace

NotesTaskManager::NotesTaskManager() : _random(std::random_device{}()) {}

NotesTaskManager* NotesTaskManager::getInstance()
{
  static NotesTaskManager* manager = new NotesTaskManager();
  return manager;
}

// No column is declared unique, so the table itself accepts repeated ids; insertMission's
// condition is what keeps missions single.
std::string NotesTaskManager::createTableSql(const std::string& name)
{
  std::string sql = "create table if not exists " + name + "(";
  bool first = true;
  for (const Column& column : kColumns) {
    sql += std::string(first ? "" : ", ") + column.name + column.definition;
    first = false;
  }
  return sql + ")";
}

std::vector<NotesTaskEntity> NotesTaskManager::loadTaskAttributes(const cocos2d::ValueMap& file)
{
  std::vector<NotesTaskEntity> missions;
  for (const auto& [id, entry] : file) {
    if (!kMissionId.admitsRowKey(id, kAttributeFile)) continue;
    const cocos2d::ValueMap* row = entry.getType() == cocos2d::Value::Type::MAP ? &entry.asValueMap() : nullptr;
    if (!row) {
      cocos2d::log("notes tasks: mission %s of %s is no row; left out", id.c_str(), kAttributeFile);
      continue;
    }
    NotesTaskEntity mission;
    mission._taskId = std::atoi(id.c_str());
    bool whole = true;
    for (const Column& column : kColumns) {
      if (!column.key) continue;
      const cocos2d::Value* value = ValueLookup::find(row, column.key);
      if (!value) {
        cocos2d::log("notes tasks: mission %s of %s has no \"%s\"; left out", id.c_str(), kAttributeFile, column.key);
        whole = false;
        break;
      }
      if (!kValue.admitsCell(*row, column.key, kAttributeFile, id)) {
        whole = false;
        break;
      }
      mission.*column.field = ValueLookup::toInt(*value);
    }
    if (whole) missions.push_back(mission);
  }
  // The map has no order of its own. Sorting fixes the order of insertion and so the rowid order
  // that refreshTasks reads by.
  std::sort(missions.begin(), missions.end(),
            [](const NotesTaskEntity& a, const NotesTaskEntity& b) { return a._taskId < b._taskId; });
  return missions;
}

SqlBatch NotesTaskManager::buildBatch(const std::vector<NotesTaskEntity>& missions)
{
  const std::string temp = tempTable();
  SqlBatch batch{{createTableSql(kTable), {}}, {createTableSql(temp), {}}};
  for (const NotesTaskEntity& mission : missions) {
    // The copy must come first. Each insert looks for the id in the main table, so after the main
    // insert the copy's would find it there and add nothing.
    batch.push_back(insertMission(temp, mission));
    batch.push_back(insertMission(kTable, mission));
  }
  // The markers leave _taskStatus at its default of -1, which is why refreshTasks asks for them by
  // id.
  for (const std::string& table : {temp, std::string(kTable)}) {
    batch.push_back({"insert into " + table + " (_taskId, _taskDes) values (?, ?)",
                     {static_cast<long long>(kCurrentBlockMarker), static_cast<long long>(kFirstBlock)}});
  }
  // The last block is the largest block of the main table, for the copy as well.
  for (const std::string& table : {temp, std::string(kTable)}) {
    // With missions in blocks 1, 2 and 7 the marker stores 7; without missions coalesce stores 0.
    // The statement must follow the mission inserts to see their blocks.
    batch.push_back({"insert into " + table + " (_taskId, _taskDes, _taskTarget) select ?, ?, coalesce(max(_taskBlockId), 0) from " +
                         kTable,
                     {static_cast<long long>(kLastBlockMarker), 0LL}});
  }
  return batch;
}

bool NotesTaskManager::initDatabase()
{
  SaveAction action;
  bool ok = true;
  if (!DataController::tableIsExist(kTable)) {
    const cocos2d::ValueMap file = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kAttributeFile);
    if (file.empty()) cocos2d::log("notes tasks: %s holds no mission", kAttributeFile);
    ok = DataController::excSqlVec(buildBatch(loadTaskAttributes(file)));
  }
  ok = ok && refreshTasks();
  // The commit stands on the left so that it runs even when a step failed; the other way round a
  // false ok would skip it.
  ok = action.commit() && ok;
  if (!ok) cocos2d::log("notes tasks: the notes-task tables were not saved");
  return ok;
}

bool NotesTaskManager::dropTables()
{
  return DataController::excSqlVec({{std::string("drop table if exists ") + kTable + ";", {}},
                                    {"drop table if exists " + tempTable() + ";", {}}});
}

bool NotesTaskManager::copyTableToTemp()
{
  _useTempTable = true;
  if (DataController::getIsCrash()) return true;
  const SqlBatch copy = DataController::makeTransferSql(kTable, false, true);
  return !copy.empty() && DataController::excSqlVec(copy);
}

std::vector<int> NotesTaskManager::pickRandomIndices(int count, int maxIndex, RandomSource& random)
{
  std::vector<int> picked;
  if (count <= 0 || maxIndex < 0) return picked;
  if (count < 2) return {random.getRandomNum(0, maxIndex)};
  std::vector<int> pool(static_cast<size_t>(maxIndex) + 1);
  for (int i = 0; i <= maxIndex; ++i) pool[static_cast<size_t>(i)] = i;
  // Each drawn place is refilled with the last open entry, so no position comes twice. For count 2
  // and maxIndex 3, drawing 1 picks 1 and moves 3 into its place; drawing 1 again, now from 0 to
  // 2, picks 3.
  for (int last = maxIndex; last >= 0 && static_cast<int>(picked.size()) < count; --last) {
    const int j = random.getRandomNum(0, last);
    picked.push_back(pool[static_cast<size_t>(j)]);
    pool[static_cast<size_t>(j)] = pool[static_cast<size_t>(last)];
  }
  return picked;
}

std::string NotesTaskManager::readTable() const { return _useTempTable ? tempTable() : std::string(kTable); }

void NotesTaskManager::initTaskEntities()
{
  NotesTaskEntity blank;
  blank._taskStatus = kInactive;
  // The list is filled with blanks once; later calls leave the rows of the last refresh in place.
  if (_taskEntities.size() < static_cast<size_t>(kEntityCount)) _taskEntities.assign(kEntityCount, blank);
}

void NotesTaskManager::copyIntoEntities(const std::vector<SqlRow>& active)
{
  const size_t count = std::min(active.size(), _taskEntities.size());
  for (size_t i = 0; i < count; ++i) {
    NotesTaskEntity& entity = _taskEntities[i];
    for (const Column& column : kColumns) entity.*column.field = cell(active[i], column.name);
    // Freshly drawn rows were read before their update, so an inactive one still says -1 and is
    // raised to active here. The markers' stored -1 becomes 0 in memory the same way.
    if (entity._taskStatus == kInactive) entity._taskStatus = kActive;
  }
}

bool NotesTaskManager::rebuild()
{
  // Set before anything else, because initDatabase calls refreshTasks, which would otherwise start
  // another rebuild on a bad count and recurse.
  _tableResetDone = true;
  SaveAction action;
  const bool ok = dropTables() && initDatabase();
  return action.commit() && ok;
}

bool NotesTaskManager::refreshTasks()
{
  SaveAction action;
  initTaskEntities();
  const std::string table = readTable();
  std::vector<SqlRow> active = rowsOf({"select * from " + table + " where _taskStatus > ? or _taskId in (?, ?) order by rowid",
                                       {static_cast<long long>(kInactive), static_cast<long long>(kCurrentBlockMarker),
                                        static_cast<long long>(kLastBlockMarker)}});
  const int size = static_cast<int>(active.size());
  bool ok = true;
  // With both markers and one task, size is 3 and two missions are drawn. An empty block gives a
  // maxIndex of -1 and so no draw.
  if (size >= kMarkerRows && size < kEntityCount) {
    // The current block is always the main table's.
    const std::vector<SqlRow> block =
        rowsOf({"select * from " + table + " where _taskBlockId = (select _taskDes from " + kTable +
                    " where _taskId = ?) order by rowid",
                {static_cast<long long>(kCurrentBlockMarker)}});
    SqlBatch activation;
    for (int position : pickRandomIndices(kEntityCount - size, static_cast<int>(block.size()) - 1, _random)) {
      const SqlRow& row = block[static_cast<size_t>(position)];
      active.push_back(row);
      activation.push_back({std::string("update ") + kTable + " set _taskStatus = ? where _taskId = ?",
                            {static_cast<long long>(kActive), static_cast<long long>(cell(row, "_taskId"))}});
    }
    ok = activation.empty() || DataController::excSqlVec(activation);
  } else if (size != kEntityCount && !_tableResetDone) {
    // Too many active tasks, or a marker missing: built again from the file, once a process.
    ok = rebuild();
    // After a successful rebuild the nested refreshTasks has already filled the entities, so
    // returning here keeps the old rows in active from overwriting them.
    return action.commit() && ok;
  }
  // Reaching this line also uses up the rebuild, so later refreshes copy an unexpected row count
  // as it is.
  _tableResetDone = true;
  copyIntoEntities(active);
  return action.commit() && ok;
}
