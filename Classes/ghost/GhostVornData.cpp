/*
 * Holds one level's stored values and the reward lists looked up for it, and builds the SQL that
 * stores it. Only the five values given to initData go to the table; the reward fields are derived
 * again from the level config whenever initData runs.
 */
#include "ghost/GhostVornData.h"

#include "state/GameController.h"

#include <cstdlib>

namespace {

std::string textOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto it = map.find(key);
  return it == map.end() ? std::string() : it->second.asString();
}

}  // namespace

void GhostVornData::initData(int levelId, int ghostDifficulty, int levelRarity, int boss, int dead,
                             const cocos2d::ValueMap& levelConfig)
{
  // difficulty and rarity must be set before loadRewardData, which selects by them.
  level = levelId;
  difficulty = ghostDifficulty;
  rarity = levelRarity;
  bossId = boss;
  bossIsDead = dead;
  loadRewardData(levelConfig);
}

void GhostVornData::loadRewardData(const cocos2d::ValueMap& levelConfig)
{
  // On this and the other early returns the reward fields keep the values they had.
  if (difficulty < 1 || rarity < 1) return;
  const auto it = levelConfig.find(std::to_string(difficulty));
  if (it == levelConfig.end() || it->second.getType() != cocos2d::Value::Type::MAP) return;
  const cocos2d::ValueMap& entry = it->second.asValueMap();
  if (entry.empty()) return;
  const auto bonuses = GameController::split(textOf(entry, "rewaradAdd"), ";");
  // Rarity counts from 1: with "5;10;15", rarity 2 gives 10 and rarity 4 gives 0.
  rewardAdd = rarity <= static_cast<int>(bonuses.size()) ? std::atoi(bonuses[static_cast<size_t>(rarity - 1)].c_str()) : 0;
  dropIds = textOf(entry, "dropID");
  dropProbs = textOf(entry, "dropProb");
  rewardIds = textOf(entry, "rewardID");
  rewardNums = textOf(entry, "rewardNum");
}

SqlStatement GhostVornData::getCreateTableSql()
{
  return {std::string("create table if not exists ") + kTable +
              " (ghost_dungeon_level integer, ghost_dungeon_difficulty integer, ghost_dungeon_rarity integer,"
              " ghost_dungeon_boss_id integer, ghost_dungeon_boss_is_dead integer);",
          {}};
}

SqlStatement GhostVornData::getInsertSql() const
{
  // The bound values must stay in the order of the column names.
  return {std::string("insert into ") + kTable +
              " (ghost_dungeon_level, ghost_dungeon_difficulty, ghost_dungeon_rarity, ghost_dungeon_boss_id,"
              " ghost_dungeon_boss_is_dead) values (?, ?, ?, ?, ?);",
          {static_cast<long long>(level), static_cast<long long>(difficulty), static_cast<long long>(rarity),
           static_cast<long long>(bossId), static_cast<long long>(bossIsDead)}};
}
