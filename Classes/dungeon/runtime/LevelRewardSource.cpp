/*
 * Hands out the installed reward source through one shared pointer, or a static base object that
 * grants nothing while that pointer is null.
 */
#include "dungeon/runtime/LevelRewardSource.h"

#include "cocos2d/base/Log.h"

namespace {
LevelRewardSource gAbsent;
LevelRewardSource* gSource = nullptr;
}  // namespace

std::optional<LevelReward> LevelRewardSource::getNextReward(int difficulty)
{
  cocos2d::log("level rewards are not available yet (difficulty %d)", difficulty);
  return std::nullopt;
}

std::optional<SqlStatement> LevelRewardSource::receiveSql(const LevelReward& reward)
{
  cocos2d::log("level rewards are not available yet: reward %d is not stored", reward.id);
  return std::nullopt;
}

void LevelRewardSource::noteReceived(const LevelReward& /*reward*/) {}

LevelRewardSource& LevelRewardSource::get() { return gSource ? *gSource : gAbsent; }

// Only the pointer is held, so the source must outlive its installation.
void LevelRewardSource::install(LevelRewardSource* source) { gSource = source; }
