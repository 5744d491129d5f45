/*
 * Keeps achievement progress in a main table and a temp copy and mirrors one of them in an
 * in-memory dictionary. Rows are seeded from the bundle plist, loaded into entities, changed in
 * memory as the game counts, and written back in a batch of updates. The tables must exist before
 * a load can fill the dictionary, and the dictionary must be filled before counting has an effect,
 * since an id that is not held is ignored. The temp flag picks the table for reloads and progress
 * saves, while collected rewards go to the main table.
 */
#include "quests/AchievementManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/SaveDatabaseSession.h"
#include "data/ValueLookup.h"
#include "quests/ShowAchieveView.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "web/WebRequestController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Returns a reference to the pointer itself, so getInstance can fill the slot and destroyInstance
// can empty it. After a destroy, the next getInstance builds a new manager.
AchievementManager*& instance()
{
  static AchievementManager* manager = nullptr;
  return manager;
}

// Every column is declared integer: name and description hold ids of localized texts, not the
// texts themselves.
const char* const kColumns[] = {"_achieveId",     "_achieveName",   "_achieveDes",  "_achieveGoal",      "_achievePoints",
                                "_achieveIdGems", "_achieveCoins", "_achieveType", "_achieveCurValue", "_achieveGot"};
// The insert's own column order: gems, coins and points differ from the table's.
const char* const kInsertColumns[] = {"_achieveId",    "_achieveName", "_achieveDes",  "_achieveGoal",      "_achieveIdGems",
                                      "_achieveCoins", "_achievePoints", "_achieveType", "_achieveCurValue", "_achieveGot"};

// A column absent from the row reads as 0, and so does text that does not start with a number.
int columnInt(const SqlRow& row, const char* column)
{
  const auto found = row.find(column);
  return found == row.end() ? 0 : std::atoi(found->second.c_str());
}

std::string createSql(const std::string& table)
{
  std::string sql = "create table " + table + "(";
  for (size_t i = 0; i < std::size(kColumns); ++i) {
    sql += kColumns[i];
    sql += i + 1 < std::size(kColumns) ? " integer," : " integer);";
  }
  return sql;
}

// The values are bound by position, so their order must follow kInsertColumns exactly. The two
// closing zeros are the current value and the got flag: a new row starts with no progress and
// nothing collected.
SqlStatement insertSql(const std::string& table, const AchieveEntity& e)
{
  std::string names;
  std::string marks;
  for (const char* column : kInsertColumns) {
    names += names.empty() ? "" : ",";
    names += column;
    marks += marks.empty() ? "?" : ",?";
  }
  return {"insert into " + table + "(" + names + ") values (" + marks + ")",
          {static_cast<long long>(e.id), static_cast<long long>(e.nameTextId), static_cast<long long>(e.desTextId),
           static_cast<long long>(e.goal), static_cast<long long>(e.gems), static_cast<long long>(e.coins),
           static_cast<long long>(e.points), static_cast<long long>(e.type), 0LL, 0LL}};
}

// Looks in the main table only. insertRowsFor takes the answer for both tables.
SqlStatement presenceSql(int id)
{
  return {std::string("select count(*) from ") + AchievementManager::kTable + " where _achieveId = ?", {static_cast<long long>(id)}};
}

// An id refused here is left out of the dictionary on load, so it neither counts progress nor adds
// points, though its row stays in the table.
bool switchAllows(int id)
{
  const WebSwitches& switches = WebRequestController::getInstance()->getSwitches();
  if (id == AchievementManager::kShareAchievement) return switches.shareInfo;
  if (id == AchievementManager::kRateAchievement) return switches.rate;
  return true;
}

}  // namespace

AchievementManager* AchievementManager::getInstance()
{
  if (!instance()) instance() = new AchievementManager();
  return instance();
}

void AchievementManager::destroyInstance()
{
  delete instance();
  instance() = nullptr;
}

AchievementManager::AchievementManager()
{
  // An interval of 0 runs the callback every frame, which lets the banner queue advance without a
  // caller. Passing this as the target is what allows the destructor to cancel it.
  cocos2d::Director::getInstance()->getScheduler()->schedule([this](float dt) { doShowAchieveFunc(dt); }, this, 0.0f, false,
                                                             "doShowAchieveFunc");
}

AchievementManager::~AchievementManager()
{
  // Unscheduled first, because the callback captures this and must not run once the manager is
  // gone.
  cocos2d::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
  // The queue holds its own reference to each view, so detaching a view from its parent does not
  // free it during the loop.
  for (ShowAchieveView* view : _queue) view->removeFromParentAndCleanup(true);
  _queue.clear();
  clearDictionary();
}

std::string AchievementManager::tableName(bool temp) { return DataController::makeTableName(kTable, temp); }

// Gives back the reference loadAchievements took on each entity. Pointers obtained from the
// dictionary earlier must not be used afterwards unless their holder retained them.
void AchievementManager::clearDictionary()
{
  for (auto& entry : _achievements) entry.second->release();
  _achievements.clear();
}

cocos2d::Vector<AchieveEntity*> AchievementManager::loadAttributeList() const
{
  // The guarded loader reports an empty or missing table to the player.
  const cocos2d::ValueMap table = GameController::getInstance()->getPlistDictionary(kAttributeFile);
  // Plist keys are strings in no useful order, so they are turned into numbers and sorted: "1000"
  // would otherwise come before "999". The pairs point into the local table, which outlives them.
  // Entries that are not maps are skipped.
  std::vector<std::pair<int, const cocos2d::ValueMap*>> rows;
  for (const auto& [key, value] : table) {
    if (value.getType() == cocos2d::Value::Type::MAP) rows.emplace_back(std::atoi(key.c_str()), &value.asValueMap());
  }
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  cocos2d::Vector<AchieveEntity*> list;
  for (const auto& [id, entry] : rows) {
    AchieveEntity* e = AchieveEntity::create();
    e->id = id;
    e->nameTextId = ValueLookup::intAt(*entry, "name");
    e->desTextId = ValueLookup::intAt(*entry, "des");
    e->goal = ValueLookup::intAt(*entry, "goal");
    e->gems = ValueLookup::intAt(*entry, "rewardGems");
    e->coins = ValueLookup::intAt(*entry, "rewardCoins");
    e->points = ValueLookup::intAt(*entry, "rewardPoints");
    e->type = ValueLookup::intAt(*entry, "type");
    list.pushBack(e);
  }
  return list;
}

// One transaction covers table creation and all rows, so a failure at any step rolls back
// everything done here. Ids already present are left alone, which keeps the player's progress when
// new achievements are added.
bool AchievementManager::insertRowsFor(const cocos2d::Vector<AchieveEntity*>& entities, bool create)
{
  SaveDatabaseSession session;
  if (!session.ok()) return false;
  if (DBUtil::beginTransaction() != DBUtil::OK) return false;
  bool ok = true;
  if (create) {
    // A table left over (a run's copy without its main table) is kept, not made again.
    ok = DBUtil::createTable(createSql(tableName(false)), tableName(false)) == DBUtil::OK &&
         DBUtil::createTable(createSql(tableName(true)), tableName(true)) == DBUtil::OK;
  }
  for (AchieveEntity* e : entities) {
    if (!ok) break;
    int rc = DBUtil::OK;
    // The separate result code tells a failed query from a true count of 0; without it an error
    // would look like a missing row and lead to an insert.
    const int count = DBUtil::getDataCount(presenceSql(e->id), &rc);
    ok = rc == DBUtil::OK;
    if (ok && count == 0) ok = DBUtil::excSql(insertSql(tableName(true), *e)) && DBUtil::excSql(insertSql(tableName(false), *e));
  }
  if (ok) ok = DBUtil::endTransaction() == DBUtil::OK;
  if (!ok) DBUtil::rollbackTransaction();
  return ok;
}

bool AchievementManager::initDatabase()
{
  // The main table alone decides: when it exists, nothing is created or filled, and
  // insertMissingRows is the way to add new entries.
  if (DataController::tableIsExist(kTable)) return true;
  const bool ok = insertRowsFor(loadAttributeList(), true);
  if (!ok) cocos2d::log("achievements: the tables were not made");
  return ok;
}

int AchievementManager::insertMissingRows()
{
  if (!DataController::tableIsExist(kTable)) return 1;
  if (!insertRowsFor(loadAttributeList(), false)) cocos2d::log("achievements: the new rows were not added");
  return 0;
}

const std::map<int, AchieveEntity*>& AchievementManager::loadAchievements(bool useTemp)
{
  // Drops the old entities before reading, so progress not yet written by saveChangedRows is lost
  // and must be saved first if it matters.
  clearDictionary();
  const std::vector<SqlRow> rows = DataController::selectExc({"select * from " + tableName(useTemp) + ";", {}}, kSaveDatabaseName);
  for (const SqlRow& row : rows) {
    const int id = columnInt(row, "_achieveId");
    if (!switchAllows(id)) continue;
    AchieveEntity* e = AchieveEntity::create();
    e->id = id;
    e->nameTextId = columnInt(row, "_achieveName");
    e->desTextId = columnInt(row, "_achieveDes");
    e->setName(LocalString::getLocalString(std::to_string(e->nameTextId)));
    e->setDes(LocalString::getLocalString(std::to_string(e->desTextId)));
    e->goal = columnInt(row, "_achieveGoal");
    e->gems = columnInt(row, "_achieveIdGems");
    e->coins = columnInt(row, "_achieveCoins");
    e->points = columnInt(row, "_achievePoints");
    e->type = columnInt(row, "_achieveType");
    e->curValue = columnInt(row, "_achieveCurValue");
    e->got = columnInt(row, "_achieveGot") == 1 ? 1 : 0;
    // This reference belongs to the dictionary and is released by clearDictionary, or just below
    // when a duplicate id replaces the entity.
    e->retain();
    // A later row of the same id takes the place of the earlier one.
    if (AchieveEntity* earlier = findAchievement(id)) earlier->release();
    _achievements[id] = e;
  }
  return _achievements;
}

const std::map<int, AchieveEntity*>& AchievementManager::getAchievementDict(bool reload)
{
  // An empty dictionary is loaded even without the reload flag, from the table the temp flag
  // selects.
  if (reload || _achievements.empty()) reloadData(_useTemp);
  return _achievements;
}

AchieveEntity* AchievementManager::findAchievement(int id) const
{
  const auto found = _achievements.find(id);
  return found == _achievements.end() ? nullptr : found->second;
}

AchieveEntity* AchievementManager::updateAchieveValue(int id, int value)
{
  AchieveEntity* e = findAchievement(id);
  if (!e) return nullptr;
  // Progress never goes down. With 7 held, a value of 4 leaves 7, 12 raises it to 12, and -1 gives
  // 8.
  const int next = value < 0 ? e->curValue + 1 : std::max(e->curValue, value);
  // True only on the step that crosses the goal. With goal 10, going from 9 to 10 queues the
  // banner; going from 10 to 11 does not, since the old value is no longer below the goal.
  if (e->curValue < e->goal && next >= e->goal) showAchieveView(e);
  e->curValue = next;
  e->changed = true;
  return e;
}

// A null entity yields an empty statement. Only the progress column is written here; the got flag
// is stored by setAchieveGot.
SqlStatement AchievementManager::getUpdateValueSql(const AchieveEntity* entity, bool useTemp)
{
  if (!entity) return {};
  return {"update " + tableName(useTemp) + " set _achieveCurValue = ? where _achieveId = ?",
          {static_cast<long long>(entity->curValue), static_cast<long long>(entity->id)}};
}

bool AchievementManager::saveChangedRows()
{
  SqlBatch batch;
  for (auto& [id, e] : _achievements) {
    if (!e->changed) continue;
    batch.push_back(getUpdateValueSql(e, _useTemp));
    e->changed = false;
  }
  // With nothing changed this succeeds without touching the database.
  return batch.empty() || DataController::excSqlVec(batch);
}

bool AchievementManager::copyMainToTempTable()
{
  return DataController::excSqlVec(DataController::makeTransferSql(kTable, false, true));
}

bool AchievementManager::copyTempToMainTable()
{
  return DataController::excSqlVec(DataController::makeTransferSql(kTable, true, false));
}

void AchievementManager::dropTables()
{
  // Banners and entities go first, so nothing in memory still stands for rows of the dropped
  // tables.
  for (ShowAchieveView* view : _queue) view->removeFromParentAndCleanup(true);
  _queue.clear();
  clearDictionary();
  if (!DataController::excSqlVec({{"drop table if exists " + tableName(false) + ";", {}}, {"drop table if exists " + tableName(true) + ";", {}}})) {
    cocos2d::log("achievements: the tables were not dropped");
  }
}

bool AchievementManager::setAchieveGot(int id, bool got)
{
  if (AchieveEntity* e = findAchievement(id)) {
    e->got = got ? 1 : 0;
    e->changed = true;
  }
  // The row is updated even when the id is not in the dictionary, for example when a switch hides
  // it.
  return DataController::excSqlVec(
      {{"update " + tableName(false) + " set _achieveGot = ? where _achieveId = ?", {got ? 1LL : 0LL, static_cast<long long>(id)}}});
}

// Builds a separate entity that is not part of the dictionary, so changing it does not affect held
// progress. It is never null: without a row only the id is set.
AchieveEntity* AchievementManager::queryAchievement(int id) const
{
  AchieveEntity* e = AchieveEntity::create();
  e->id = id;
  const std::vector<SqlRow> rows = DBUtil::searchData(
      {"select _achieveId, _achieveName, _achieveCurValue, _achieveGoal from " + tableName(_useTemp) + " where _achieveId = ?",
       {static_cast<long long>(id)}});
  if (rows.empty()) return e;
  e->nameTextId = columnInt(rows.front(), "_achieveName");
  e->setName(LocalString::getLocalString(std::to_string(e->nameTextId)));
  e->goal = columnInt(rows.front(), "_achieveGoal");
  e->curValue = columnInt(rows.front(), "_achieveCurValue");
  return e;
}

int AchievementManager::counterValue(int id)
{
  if (_readFromDatabase) {
    // queryAchievement needs an open database, and the session provides one for this scope. If it
    // cannot be opened, the value is 0.
    SaveDatabaseSession session;
    return session.ok() ? queryAchievement(id)->curValue : 0;
  }
  const AchieveEntity* e = findAchievement(id);
  return e ? e->curValue : 0;
}

int AchievementManager::getTotalAchievementPoints()
{
  if (_readFromDatabase) (void)getAchievementDict(false);
  int total = 0;
  for (const auto& [id, e] : _achievements) {
    // Only collected achievements count; one that reached its goal but still waits for collection
    // adds nothing.
    if (e->got == 1) total += e->points;
  }
  return total;
}

// Looks only at entities already loaded and does not trigger a load, so an empty dictionary gives
// false.
bool AchievementManager::hasRewardToCollect() const
{
  return std::any_of(_achievements.begin(), _achievements.end(), [](const auto& entry) { return entry.second->hasRewardWaiting(); });
}

bool AchievementManager::isAchievementGot(int id) const
{
  const AchieveEntity* e = findAchievement(id);
  return e && e->got == 1;
}
