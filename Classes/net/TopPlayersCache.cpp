#include "net/TopPlayersCache.h"

#include "data/DBUtil.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

std::string TopPlayersCache::defaultPath() { return cocos2d::FileUtils::getInstance()->getWritablePath() + "TopPlayers.db"; }

TopPlayersCache::Rows TopPlayersCache::read(const std::string& path)
{
  Rows rows;
  // Only a keyed cache is opened (one that cannot be written is read as it stands): a missing one
  // is not created, a plain one is not rewritten.
  const DBUtil::FileKind kind = DBUtil::inspectFile(path);
  if (kind != DBUtil::FileKind::Keyed && kind != DBUtil::FileKind::ReadOnly) return rows;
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
