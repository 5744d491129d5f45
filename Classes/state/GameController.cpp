#include "state/GameController.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "state/GameControllerColumns.h"

#include "base/StringUtils.h"

#include "app/Application.h"
#include "base/Director.h"
#include "event/EventDispatcher.h"
#include "io/FileUtils.h"

#include <cstdlib>

using namespace GameColumns;

namespace {

const char* const kConfigPlists[] = {
    "vornEventBuff.plist", "vornEventBuffTwo.plist", "vornEventBuffThree.plist", "vornEventBuffFour.plist",
    "monsterBuff.plist",   "repair.plist",           "generalConfig.plist",      "dropList.plist",
    "downstairsChoice.plist", "monsterAIAI.plist",   "monsterSkill.plist",
};

std::string selectSql(const std::string& table, const char* column, bool byId)
{
  return std::string("select ") + column + " from " + table + (byId ? " where _id = 1" : "");
}

std::string updateSql(const std::string& table, const char* column, bool byId)
{
  return "update " + table + " set " + column + " = ?" + (byId ? " where _id = 1" : "");
}

} // namespace

GameController* GameController::getInstance()
{
  static GameController* instance = new GameController();
  return instance;
}

GameController::GameController()
{
  _networkTime = DataController::getNetworkTime();
  for (const char* plist : kConfigPlists) {
    _configTables[plist] = cocos2d::FileUtils::getInstance()->getValueMapFromFile(plist);
  }
}

const cocos2d::ValueMap& GameController::getConfigTable(const std::string& plistName) const
{
  static const cocos2d::ValueMap empty;
  const auto found = _configTables.find(plistName);
  return found == _configTables.end() ? empty : found->second;
}

int GameController::getLanguage()
{
  auto* application = cocos2d::Application::getInstance();
  if (!application) {
    return 0;
  }
  const int code = static_cast<int>(application->getCurrentLanguage());
  switch (code) {
    case 1: case 2: case 5: case 8: case 9: case 10:
      return code;
    default:
      return 0;
  }
}

std::vector<std::string> GameController::split(std::string text, std::string delimiter)
{
  if (delimiter.empty()) {
    return text.empty() ? std::vector<std::string>() : std::vector<std::string>{text};
  }
  return cocos2d::StringUtils::split(text, delimiter[0], cocos2d::StringUtils::EmptyFields::Drop);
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
  return {DataController::makeTableName(TABLE_GAME_CONTROLLER, useTemp), name, true};
}

bool GameController::openDatabase(const std::string& databaseFileName) const
{
  const bool isSave = databaseFileName.empty() || databaseFileName == kSaveDatabaseName;
  if (isSave && _sessionOpen) {
    return false;
  }
  DBUtil::initDB(isSave ? DataController::getSavePath() : DataController::getWritableFilePath(databaseFileName));
  return true;
}

void GameController::closeDatabase(bool opened) const
{
  if (opened) {
    DBUtil::closeDB();
  }
}

void GameController::beginSession()
{
  if (!_batch && !_sessionOpen) {
    DBUtil::initDB(DataController::getSavePath());
    DBUtil::beginTransaction();
    _sessionOpen = true;
  }
}

void GameController::endSession()
{
  if (_sessionOpen) {
    DBUtil::endTransaction();
    DBUtil::closeDB();
    _sessionOpen = false;
  }
}

int GameController::readInt(const Column& column, int fallback, const std::string& databaseFileName) const
{
  int value = fallback;
  const bool opened = openDatabase(databaseFileName);
  DBUtil::getDataInfo({selectSql(column.table, column.name, column.byId), {}}, sqlIntCallback, &value);
  closeDatabase(opened);
  return value;
}

std::string GameController::readText(const Column& column, const std::string& databaseFileName) const
{
  std::string value;
  const bool opened = openDatabase(databaseFileName);
  DBUtil::getDataInfo({selectSql(column.table, column.name, column.byId), {}}, sqlTextCallback, &value);
  closeDatabase(opened);
  return value;
}

long long GameController::readTime32(const Column& column) const
{
  return static_cast<long long>(static_cast<unsigned int>(readInt(column, 0)));
}

void GameController::write(const Column& column, SqlValue value)
{
  SqlStatement statement{updateSql(column.table, column.name, column.byId), {std::move(value)}};
  if (_batch) {
    _batch->push_back(std::move(statement));
    return;
  }
  const bool opened = openDatabase({});
  DBUtil::updateData(statement);
  closeDatabase(opened);
}

void GameController::writeTime32(const Column& column, long long time)
{
  write(column, static_cast<long long>(static_cast<int>(static_cast<unsigned int>(time & 0xffffffffLL))));
}

bool GameController::finishBatch()
{
  SqlBatch batch = std::move(*_batch);
  _batch.reset();
  return DataController::excSqlVec(batch);
}

void GameController::dispatchValue(const char* eventName, int value)
{
  cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, &value);
}

GameController::SaveState GameController::getSaveState() const
{
  const std::string path = DataController::getSavePath();
  if (!cocos2d::FileUtils::getInstance()->isFileExist(path)) {
    return SaveState::NoSave;
  }
  DBUtil::initDB(path);
  int rc = 0;
  const auto rows = DBUtil::searchData(
      {"select count(*) as n from sqlite_master where type='table' and name = ?", {TABLE_GAME_CONTROLLER}}, &rc);
  SaveState state = SaveState::Unreadable;
  if (rc == 0 && !rows.empty()) {
    state = rows.front().at("n") == "0" ? SaveState::NoSave : SaveState::Saved;
  }
  if (state == SaveState::Saved) {
    const std::string query =
        std::string("select ") + COL_NAME_IS_CREATE_CHARACTER + " as c from " + TABLE_GAME_CONTROLLER + " where _id = 1";
    const auto characters = DBUtil::searchData({query, {}}, &rc);
    if (rc != 0) {
      state = SaveState::Unreadable;
    } else if (characters.empty() || characters.front().at("c") == "0") {
      state = SaveState::NoSave;
    }
  }
  DBUtil::closeDB();
  return state;
}
