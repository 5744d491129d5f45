/*
 * Combines a relic's four saved values with its configuration entry and supplies the SQL that
 * stores the saved part. setData takes the saved values and then calls loadConfig, which finds the
 * entry by id; configuration fields never reach the table. The statements carry their values
 * separately from the text, so the order of values must match the question marks.
 */
#include "ghost/GhostRelicData.h"

#include "ui/LocalString.h"

namespace {

// Finds the entry under the id written as text. A missing key and a value that is not a map both
// give null; otherwise the pointer leads into config and lasts only as long as it does.
const cocos2d::ValueMap* entryOf(const cocos2d::ValueMap& config, int id)
{
  const auto it = config.find(std::to_string(id));
  return it == config.end() || it->second.getType() != cocos2d::Value::Type::MAP ? nullptr : &it->second.asValueMap();
}

std::string textOf(const cocos2d::ValueMap& map, const char* key)
{
  const auto it = map.find(key);
  return it == map.end() ? std::string() : it->second.asString();
}

int intOf(const cocos2d::ValueMap& map, const char* key, int fallback)
{
  const auto it = map.find(key);
  return it == map.end() ? fallback : it->second.asInt();
}

}  // namespace

void GhostRelicData::setData(int relicId, int activation, int firstRewardClaimed, int success, const cocos2d::ValueMap& config)
{
  // The id is set before loadConfig, which looks up its entry by it.
  id = relicId;
  isActivation = activation;
  receiveFirstReward = firstRewardClaimed;
  isSuccess = success;
  loadConfig(config);
}

void GhostRelicData::loadConfig(const cocos2d::ValueMap& config)
{
  // An id of 0 means no relic, so nothing is read.
  if (id == 0) return;
  if (const cocos2d::ValueMap* entry = entryOf(config, id)) {
    // The current value is the fallback, so a missing number keeps what was there, at first 1. A
    // missing text becomes empty instead.
    difficultId = intOf(*entry, "difficultId", difficultId);
    styleId = intOf(*entry, "styleId", styleId);
    bossIcon = textOf(*entry, "bossIcon");
    des = LocalString::getLocalString(textOf(*entry, "des"));
    firstPassReward = textOf(*entry, "firstPassReward");
    dropShow = textOf(*entry, "dropShow");
    failAward = textOf(*entry, "failAward");
    victorAward = textOf(*entry, "victorAward");
    additionalRewards = textOf(*entry, "additionalRewards");
    number = textOf(*entry, "number");
    weight = textOf(*entry, "weight");
    activityAward = textOf(*entry, "activityAward");
    activityNum = textOf(*entry, "activityNum");
  }
  // The next id counts only if it has an entry of its own: with entries 1 to 10, relic 9 gets 10
  // and relic 10 gets 0. This is worked out even when the relic's own entry is missing.
  nextId = entryOf(config, id + 1) ? id + 1 : 0;
}

SqlStatement GhostRelicData::getCreateSql()
{
  return {std::string("create table if not exists ") + kTable +
              " (ghost_relic_id integer, ghost_relic_is_activation integer, ghost_relic_receive_first_reward integer,"
              " ghost_relic_is_success integer);",
          {}};
}

// The table declares no unique key, so each run adds another row. A relic that already has one is
// changed through getUpdateSql.
SqlStatement GhostRelicData::getInsertSql() const
{
  return {std::string("insert into ") + kTable +
              " (ghost_relic_id, ghost_relic_is_activation, ghost_relic_receive_first_reward, ghost_relic_is_success)"
              " values (?, ?, ?, ?);",
          {static_cast<long long>(id), static_cast<long long>(isActivation), static_cast<long long>(receiveFirstReward),
           static_cast<long long>(isSuccess)}};
}

// The id is bound twice, first as a column value and last for the where clause, which makes five
// values for five question marks. If no row has this id, nothing is written.
SqlStatement GhostRelicData::getUpdateSql() const
{
  return {std::string("update ") + kTable +
              " set ghost_relic_id = ?, ghost_relic_is_activation = ?, ghost_relic_receive_first_reward = ?,"
              " ghost_relic_is_success = ? where ghost_relic_id = ?;",
          {static_cast<long long>(id), static_cast<long long>(isActivation), static_cast<long long>(receiveFirstReward),
           static_cast<long long>(isSuccess), static_cast<long long>(id)}};
}
