/*
 * Tracks which comics are collected and which are new, in memory and in a main and a copy database
 * table. loadCartoonIds makes the entries from the plist; loadFromDatabase replaces them with the
 * saved rows and then has loadCatalogue sort them into chapters. Unlocking or viewing a comic
 * changes its entry and queues it in _changed, and saveAll writes the queue to the main table.
 * createTables and upgradeTables fill the tables from the plist's ids.
 */
#include "story/CartoonManager.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "story/MainCartoonData.h"
#include "story/SubCartoonData.h"

USING_NS_CC;

namespace {

const char* const kTable = CartoonManager::tableName();

std::string table(bool copy) { return DataController::makeTableName(kTable, copy); }

std::vector<SqlRow> rowsOf(bool copy) { return DataController::selectExc({"select * from " + table(copy), {}}, kSaveDatabaseName); }

// A missing column, empty text, "0" and "false" read as false; any other text is true.
bool flagOf(const SqlRow& row, const char* key)
{
  auto it = row.find(key);
  return it != row.end() && !it->second.empty() && it->second != "0" && it->second != "false";
}

bool hasId(const std::vector<SqlRow>& rows, int id)
{
  for (const SqlRow& row : rows) {
    auto it = row.find("id");
    if (it != row.end() && std::atoi(it->second.c_str()) == id) return true;
  }
  return false;
}

}  // namespace

CartoonManager* CartoonManager::getInstance()
{
  static CartoonManager* manager = new CartoonManager();
  return manager;
}

SqlStatement CartoonManager::createTableSql(bool copy)
{
  return {"create table if not exists " + table(copy) + " (id integer primary key default 0, collected integer default 0, isNew integer default 0)",
          {}};
}

SqlStatement CartoonManager::insertSql(const SubCartoonData* comic, bool copy)
{
  return {"insert into " + table(copy) + " (id, collected, isNew) values (?, ?, ?)",
          {static_cast<long long>(comic->getID()), comic->isCollected() ? 1LL : 0LL, comic->isNew() ? 1LL : 0LL}};
}

// The id comes last in the values because they bind to the question marks in order, and the where
// clause holds the third.
SqlStatement CartoonManager::updateSql(const SubCartoonData* comic, bool copy)
{
  return {"update " + table(copy) + " set collected = ?, isNew = ? where id = ?",
          {comic->isCollected() ? 1LL : 0LL, comic->isNew() ? 1LL : 0LL, static_cast<long long>(comic->getID())}};
}

void CartoonManager::unlockCartoon(int id)
{
  SubCartoonData* comic = getSubCartoonData(id);
  // A comic already collected is left alone, so unlocking it again does not make it new again.
  if (!comic || comic->isCollected()) return;
  comic->setCollected(true);
  comic->setNew(true);
  addChangedCartoon(comic);
}

void CartoonManager::markSubCartoonSeen(int id)
{
  SubCartoonData* comic = getSubCartoonData(id);
  // Only a comic still marked new changes, so repeated viewing queues no needless write.
  if (!comic || !comic->isNew()) return;
  comic->setNew(false);
  addChangedCartoon(comic);
}

void CartoonManager::addChangedCartoon(SubCartoonData* comic)
{
  // Queued once however often it changes: the queue holds the entry itself and saveAll reads its
  // flags then, so an unlock followed by a viewing becomes one update with collected 1 and isNew
  // 0.
  if (comic && !_changed.contains(comic)) _changed.pushBack(comic);
}

bool CartoonManager::saveAll()
{
  SqlBatch batch;
  for (SubCartoonData* comic : _changed) batch.push_back(updateSql(comic, false));
  if (batch.empty()) return true;
  if (!DataController::excSqlVec(batch)) {
    log("comics: the changed comics were not saved; they stay queued");
    return false;
  }
  // The queue is emptied only after the batch succeeded; a failed save can be tried again with the
  // next saveAll.
  _changed.clear();
  return true;
}

void CartoonManager::loadFromDatabase(bool copy)
{
  const std::vector<SqlRow> rows = rowsOf(copy);
  // No rows, whether from an empty table or a failed read, leaves the present entries and the
  // queue as they are.
  if (rows.empty()) return;
  // Unsaved changes carry over to the rebuilt entries, so a failed save loses nothing.
  std::map<int, std::pair<bool, bool>> pending;
  // The flags are copied out by value because the entries themselves are released by the two
  // clears below.
  for (SubCartoonData* comic : _changed) pending[comic->getID()] = {comic->isCollected(), comic->isNew()};
  _changed.clear();
  _comics.clear();
  for (const SqlRow& row : rows) {
    SubCartoonData* comic = SubCartoonData::create();
    auto id = row.find("id");
    comic->setID(id == row.end() ? 0 : std::atoi(id->second.c_str()));
    comic->setCollected(flagOf(row, "collected"));
    comic->setNew(flagOf(row, "isNew"));
    if (auto it = pending.find(comic->getID()); it != pending.end()) {
      comic->setCollected(it->second.first);
      comic->setNew(it->second.second);
      // Queues the rebuilt entry in place of the old one, so the next saveAll writes the object
      // that is now in _comics.
      addChangedCartoon(comic);
    }
    _comics.insert(comic->getID(), comic);
  }
  // Has to follow the loop: the chapters find their comics through _comics.
  loadCatalogue();
}

// Makes a fresh entry for each id in the plist without reading saved flags; those come in through
// loadFromDatabase. An unreadable or empty plist keeps the entries there were.
void CartoonManager::loadCartoonIds()
{
  const ValueMap lines = FileUtils::getInstance()->getValueMapFromFile("comic_lines.plist");
  if (lines.empty()) {
    log("Cartoon plist missing!");
    return;
  }
  _comics.clear();
  for (const auto& [key, value] : lines) {
    SubCartoonData* comic = SubCartoonData::create();
    comic->setID(std::atoi(key.c_str()));
    _comics.insert(comic->getID(), comic);
  }
}

void CartoonManager::loadCatalogue()
{
  const ValueMap headlines = FileUtils::getInstance()->getValueMapFromFile("comic_headline.plist");
  if (headlines.empty()) {
    log("Cartoon plist missing!");
    return;
  }
  _cartoons.clear();
  _races.clear();
  _souls.clear();
  _songs.clear();
  auto find = [this](int id) { return getSubCartoonData(id); };
  // Sorted by key, so the chapters keep one order whatever the file's walk order.
  std::map<int, std::pair<std::string, const ValueMap*>> ordered;
  for (const auto& [key, value] : headlines) {
    // The number gives the order, since as text "10" would come before "2". Entries that are no
    // maps are skipped. The stored pointers reach into headlines, which must outlive the loop
    // below.
    if (value.getType() == Value::Type::MAP) ordered[std::atoi(key.c_str())] = {key, &value.asValueMap()};
  }
  for (const auto& [number, entry] : ordered) {
    MainCartoonData* chapter = MainCartoonData::create(*entry.second, find);
    if (!chapter) continue;
    // Keys "1", "2" and "3" each have a list of their own; any other key goes to _cartoons.
    const std::string& key = entry.first;
    (key == "1" ? _races : key == "2" ? _souls : key == "3" ? _songs : _cartoons).pushBack(chapter);
  }
}

void CartoonManager::createTables()
{
  // Runs before the check for tables, so the entries are refilled even when nothing has to be
  // made.
  loadCartoonIds();
  if (DataController::tableIsExist(table(false)) || DataController::tableIsExist(table(true))) return;
  // The create statements stand first because the inserts behind them need the tables.
  SqlBatch batch{createTableSql(false), createTableSql(true)};
  for (const auto& [id, comic] : _comics) {
    batch.push_back(insertSql(comic, false));
    batch.push_back(insertSql(comic, true));
  }
  if (!DataController::excSqlVec(batch)) log("comics: the tables were not made");
}

void CartoonManager::upgradeTables()
{
  loadCartoonIds();
  const bool hasCopy = DataController::tableIsExist(table(true));
  const bool hasMain = DataController::tableIsExist(table(false));
  if (!hasCopy || !hasMain) {
    createTables();
    return;
  }
  const std::vector<SqlRow> copyRows = rowsOf(true);
  const std::vector<SqlRow> mainRows = rowsOf(false);
  SqlBatch copyInserts, mainInserts;
  // Each table is compared with its own rows, so an id found only in the main table is added to
  // the copy alone. Rows already there are not touched and keep their saved flags.
  for (const auto& [id, comic] : _comics) {
    if (!hasId(copyRows, id)) copyInserts.push_back(insertSql(comic, true));
    if (!hasId(mainRows, id)) mainInserts.push_back(insertSql(comic, false));
  }
  // Joined so that one call writes the additions to both tables.
  copyInserts.insert(copyInserts.end(), mainInserts.begin(), mainInserts.end());
  if (!copyInserts.empty() && !DataController::excSqlVec(copyInserts)) log("comics: new comics were not added");
}

// "if exists" lets this run again when the tables are already gone. The entries in memory and the
// queue stay as they are.
void CartoonManager::dropTables()
{
  (void)DataController::excSqlVecNoUseTransaction({{"drop table if exists " + table(false), {}}, {"drop table if exists " + table(true), {}}});
}
