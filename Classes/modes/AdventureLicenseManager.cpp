/*
 * Season pass state lives in the manager's members and in one saved row, with levels and tasks
 * coming from config tables. Claims and task progress are kept as joined texts, and the record
 * lists read by the screen are derived from them: initData builds the level records, then
 * loadLicenseState marks the claimed ones and rebuilds the tasks. A change therefore edits the
 * texts and calls loadLicenseState again, which replaces every task record. Level rewards pass
 * through grantLevels, which hands the claim writes to the grant and updates memory only once it
 * succeeded. The season check ends with the daily task check, and both do nothing while the time
 * is unknown, unless forced.
 */
#include "modes/AdventureLicenseManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/TableRange.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

constexpr const char* kLevelTable = "battlePass.plist";
constexpr const char* kTaskTable = "battlePassTask.plist";
constexpr const char* kDurationKey = "battlePassDuration";
constexpr TableRange kLevelRange{1, AdventureLicenseManager::kMaxLevel, 1};
constexpr TableRange kExpRange{0, 10000000, 0};
constexpr TableRange kTaskNumRange{1, 10000000, 1};
constexpr TableRange kTaskKindRange{0, 5, 0};
constexpr TableRange kDurationRange{1, 365, 30};

AdventureLicenseManager* instance = nullptr;

// Kept outside the manager, so hooks can be installed before the first getInstance and survive
// forgetInstance.
AdventureLicenseManager::Hooks& hooks()
{
  static AdventureLicenseManager::Hooks installed;
  return installed;
}

// A hook that was not installed is skipped, so callers need no check of their own.
void run(const std::function<void()>& hook)
{
  if (hook) hook();
}

int toInt(const std::string& text) { return std::atoi(text.c_str()); }

// A missing file gives an empty table, which leads to an empty track or task list instead of a
// failure.
cocos2d::ValueMap readTable(const char* file)
{
  auto* files = cocos2d::FileUtils::getInstance();
  return files->isFileExist(file) ? files->getValueMapFromFile(file) : cocos2d::ValueMap();
}

// The fallback stands in only for an absent key; a value that is present is converted as it is.
int intOf(const cocos2d::ValueMap& row, const char* key, int fallback)
{
  const auto found = row.find(key);
  return found == row.end() ? fallback : found->second.asInt();
}

std::string textOf(const cocos2d::ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? std::string() : found->second.asString();
}

// Keys of a table in numeric order, so that lists and new task texts do not depend on hashing.
std::vector<std::string> numericKeys(const cocos2d::ValueMap& table)
{
  std::vector<std::string> keys;
  for (const auto& entry : table) keys.push_back(entry.first);
  // Plain text order would put "10" before "2". Keys with the same number, such as "1" and "01",
  // fall back to text order, so the result does not depend on the map.
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return toInt(a) != toInt(b) ? toInt(a) < toInt(b) : a < b;
  });
  return keys;
}

// Adds the "id;count" entries of a reward text to the sums.
void addRewards(const std::string& rewards, std::map<std::string, long long>& sums)
{
  for (const std::string& entry : GameController::split(rewards, ",")) {
    const std::vector<std::string> fields = GameController::split(entry, ";");
    if (fields.empty()) continue;
    // Repeated ids add up: "5;10,5;3" gives 13 for id 5. An entry without a count adds 0 but still
    // creates its id, so it shows up in joinSums as "id;0".
    sums[fields[0]] += fields.size() > 1 ? std::atoll(fields[1].c_str()) : 0;
  }
}

// Writes the sums back in the reward text format that addRewards reads. Ids come out in text
// order, so 10 stands before 2.
std::string joinSums(const std::map<std::string, long long>& sums)
{
  std::string text;
  for (const auto& [id, count] : sums) text += (text.empty() ? "" : ",") + id + ";" + std::to_string(count);
  return text;
}

// Compares whole pieces as numbers; a plain text search would find level 1 inside "10;11".
bool hasLevel(const std::string& stored, int level)
{
  for (const std::string& piece : GameController::split(stored, ";")) {
    if (toInt(piece) == level) return true;
  }
  return false;
}

}  // namespace

AdventureLicenseManager* AdventureLicenseManager::getInstance()
{
  if (!instance) instance = new AdventureLicenseManager();
  return instance;
}

AdventureLicenseManager::~AdventureLicenseManager() = default;

void AdventureLicenseManager::forgetInstance() { instance = nullptr; }

void AdventureLicenseManager::setHooks(Hooks installed) { hooks() = std::move(installed); }

AdventureLicenseManager::AdventureLicenseManager()
    : _clock([] { return DataController::serverTimeForResets(); })
{
  loadConfig();
}

// An empty clock counts as an unknown time, just like a clock that returns nothing.
std::optional<long long> AdventureLicenseManager::now() const { return _clock ? _clock() : std::nullopt; }

// Replaces the config tables and the duration only. Level records built earlier keep their old
// values until initData runs again.
void AdventureLicenseManager::loadConfig()
{
  licenseConfig = readTable(kLevelTable);
  leaveOutRowsKeyedOutside(licenseConfig, kLevelTable, kLevelRange);
  for (auto& [key, row] : licenseConfig) {
    if (row.getType() == cocos2d::Value::Type::MAP) (void)kExpRange.keepCell(row.asValueMap(), "battlePassExp", kLevelTable, key);
  }
  taskConfig = readTable(kTaskTable);
  leaveOutRowsRefused(taskConfig, [](const std::string& id, cocos2d::ValueMap& row) {
    (void)kTaskNumRange.keepCell(row, "num", kTaskTable, id);
    (void)kExpRange.keepCell(row, "battlePassExp", kTaskTable, id);
    // This result alone decides whether the task row stays; the results for the two cells above
    // are dropped on purpose.
    return kTaskKindRange.admitsCell(row, "type", kTaskTable, id);
  });
  cocos2d::ValueMap general = GameController::getInstance()->getConfigTable("generalConfig.plist");
  (void)kDurationRange.keepCell(general, kDurationKey, "generalConfig.plist", kDurationKey);
  battlePassDuration = intOf(general, kDurationKey, kDurationRange.fallback);
}

// Leaves payNum, the config and the duration alone, as they are not part of one season's progress.
void AdventureLicenseManager::resetState()
{
  exp = 0;
  unlock = 0;
  normalReward.clear();
  payReward.clear();
  resetTime.clear();
  task.clear();
  taskResetTime.clear();
  normalLevels.clear();
  advancedLevels.clear();
  tasks.clear();
}

namespace {

std::string tableName() { return DataController::makeTableName(AdventureLicenseManager::kTable, false); }

SqlStatement createSql()
{
  return {"create table if not exists " + tableName() +
              " (id integer primary key default 1, exp integer default 0, unlock integer default 0, normalReward text "
              "default '', payReward text default '', resetTime text default '', task text default '', taskResetTime "
              "text default '', payNum integer default 0)",
          {}};
}

SqlStatement dropSql() { return {"drop table if exists " + tableName(), {}}; }

}  // namespace

void AdventureLicenseManager::createTable()
{
  if (!DataController::excSqlVec({createSql()})) cocos2d::log("licence: %s could not be created", kTable);
}

// createSql leaves an existing table as it is, so a table made without payNum would never gain the
// column that the insert in rowSqls names.
void AdventureLicenseManager::upgradeTable()
{
  if (!DataController::alterColumnVec({{"payNum", "integer", std::to_string(payNum)}}, tableName())) {
    cocos2d::log("licence: the payNum column could not be added");
  }
}

SqlBatch AdventureLicenseManager::getSaveSqls() const { return rowSqls(unlock, payNum, normalReward, payReward); }

// Replaces the row by a delete and an insert, which belong in one transaction, since stopping
// between them would lose the row. Unlock, count and claims are parameters so that a caller can
// write values that memory does not hold yet; the rest comes from the members. The bound values
// must follow the order of the column list.
SqlBatch AdventureLicenseManager::rowSqls(int unlockValue, int payCount, const std::string& normalClaims,
                                          const std::string& paidClaims) const
{
  const std::string table = tableName();
  return {{"delete from " + table + " where id = ?", {1LL}},
          {"insert into " + table +
               " (id, exp, unlock, normalReward, payReward, resetTime, task, taskResetTime, payNum) values (1, ?, ?, ?, ?, ?, ?, ?, ?)",
           {static_cast<long long>(exp), static_cast<long long>(unlockValue), normalClaims, paidClaims, resetTime, task,
            taskResetTime, static_cast<long long>(payCount)}}};
}

bool AdventureLicenseManager::save()
{
  const bool saved = DataController::excSqlVec(getSaveSqls());
  if (!saved) cocos2d::log("licence: the row was not saved");
  return saved;
}

// Reads the row with id 1 whatever the argument. Without a row the members keep their values and
// the result is still true, so it does not tell whether one was found.
bool AdventureLicenseManager::loadSavedRow(int /*id*/)
{
  for (const SqlRow& row : DataController::selectExc({"select * from " + tableName() + " where id = ?", {1LL}}, kSaveDatabaseName)) {
    for (const auto& [column, value] : row) setValueByColumn(column, value);
  }
  return true;
}

// Columns not named here, such as id, are ignored.
void AdventureLicenseManager::setValueByColumn(const std::string& column, const std::string& value)
{
  if (column == "exp") exp = toInt(value);
  else if (column == "unlock") unlock = toInt(value);
  else if (column == "payNum") payNum = toInt(value);
  else if (column == "normalReward") normalReward = value;
  else if (column == "payReward") payReward = value;
  else if (column == "resetTime") resetTime = value;
  else if (column == "task") task = value;
  else if (column == "taskResetTime") taskResetTime = value;
}

void AdventureLicenseManager::dropTable()
{
  if (!DataController::excSqlVecNoUseTransaction({dropSql()})) cocos2d::log("licence: the table was not dropped");
  resetState();
}

// The key must exist in licenseConfig, because at() throws otherwise; initData takes its keys from
// that table. A level without rewards on a track gets no record there, so the two lists can differ
// in length and an index is not a level number.
void AdventureLicenseManager::buildLevels(const std::string& key, bool normal,
                                          std::vector<std::unique_ptr<AdventureLicenseData>>& into) const
{
  const cocos2d::Value& value = licenseConfig.at(key);
  if (value.getType() != cocos2d::Value::Type::MAP) return;
  const cocos2d::ValueMap& row = value.asValueMap();
  auto record = std::make_unique<AdventureLicenseData>();
  record->level = toInt(key);
  record->exp = intOf(row, "battlePassExp", 0);
  const auto list = row.find(normal ? "ordinaryReward" : "advancedRewards");
  if (list != row.end() && list->second.getType() == cocos2d::Value::Type::VECTOR) {
    for (const cocos2d::Value& entry : list->second.asValueVector()) {
      const std::string text = entry.asString();
      if (text.empty()) continue;
      // Joins the list into one reward text, passing over empty entries: "1;5", "" and "2;1"
      // become "1;5,2;1".
      record->rewards += (record->rewards.empty() ? "" : ",") + text;
    }
  }
  if (!record->rewards.empty()) into.push_back(std::move(record));
}

void AdventureLicenseManager::initData()
{
  createTable();
  upgradeTable();
  // Emptied first so that a second call does not add every level twice. Pointers into these lists
  // are invalid from here on.
  normalLevels.clear();
  advancedLevels.clear();
  tasks.clear();
  for (const std::string& key : numericKeys(licenseConfig)) {
    buildLevels(key, true, normalLevels);
    buildLevels(key, false, advancedLevels);
  }
}

void AdventureLicenseManager::loadLicenseState()
{
  (void)save();
  (void)loadSavedRow(1);
  // The flags are only set here, never cleared. Dropping old claims therefore also needs new
  // records from initData, as resetAllData does.
  for (auto& record : normalLevels) {
    if (hasLevel(normalReward, record->level)) record->received = true;
  }
  for (auto& record : advancedLevels) {
    if (hasLevel(payReward, record->level)) record->received = true;
  }
  // An empty text means a fresh set: every configured task starts with no progress and unclaimed,
  // for example "1;0;0,2;0;0".
  if (task.empty()) {
    for (const std::string& id : numericKeys(taskConfig)) task += (task.empty() ? "" : ",") + id + ";0;0";
  }
  // Destroys all task records, so any AdventureLicenseTaskData pointer taken before this call
  // dangles. Keep the id and look it up again with findTask.
  tasks.clear();
  for (const std::string& entry : GameController::split(task, ",")) {
    const std::vector<std::string> fields = GameController::split(entry, ";");
    if (fields.empty()) continue;
    auto made = std::make_unique<AdventureLicenseTaskData>();
    made->id = fields[0];
    made->progress = fields.size() > 1 ? toInt(fields[1]) : 0;
    made->received = fields.size() > 2 && fields[2] != "0";
    const auto config = taskConfig.find(made->id);
    // A stored task whose config row is gone keeps its id and progress; its other fields stay at
    // the record's defaults.
    if (config != taskConfig.end() && config->second.getType() == cocos2d::Value::Type::MAP) {
      const cocos2d::ValueMap& row = config->second.asValueMap();
      made->num = intOf(row, "num", 1);
      made->exp = intOf(row, "battlePassExp", 0);
      made->des = textOf(row, "des");
      made->type = intOf(row, "type", 0);
    }
    tasks.push_back(std::move(made));
  }
}

// Builds the row as it will be after the purchase without touching memory, so a failed purchase
// leaves nothing to undo. With payNum 2 the row gets 3.
SqlBatch AdventureLicenseManager::advancedUnlockSqls() const
{
  return rowSqls(1, payNum + 1, normalReward, payReward);
}

// Brings memory in line with the committed row. Call it once per purchase: a second call would
// count it twice, and until the first one any save writes the old unlock and count back.
void AdventureLicenseManager::noteAdvancedUnlockSaved()
{
  unlock = 1;
  payNum += 1;
  run(hooks().privilegesChanged);
  loadLicenseState();
  run(hooks().claimHintChanged);
}

// Memory takes the new value even when the save fails; the result reports only the write. Setting
// 0 locks the track and leaves the purchase count unchanged.
bool AdventureLicenseManager::setAdvancedUnlock(int value)
{
  unlock = value;
  if (value != 0) payNum += 1;
  const bool saved = save();
  run(hooks().privilegesChanged);
  return saved;
}

void AdventureLicenseManager::checkSeasonReset(bool force)
{
  const std::optional<long long> time = now();
  if (time || force) {
    const long long current = time.value_or(0);
    const long long end = std::atoll(resetTime.c_str());
    // resetTime holds the season's end, and the season still runs at exactly that second. An empty
    // text reads as 0, so the first known time starts a season.
    if (current > end || force) {
      // Must come before resetAllData, whose initData builds the levels from these tables, and
      // before the new end is worked out from the duration.
      loadConfig();
      run(hooks().beforeSeasonReset);
      resetAllData();
      // Set after resetAllData, which clears it. A start at 1000000 with 30 days ends at 1000000 +
      // 30 * 86400 = 3592000.
      resetTime = std::to_string(current + static_cast<long long>(battlePassDuration) * kDaySeconds);
      task.clear();
      taskResetTime = std::to_string(current);
      loadLicenseState();
      DataController::setOpenedPrivilegeView(false);
    }
  }
  checkTaskReset(false);
}

void AdventureLicenseManager::resetAllData()
{
  // The table is made anew with the new season's row in one transaction: a kill keeps the old
  // season or the new one, and the purchase count either way.
  const int keptPayNum = payNum;
  resetState();
  payNum = keptPayNum;
  SqlBatch batch = {dropSql(), createSql()};
  // Taken after resetState, so the row carries the cleared season together with the kept purchase
  // count.
  const SqlBatch row = getSaveSqls();
  batch.insert(batch.end(), row.begin(), row.end());
  if (!DataController::excSqlVec(batch)) cocos2d::log("licence: the new season was not saved");
  initData();
  loadLicenseState();
  run(hooks().privilegesChanged);
}

// Starts the daily tasks again on a later UTC day than the last reset, not after 24 hours.
// Experience and level claims stay; the emptied text makes loadLicenseState build the new set.
void AdventureLicenseManager::checkTaskReset(bool force)
{
  const std::optional<long long> time = now();
  if (!time && !force) return;
  const long long current = time.value_or(0);
  const long long last = std::atoll(taskResetTime.c_str());
  if (!force && !DataController::isLaterUtcDay(last, current)) return;
  task.clear();
  tasks.clear();
  taskResetTime = std::to_string(current);
  loadLicenseState();
}

// Joins with ";" and adds no stray separator: "1;2" and "3" give "1;2;3", and an empty side
// returns the other. Duplicates are not filtered out.
std::string AdventureLicenseManager::appendLevels(const std::string& stored, const std::string& levels)
{
  if (levels.empty()) return stored;
  return stored.empty() ? levels : stored + ";" + levels;
}

void AdventureLicenseManager::grantLevels(const std::string& text, const std::string& normalClaimed,
                                          const std::string& paidClaimed, const Done& done)
{
  // The claims are written in the grant's own transaction.
  const SqlBatch writes =
      rowSqls(unlock, payNum, appendLevels(normalReward, normalClaimed), appendLevels(payReward, paidClaimed));
  // The callback holds this manager, so it must still exist when the grant finishes. Without a
  // grant the claims stay out of memory and the levels remain claimable, but done runs either way.
  MultifunctionControlManager::getInstance()->getRewardAndViewWith(
      text,
      [this, normalClaimed, paidClaimed, done](bool granted) {
        if (granted) {
          normalReward = appendLevels(normalReward, normalClaimed);
          payReward = appendLevels(payReward, paidClaimed);
          loadLicenseState();
          run(hooks().claimHintChanged);
        }
        if (done) done();
      },
      true, MultifunctionControlManager::kGrantAndView, false, writes);
}

// Experience equal to the level's threshold is enough. If the track is locked, or the level is
// unknown, unreached or already claimed, it returns without calling done.
void AdventureLicenseManager::receiveRewardByID(bool normal, int level, const Done& done)
{
  if (!normal && unlock == 0) return;
  for (const auto& record : normal ? normalLevels : advancedLevels) {
    if (record->level != level || record->received || exp < record->exp) continue;
    const std::string claimed = std::to_string(level);
    grantLevels(record->rewards, normal ? claimed : "", normal ? "" : claimed, done);
    return;
  }
}

// Adds up all reached levels so that they are granted and marked in one go. Levels 1 with "3;10"
// and 2 with "3;5,7;1" give "3;15,7;1" and the claim text "1;2".
void AdventureLicenseManager::receiveAllRewards(const Done& done)
{
  std::map<std::string, long long> sums;
  std::string normalClaimed;
  std::string paidClaimed;
  for (const auto& record : normalLevels) {
    if (record->received || exp < record->exp) continue;
    addRewards(record->rewards, sums);
    normalClaimed = appendLevels(normalClaimed, std::to_string(record->level));
  }
  if (unlock != 0) {
    for (const auto& record : advancedLevels) {
      if (record->received || exp < record->exp) continue;
      addRewards(record->rewards, sums);
      paidClaimed = appendLevels(paidClaimed, std::to_string(record->level));
    }
  }
  const std::string text = joinSums(sums);
  // Nothing is claimable, so no grant starts and done is not called.
  if (text.empty()) return;
  grantLevels(text, normalClaimed, paidClaimed, done);
}

// Counts every unclaimed paid level, whether or not its experience is reached or the track is
// unlocked.
std::string AdventureLicenseManager::getUnreceivedAdvancedRewards() const
{
  std::map<std::string, long long> sums;
  for (const auto& record : advancedLevels) {
    if (!record->received) addRewards(record->rewards, sums);
  }
  return joinSums(sums);
}

std::string AdventureLicenseManager::rewriteTask(const std::string& id, int addProgress, bool markReceived) const
{
  std::string text;
  for (const std::string& entry : GameController::split(task, ",")) {
    const std::vector<std::string> fields = GameController::split(entry, ";");
    if (fields.empty()) continue;
    long long progress = fields.size() > 1 ? std::atoll(fields[1].c_str()) : 0;
    int received = fields.size() > 2 && fields[2] != "0" ? 1 : 0;
    if (fields[0] == id) {
      // Added in long long and capped at 2000000000, which still fits the int that
      // loadLicenseState reads it into. Adding 3 to task 1 turns "1;4;0,2;9;0" into "1;7;0,2;9;0".
      progress = std::min<long long>(progress + addProgress, 2000000000LL);
      if (markReceived) received = 1;
    }
    text += (text.empty() ? "" : ",") + fields[0] + ";" + std::to_string(progress) + ";" + std::to_string(received);
  }
  return text;
}

void AdventureLicenseManager::receiveTaskReward(AdventureLicenseTaskData* claimed, const Done& done)
{
  if (!claimed) return;
  if (!claimed->received && claimed->isComplete()) {
    const std::string id = claimed->id;
    // The experience is taken before loadLicenseState, which destroys the claimed record. It is
    // saved in the same row as the received mark, so one is not stored without the other.
    exp += claimed->exp;
    task = rewriteTask(id, 0, true);
    loadLicenseState();
    run(hooks().claimHintChanged);
  }
  if (done) done();
}

// A claimed task no longer advances, though done still runs. After a change the passed pointer is
// invalid, because the tasks were rebuilt.
void AdventureLicenseManager::addProgressToTask(AdventureLicenseTaskData* advanced, int amount, const Done& done)
{
  if (!advanced) return;
  if (!advanced->received) {
    task = rewriteTask(advanced->id, amount, false);
    loadLicenseState();
  }
  if (done) done();
}

void AdventureLicenseManager::addTaskProgress(int type, int amount, const Done& done)
{
  // The ids are collected first because each addProgressToTask rebuilds the task list, which would
  // break a loop running over it. For the same reason each record is looked up anew, and done runs
  // once per matching task.
  std::vector<std::string> ids;
  for (const auto& each : tasks) {
    if (each->type == type) ids.push_back(each->id);
  }
  for (const std::string& id : ids) addProgressToTask(findTask(id), amount, done);
  run(hooks().claimHintChanged);
}

// The pointer is good only until the next loadLicenseState. An unknown id gives null, which the
// task methods accept and ignore.
AdventureLicenseTaskData* AdventureLicenseManager::findTask(const std::string& id) const
{
  for (const auto& each : tasks) {
    if (each->id == id) return each.get();
  }
  return nullptr;
}

// Uses the same conditions as the claim methods, so paid levels count only once the track is
// unlocked.
bool AdventureLicenseManager::hasReceivableReward() const
{
  const auto reached = [this](const std::unique_ptr<AdventureLicenseData>& record) {
    return !record->received && exp >= record->exp;
  };
  if (std::any_of(normalLevels.begin(), normalLevels.end(), reached)) return true;
  if (unlock != 0 && std::any_of(advancedLevels.begin(), advancedLevels.end(), reached)) return true;
  return std::any_of(tasks.begin(), tasks.end(), [](const auto& each) { return !each->received && each->isComplete(); });
}
