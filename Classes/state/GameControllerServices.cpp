#include "state/GameController.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "state/GameControllerColumns.h"

#include "dungeon/GameLogic.h"
#include "dungeon/MapManager.h"
#include "shop/IapShopDataManage.h"
#include "ui/MD5.h"
#include "ui/MyUtil.h"

#include "io/FileUtils.h"

#include <cstdlib>
#include <ctime>
#include <random>

using namespace GameColumns;

std::string GameController::getPlayerMarkId()
{
  return readText(gameColumn(COL_NAME_PLAYER_MARK_ID));
}

void GameController::setPlayerMarkId(const std::string& markId)
{
  if (getPlayerMarkId().empty()) {
    write(gameColumn(COL_NAME_PLAYER_MARK_ID), markId);
  }
}

void GameController::initPlayerMarkId(const std::string& deviceId)
{
  if (!getPlayerMarkId().empty()) {
    _isNewPlayerMarkId = false;
    return;
  }
  std::random_device device;
  const unsigned int draw = device() % 100000 + 1;
  const std::string text = deviceId + "_" + std::to_string(draw) + "_" + std::to_string(MyUtil::getCurrentTimeLong());
  setPlayerMarkId(MD5(text).toString());
  // New only when the id really reached the save.
  _isNewPlayerMarkId = !getPlayerMarkId().empty();
}

void GameController::saveVornArchivePoint()
{
  const int floor = getCurrentFloor();
  if (floor < 2001 || floor > 2011 || MapManager::getInstance()->getGameMode() != 1) {
    return;
  }
  GameLogic::getInstance()->commitAllDataToDb(1);
  MyUtil::copyFile(kSaveDatabaseName, kArchivePointName);
}

void GameController::removeVornArchivePoint()
{
  auto* files = cocos2d::FileUtils::getInstance();
  const std::string path = DataController::getWritableFilePath(kArchivePointName);
  if (files->isFileExist(path)) {
    files->removeFile(path);
  }
}

bool GameController::restoreVornArchivePoint()
{
  auto* files = cocos2d::FileUtils::getInstance();
  if (!files->isFileExist(DataController::getWritableFilePath(kArchivePointName)) ||
      !files->isFileExist(DataController::getSavePath())) {
    return false;
  }
  const auto account = DataController::selectExc({std::string("select * from ") + TABLE_ROOT, {}}, kSaveDatabaseName);
  if (!MyUtil::copyFile(kArchivePointName, kSaveDatabaseName)) {
    return false;
  }
  if (account.empty()) {
    return true;
  }
  SqlStatement update{std::string("update ") + TABLE_ROOT + " set ", {}};
  for (const auto& [column, value] : account.front()) {
    if (DBUtil::isPlainIdentifier(column)) {
      update.sql += (update.values.empty() ? "" : ", ") + column + " = ?";
      update.values.push_back(value);
    }
  }
  return DataController::excSqlVec({update});
}

bool GameController::verifyDBFileCorrectness(const std::string& databaseFileName) const
{
  const std::string path = DataController::getWritableFilePath(databaseFileName);
  if (!cocos2d::FileUtils::getInstance()->isFileExist(path)) {
    return false;
  }
  DBUtil::initDB(path);
  const bool complete = DBUtil::tableIsExist(TABLE_ROOT) && DBUtil::tableIsExist(TABLE_GAME_CONTROLLER) &&
                        DBUtil::tableIsExist(DataController::makeTableName(TABLE_GAME_CONTROLLER, true));
  DBUtil::closeDB();
  return complete;
}

bool GameController::checkDifficultyOfEvent(int bit, int flags)
{
  return ((flags >> ((bit - 1) & 31)) & 1) != 0;
}

int GameController::calculationAfterWebTime()
{
  const std::time_t time = DataController::getNetworkTime();
  std::tm fields{};
  gmtime_r(&time, &fields);
  return 86399 - (fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec);
}

bool GameController::judgeCrossDays(long long first, long long second)
{
  const std::time_t from = first;
  const std::time_t to = second;
  std::tm a{};
  std::tm b{};
  localtime_r(&from, &a);
  localtime_r(&to, &b);
  return b.tm_year > a.tm_year || (b.tm_year == a.tm_year && b.tm_yday > a.tm_yday);
}

int GameController::standardToStamp(const std::string& dateTime)
{
  const auto field = [&dateTime](size_t position) {
    return position < dateTime.size() ? std::atoi(dateTime.c_str() + position) : 0;
  };
  std::tm fields{};
  fields.tm_year = field(0) - 1900;
  fields.tm_mon = field(5) - 1;
  fields.tm_mday = field(8);
  fields.tm_hour = field(11);
  fields.tm_min = field(14);
  fields.tm_sec = field(17);
  fields.tm_isdst = -1;
  return static_cast<int>(std::mktime(&fields));
}

int GameController::getCompleteMaxVornLevel()
{
  const int unlocked = getUnlockDifficulty(1);
  const int index = (unlocked >= 2 && unlocked <= 4) ? unlocked : 1;
  const int level = getMaxFloor(1, index) + (index - 1) * 100;
  return level == 0 ? 1 : level;
}

void GameController::updateCrossDaysLocalData()
{
  const long long now = MyUtil::getCurrentTimeLong();
  if (DataController::isAfterOneDayCross12PM(DataController::getTreasureNumberTime(), now)) {
    DataController::setTreasureNumberTime(now);
    DataController::setTreasureNumber(0);
  }
  if (DataController::isAfterOneDayCross12PM(DataController::getOnlineAnnouncementTime(), now)) {
    DataController::setOnlineAnnouncementTime(now);
    DataController::setOnlineAnnouncementMayWatch(true);
  }
  if (DataController::isAfterOneDayCross12PM(DataController::getShopRefreshNumberTime(), now)) {
    DataController::setShopRefreshNumberTime(now);
    DataController::setShopRefreshNumber(0);
  }
}

bool GameController::isRedMarket() const
{
  return IapShopDataManage::getInstance()->isFreePacks();
}
