/*
 * Reads and writes single columns of the save database, and holds the configuration tables loaded
 * when the shared object is built. A Column names table, field and row filter; the readers and
 * write turn it into one SQL statement and run it between openDatabase and closeDatabase. Two
 * modes change that path: an open session keeps one connection and transaction for the accesses
 * inside it, and an open batch queues writes instead of running them. Failed numeric reads are
 * remembered in _unreadColumns, which write consults before it touches a column.
 */
#include "state/GameController.h"

#include "data/ConfigTableRanges.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/ValueLookup.h"
#include "state/DropListManager.h"
#include "state/GameControllerColumns.h"
#include "state/GameStateLinks.h"
#include "state/MonsterAITables.h"
#include "ui/LockViewHost.h"

#include "cocos2d/app/Application.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/scene/Scene.h"

#include <cstdlib>

using namespace GameColumns;

namespace {

// The first column as a 64-bit integer (the row callback form of the integer one).
int sqlLongCallback(void* output, int columnCount, char** values, char**)
{
  if (columnCount > 0) {
    *static_cast<long long*>(output) = std::strtoll(values[0], nullptr, 10);
  }
  // In the sqlite3_exec callback convention 0 asks for the next row, so with several rows the last
  // one stays in the output.
  return 0;
}

const char* const kConfigPlists[] = {
    "vornEventBuff.plist", "vornEventBuffTwo.plist", "vornEventBuffThree.plist", "vornEventBuffFour.plist",
    "monsterBuff.plist",   "repair.plist",           "generalConfig.plist",      "dropList.plist",
    "downstairsChoice.plist", "monsterAIAI.plist",   "monsterSkill.plist",
};

// SQL cannot bind identifiers, so table and column are joined into the text and must come from the
// program's own constants. Without byId no row is picked out, which suits a one-row table.
std::string selectSql(const std::string& table, const char* column, bool byId)
{
  return std::string("select ") + column + " from " + table + (byId ? " where _id = 1" : "");
}

std::string updateSql(const std::string& table, const char* column, bool byId)
{
  return "update " + table + " set " + column + " = ?" + (byId ? " where _id = 1" : "");
}

} // namespace

namespace {
GameController* sharedGame = nullptr;
}

// sharedGame is set only after the constructor returns, so nothing the constructor calls may come
// back here: it would start a second construction.
GameController* GameController::getInstance()
{
  if (!sharedGame) {
    sharedGame = new GameController();
  }
  return sharedGame;
}

void GameController::destroyInstance()
{
  // Drops this pointer's reference and clears it, so a second call does nothing.
  CC_SAFE_RELEASE_NULL(sharedGame);
}

GameController::GameController() : _lockView(std::make_unique<LockViewHost>())
{
  // A new game state reads the switches from its save again.
  GameSettings::shared().forget();
  _networkTime = DataController::getNetworkTime();
  _playTime = DataController::getPlayGameTime();
  _chinese = getLanguage() == 1;
  if (_chinese) {
    _maze = DataController::getIncredibleMaze();
    _mazeUrl = DataController::getUrlMaze();
  }
  for (const char* plist : kConfigPlists) {
    _configTables[plist] = configtables::checked(plist, cocos2d::FileUtils::getInstance()->getValueMapFromFile(plist));
  }
  // These three tables pass a second check and return to the same entry. Their names must stay in
  // kConfigPlists, or operator[] would hand the check an empty table.
  _configTables["dropList.plist"] = DropListManager::checkedDropList(std::move(_configTables["dropList.plist"]));
  _configTables["monsterAIAI.plist"] = MonsterAITables::checkedSheets(std::move(_configTables["monsterAIAI.plist"]));
  _configTables["monsterSkill.plist"] = MonsterAITables::checkedSkills(std::move(_configTables["monsterSkill.plist"]));
}

// Defined here because the header only forward-declares LockViewHost, and unique_ptr needs the
// complete type to delete it.
GameController::~GameController() = default;

// The key is the full file name, ".plist" included. The reference points into this object's map,
// so it must not outlive the object.
const cocos2d::ValueMap& GameController::getConfigTable(const std::string& plistName) const
{
  static const cocos2d::ValueMap empty;
  const auto found = _configTables.find(plistName);
  return found == _configTables.end() ? empty : found->second;
}

// Reads the file again on each call, unlike getConfigTable, so a caller that needs the table often
// should keep it.
cocos2d::ValueMap GameController::getPlistDictionary(const std::string& fileName)
{
  cocos2d::ValueMap table = cocos2d::FileUtils::getInstance()->getValueMapFromFile(fileName);
  if (table.empty()) {
    cocos2d::log("data table %s is missing or empty", fileName.c_str());
    _violation = true;
    if (GameStateLinks::Services* services = GameStateLinks::services()) {
      services->showViolationTips();
    }
  }
  return table;
}

std::vector<std::string> GameController::split(std::string text, std::string delimiter)
{
  // Without a delimiter the whole text is one field, and empty text gives no fields. Otherwise
  // only the delimiter's first character counts.
  if (delimiter.empty()) {
    return text.empty() ? std::vector<std::string>() : std::vector<std::string>{text};
  }
  return ValueLookup::fields(text, delimiter[0]);
}

int GameController::sqlIntCallback(void* output, int columnCount, char** values, char**)
{
  if (columnCount > 0) {
    *static_cast<int*>(output) = static_cast<int>(std::strtoll(values[0], nullptr, 10));
  }
  return 0;
}

int GameController::sqlTextCallback(void* output, int columnCount, char** values, char**)
{
  if (columnCount > 0) {
    *static_cast<std::string*>(output) = values[0];
  }
  return 0;
}

GameController::Column GameController::gameColumn(const char* name, bool useTemp) const
{
  // The column keeps the name as a bare pointer, so pass a literal or a constant that outlives it.
  return {DataController::makeTableName(TABLE_GAME_CONTROLLER, useTemp), name, true};
}

// The return value tells who closes, not whether the open worked: it is true even when *rc holds
// an error. Inside a session the save is already open, so the answer is false with *rc OK and the
// caller uses the session's connection.
bool GameController::openDatabase(const std::string& databaseFileName, int* rc) const
{
  const bool isSave = databaseFileName.empty() || databaseFileName == kSaveDatabaseName;
  *rc = DBUtil::OK;
  if (isSave && _sessionOpen) {
    return false;
  }
  *rc = DBUtil::initDB(isSave ? DataController::getSavePath() : DataController::getWritableFilePath(databaseFileName));
  return true;
}

void GameController::closeDatabase(bool opened) const
{
  // Closing a connection the session owns would cut off its transaction halfway.
  if (opened) {
    DBUtil::closeDB();
  }
}

bool GameController::beginSession()
{
  // With a batch open no session starts; the writes are queued and the matching endSession simply
  // answers true. Sessions are not counted: the first endSession commits and closes, so do not
  // nest them.
  if (_batch || _sessionOpen) {
    return true;
  }
  if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK || DBUtil::beginTransaction() != DBUtil::OK) {
    DBUtil::closeDB();
    return false;
  }
  _sessionOpen = true;
  return true;
}

bool GameController::endSession()
{
  if (!_sessionOpen) {
    return true;
  }
  const bool committed = DBUtil::endTransaction() == DBUtil::OK;
  if (!committed) {
    DBUtil::rollbackTransaction();
  }
  DBUtil::closeDB();
  _sessionOpen = false;
  return committed;
}

std::optional<int> GameController::tryReadInt(const Column& column, int fallback,
                                              const std::string& databaseFileName) const
{
  const std::optional<long long> value = tryReadLong(column, fallback, databaseFileName);
  if (!value) return std::nullopt;
  // Narrowing keeps the low 32 bits, which readTime32 relies on.
  return static_cast<int>(*value);
}

std::optional<long long> GameController::tryReadLong(const Column& column, long long fallback,
                                                     const std::string& databaseFileName) const
{
  // A row's NULL arrives as empty text and parses as 0; the fallback stands only when no row comes.
  long long value = fallback;
  int rc = DBUtil::OK;
  const bool opened = openDatabase(databaseFileName, &rc);
  if (rc == DBUtil::OK) {
    rc = DBUtil::getDataInfo({selectSql(column.table, column.name, column.byId), {}}, sqlLongCallback, &value);
  }
  closeDatabase(opened);
  const std::string key = column.table + "." + column.name;
  // SQLite's extended codes carry the primary code in the low byte: a read I/O error of 266 gives
  // 266 & 0xff = 10, so the column is blocked.
  if (rc != DBUtil::OK) {
    // The file failed (locked, unreadable, I/O); a column an upgrade has not added yet is no such case.
    if ((rc & 0xff) != DBUtil::ERROR) {
      _unreadColumns.insert(key);
    }
    return std::nullopt;
  }
  _unreadColumns.erase(key);
  return value;
}

int GameController::readInt(const Column& column, int fallback, const std::string& databaseFileName) const
{
  // Failure and a missing row look alike here; the block set by tryReadLong is what stops a sum
  // built on the fallback from being saved.
  return tryReadInt(column, fallback, databaseFileName).value_or(fallback);
}

long long GameController::readLong(const Column& column, long long fallback) const
{
  return tryReadLong(column, fallback).value_or(fallback);
}

std::string GameController::readText(const Column& column, const std::string& databaseFileName) const
{
  std::string value;
  int rc = DBUtil::OK;
  const bool opened = openDatabase(databaseFileName, &rc);
  if (rc == DBUtil::OK && DBUtil::getDataInfo({selectSql(column.table, column.name, column.byId), {}},
                                              sqlTextCallback, &value) != DBUtil::OK) {
    // Drops text a row may have delivered before the failure.
    value.clear();
  }
  closeDatabase(opened);
  return value;
}

long long GameController::readTime32(const Column& column) const
{
  // Undoes the signed storage of writeTime32: a stored -294967296 becomes 4000000000 again. Going
  // through unsigned int first prevents sign extension.
  return static_cast<long long>(static_cast<unsigned int>(readInt(column, 0)));
}

bool GameController::write(const Column& column, SqlValue value)
{
  // Checked before queueing, so a batch cannot carry a write to a blocked column either.
  if (_unreadColumns.count(column.table + "." + column.name)) {
    cocos2d::log("save: %s.%s is not written: its last read failed", column.table.c_str(), column.name);
    return false;
  }
  SqlStatement statement{updateSql(column.table, column.name, column.byId), {std::move(value)}};
  if (_batch) {
    _batch->push_back(std::move(statement));
    // True means queued, not saved; the outcome is known only when the batch runs.
    return true;
  }
  int rc = DBUtil::OK;
  const bool opened = openDatabase({}, &rc);
  if (rc == DBUtil::OK) {
    rc = DBUtil::updateData(statement);
  }
  closeDatabase(opened);
  return rc == DBUtil::OK;
}

void GameController::writeTime32(const Column& column, long long time)
{
  // Stores the low 32 bits as a signed number: 4000000000 is written as -294967296. Times above
  // 4294967295 lose their high bits.
  write(column, static_cast<long long>(static_cast<int>(static_cast<unsigned int>(time & 0xffffffffLL))));
}

std::optional<SqlStatement> GameController::takeMaxHaveIdWrite(int id)
{
  // The cache takes the id without comparing it to the old one, and does so even when no statement
  // is returned.
  _maxHaveId = id;
  const Column column = gameColumn(COL_NAME_MAX_HAVEID);
  if (!_writeToDb || _unreadColumns.count(column.table + "." + column.name)) return std::nullopt;
  return SqlStatement{updateSql(column.table, column.name, column.byId), {static_cast<long long>(id)}};
}

SqlBatch GameController::collectWrites(const std::function<void()>& setters)
{
  // Inside an outer batch the writes join that batch and the result is empty, so they are saved
  // when the outer batch runs.
  if (_batch) {
    setters();
    return {};
  }
  beginBatch();
  setters();
  SqlBatch batch = std::move(*_batch);
  // Moving the contents out leaves the optional engaged; without the reset later writes would
  // still be queued.
  _batch.reset();
  return batch;
}

bool GameController::finishBatch()
{
  // Requires an open batch, since an empty optional must not be dereferenced.
  SqlBatch batch = std::move(*_batch);
  _batch.reset();
  return DataController::excSqlVec(batch);
}

void GameController::dispatchValue(const char* eventName, int value)
{
  // Listeners receive a pointer to this local, valid only during the dispatch; they must copy the
  // number.
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, &value);
}

// Call it outside a session: it opens and closes the connection itself.
GameController::SaveState GameController::getSaveState() const
{
  const std::string path = DataController::getSavePath();
  if (!cocos2d::FileUtils::getInstance()->isFileExist(path)) {
    return SaveState::NoSave;
  }
  int rc = DBUtil::initDB(path);
  const auto rows = rc != DBUtil::OK ? std::vector<SqlRow>() : DBUtil::searchData(
      {"select count(*) as n from sqlite_master where type='table' and name = ?", {TABLE_GAME_CONTROLLER}}, &rc);
  // Starts as Unreadable, so a failed open or query can never pass for a new game.
  SaveState state = SaveState::Unreadable;
  if (rc == 0 && !rows.empty()) {
    // A readable file without the game table counts as no save.
    state = rows.front().at("n") == "0" ? SaveState::NoSave : SaveState::Saved;
  }
  if (state == SaveState::Saved) {
    const std::string query =
        std::string("select ") + COL_NAME_IS_CREATE_CHARACTER + " as c from " + TABLE_GAME_CONTROLLER + " where _id = 1";
    const auto characters = DBUtil::searchData({query, {}}, &rc);
    if (rc != 0) {
      // The table alone is not enough: without row 1, or with its character flag at 0, there is
      // still no player.
      state = SaveState::Unreadable;
    } else if (characters.empty() || characters.front().at("c") == "0") {
      state = SaveState::NoSave;
    }
  }
  DBUtil::closeDB();
  return state;
}
