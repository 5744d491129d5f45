#include "net/TopPlayersCache.h"

#include "data/DBUtil.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

std::string TopPlayersCache::defaultPath() { return cocos2d::FileUtils::getInstance()->getWritablePath() + "TopPlayers.db"; }

TopPlayersCache::Rows TopPlayersCache::read(const std::string& path)
{
  Rows rows;
  // A keyed cache is opened (one that cannot be written is read as it stands), a missing one is
  // opened and so left behind empty; a plain one is not rewritten.
  const DBUtil::FileKind kind = DBUtil::inspectFile(path);
  if (kind != DBUtil::FileKind::Keyed && kind != DBUtil::FileKind::ReadOnly && kind != DBUtil::FileKind::Missing) return rows;
  if (DBUtil::initDB(path) != DBUtil::OK) {
    DBUtil::closeDB();
    return rows;
  }
  // The database is written out only by a first write: the schema stamp makes the empty file.
  if (kind == DBUtil::FileKind::Missing && !DBUtil::excSql({"pragma user_version = 0;", {}})) {
    cocos2d::log("leaderboard cache: %s could not be made", path.c_str());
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
