#include "net/TopPlayersCache.h"

#include "data/DBUtil.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

std::string TopPlayersCache::defaultPath() { return cocos2d::FileUtils::getInstance()->getWritablePath() + "TopPlayers.db"; }

TopPlayersCache::Rows TopPlayersCache::read(const std::string& path)
{
  Rows rows;
  // Only a keyed cache is opened: a missing one is not created, a plain one is not rewritten.
  if (DBUtil::inspectFile(path) != DBUtil::FileKind::Keyed) return rows;
  if (DBUtil::initDB(path) != DBUtil::OK) {
    DBUtil::closeDB();
    return rows;
  }
  if (DBUtil::tableIsExist("TopPlayer")) {
    if (DBUtil::tableIsExist("TopPlayerEquipments")) {
      for (SqlRow& row : DBUtil::searchData({"select * from TopPlayerEquipments;", {}})) rows.equipments.push_back(std::move(row));
    }
    for (SqlRow& row : DBUtil::searchData({"select * from TopPlayer;", {}})) rows.players.push_back(std::move(row));
  }
  DBUtil::closeDB();
  cocos2d::log("leaderboard cache: %zu players", rows.players.size());
  return rows;
}
