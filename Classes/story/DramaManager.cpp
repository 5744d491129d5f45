/*
 * Keeps the story papers in memory, with their collected and new flags, and carries them between
 * the plists and two save tables, a main one and a temp copy. createTables and upgradeTables fill
 * the tables from the plist, and loadFromDatabase then replaces the entries with the saved ones
 * and rebuilds the chapters on top of them. Collecting or viewing a paper changes its entry and
 * queues it in _changed until saveAll writes it. The chapters point at the same entries, so a
 * collected paper counts towards its chapter at once, and a chapter that becomes complete is
 * reported once.
 */
#include "story/DramaManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "story/DramaObject.h"
#include "story/MainDramaData.h"
#include "story/SubDramaData.h"

USING_NS_CC;

namespace {

std::string table(bool temp) { return DataController::makeTableName(DramaManager::tableName(), temp); }

std::vector<SqlRow> rowsOf(bool temp) { return DataController::selectExc({"select * from " + table(temp), {}}, kSaveDatabaseName); }

bool hasId(const std::vector<SqlRow>& rows, int id)
{
  for (const SqlRow& row : rows) {
    auto it = row.find("id");
    if (it != row.end() && std::atoi(it->second.c_str()) == id) return true;
  }
  return false;
}

// A missing column, an empty text and "0" all count as false; any other text is true.
bool flagOf(const SqlRow& row, const char* key)
{
  auto it = row.find(key);
  return it != row.end() && it->second != "0" && !it->second.empty();
}

int intOf(const SqlRow& row, const char* key)
{
  auto it = row.find(key);
  return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

}  // namespace

// Made on first use and not deleted, so pointers to the manager stay valid until the program ends.
DramaManager* DramaManager::getInstance()
{
  static DramaManager* manager = new DramaManager();
  return manager;
}

// An unknown id gives null, which callers have to check.
SubDramaData* DramaManager::getSubDramaData(int id) const { return _entries.at(id); }

SqlStatement DramaManager::createSql(bool temp)
{
  return {"create table if not exists " + table(temp) +
              " (id integer primary key default 0, collected integer default 0, isNew integer default 0, title integer default 0, "
              "content integer default 0)",
          {}};
}

// The values are bound by position, so their order must match the column list.
SqlStatement DramaManager::insertSql(const SubDramaData* entry, bool temp)
{
  return {"insert into " + table(temp) + " (id, collected, isNew, title, content) values (?, ?, ?, ?, ?)",
          {static_cast<long long>(entry->getID()), entry->isCollected() ? 1LL : 0LL, entry->isNew() ? 1LL : 0LL,
           static_cast<long long>(entry->getTitleID()), static_cast<long long>(entry->getContentID())}};
}

// The id is bound last because its placeholder stands in the where clause. An id without a row
// changes nothing, so new papers need the insert of upgradeTables first.
SqlStatement DramaManager::updateSql(const SubDramaData* entry, bool temp)
{
  return {"update " + table(temp) + " set collected = ?, isNew = ?, title = ?, content = ? where id = ?",
          {entry->isCollected() ? 1LL : 0LL, entry->isNew() ? 1LL : 0LL, static_cast<long long>(entry->getTitleID()),
           static_cast<long long>(entry->getContentID()), static_cast<long long>(entry->getID())}};
}

void DramaManager::loadDramaPlist()
{
  const ValueMap root = FileUtils::getInstance()->getValueMapFromFile("drama.plist");
  // Returns before clearing, so a missing plist leaves the loaded entries as they were.
  if (root.empty()) {
    log("drama plist missing!");
    return;
  }
  _entries.clear();
  for (const auto& [key, value] : root) {
    if (value.getType() != Value::Type::MAP) continue;
    if (SubDramaData* entry = SubDramaData::create(value.asValueMap())) {
      // The id is the record's key in the plist: key "110001" gives id 110001.
      entry->setID(std::atoi(key.c_str()));
      _entries.insert(entry->getID(), entry);
    }
  }
}

// Needs the entries loaded first, because each chapter looks up its papers through find.
void DramaManager::loadDramaCatalogue()
{
  const ValueVector chapters = FileUtils::getInstance()->getValueVectorFromFile("dramaCatalogue.plist");
  if (chapters.empty()) {
    log("dramaCatalogue plist missing!");
    return;
  }
  _catalogue.clear();
  _reportedChapters.clear();
  auto find = [this](int id) { return getSubDramaData(id); };
  for (size_t i = 0; i < chapters.size(); ++i) {
    if (chapters[i].getType() != Value::Type::MAP) continue;
    ValueMap record = chapters[i].asValueMap();
    // The index is the position in the plist and not in _catalogue, which is shorter when a record
    // is skipped.
    record["index"] = Value(static_cast<int>(i));
    MainDramaData* chapter = MainDramaData::create(record, find);
    // A chapter that cannot be built keeps its position, so later chapters keep their achievements.
    _reportedChapters.resize(i + 1, true);
    if (!chapter) continue;
    _catalogue.pushBack(chapter);
    // A chapter already complete at load time counts as reported, so it is not reported again in
    // each session.
    _reportedChapters[i] = chapter->isAllCollected();
  }
}

void DramaManager::createTables()
{
  loadDramaPlist();
  // One existing table is enough to leave everything alone, so saved progress is not touched.
  if (DataController::tableIsExist(table(true)) || DataController::tableIsExist(table(false))) return;
  SqlBatch batch{createSql(false), createSql(true)};
  for (const auto& [id, entry] : _entries) {
    batch.push_back(insertSql(entry, false));
    batch.push_back(insertSql(entry, true));
  }
  if (!DataController::excSqlVec(batch)) log("drama: the tables were not made");
}

// Adds rows only for plist ids a table lacks; existing rows keep their flags. Afterwards the
// entries in memory come fresh from the plist, so loadFromDatabase has to follow to bring the
// progress back.
void DramaManager::upgradeTables()
{
  loadDramaPlist();
  if (!DataController::tableIsExist(table(true)) || !DataController::tableIsExist(table(false))) return;
  const std::vector<SqlRow> copyRows = rowsOf(true);
  const std::vector<SqlRow> mainRows = rowsOf(false);
  SqlBatch copyInserts, mainInserts;
  for (const auto& [id, entry] : _entries) {
    // Entries fresh from the plist are neither collected nor new.
    if (!hasId(copyRows, id)) copyInserts.push_back(insertSql(entry, true));
    if (!hasId(mainRows, id)) mainInserts.push_back(insertSql(entry, false));
  }
  // Both tables go into one batch, so they gain the new papers together.
  copyInserts.insert(copyInserts.end(), mainInserts.begin(), mainInserts.end());
  if (!copyInserts.empty() && !DataController::excSqlVec(copyInserts)) log("drama: new papers were not added");
}

void DramaManager::loadFromDatabase(bool temp)
{
  const std::vector<SqlRow> rows = rowsOf(temp);
  // An empty result keeps the current entries, queue and catalogue.
  if (rows.empty()) return;
  _entries.clear();
  for (const SqlRow& row : rows) {
    SubDramaData* entry = SubDramaData::create(intOf(row, "title"), intOf(row, "content"));
    if (!entry) continue;
    entry->setID(intOf(row, "id"));
    entry->setCollected(flagOf(row, "collected"));
    entry->setNew(flagOf(row, "isNew"));
    _entries.insert(entry->getID(), entry);
  }
  // Queued changes belong to the entries just replaced.
  _changed.clear();
  // Runs last: the chapters must hold the new entries, and their flags must be set before the
  // catalogue notes which chapters are complete.
  loadDramaCatalogue();
}

void DramaManager::queueChanged(SubDramaData* entry)
{
  // An entry is queued once however often it changes. saveAll reads its flags when it writes, so a
  // paper collected and then seen needs one update with the final state.
  if (!_changed.contains(entry)) _changed.pushBack(entry);
}

void DramaManager::collectSubDrama(int id)
{
  SubDramaData* entry = getSubDramaData(id);
  // A second collection does nothing, so a paper already seen does not become new again.
  if (!entry || entry->isCollected()) return;
  entry->setCollected(true);
  entry->setNew(true);
  queueChanged(entry);
  const int chapter = entry->getMainIndex();
  if (chapter < 0 || chapter >= kChapterCount || chapter >= static_cast<int>(_reportedChapters.size())) return;
  if (_reportedChapters[chapter]) return;
  for (MainDramaData* main : _catalogue) {
    // Searched by content, because skipped records can make a chapter's place in _catalogue differ
    // from its index.
    if (!main->getSubDramaDatas().contains(entry)) continue;
    if (!main->isAllCollected()) return;
    // Set before the call, so a report that leads back here cannot report the chapter twice.
    _reportedChapters[chapter] = true;
    if (_report) _report(chapter);
    return;
  }
}

void DramaManager::markSubDramaSeen(int id)
{
  SubDramaData* entry = getSubDramaData(id);
  // A paper that is not new is not queued, so looking at it again costs no write.
  if (!entry || !entry->isNew()) return;
  entry->setNew(false);
  queueChanged(entry);
}

bool DramaManager::saveAll()
{
  SqlBatch batch;
  // _useTemp decides which of the two tables receives the changes.
  for (SubDramaData* entry : _changed) batch.push_back(updateSql(entry, _useTemp));
  if (batch.empty()) return true;
  if (!DataController::excSqlVec(batch)) {
    log("drama: the papers were not saved; they stay queued");
    return false;
  }
  _changed.clear();
  return true;
}

// Works on table rows alone: changes still waiting in _changed are not part of it until saveAll
// has written them.
bool DramaManager::commitTempTable()
{
  // One transaction: a kill between the delete and the insert must not leave "drama" empty.
  return DataController::excSqlVec(DataController::makeTransferSql(tableName(), true, false));
}

// Removes only the tables; the entries in memory stay. With "if exists" a missing table is no
// error.
void DramaManager::dropTables()
{
  (void)DataController::excSqlVecNoUseTransaction(
      {{"drop table if exists " + table(false) + ";", {}}, {"drop table if exists " + table(true) + ";", {}}});
}

// Gives null for an unknown id, so the caller must check before using the object.
DramaObject* DramaManager::createDramaObject(int id)
{
  SubDramaData* entry = getSubDramaData(id);
  return entry ? DramaObject::create(entry) : nullptr;
}
