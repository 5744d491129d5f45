/*
 * Holds the one installed video port and hands out a base object that plays nothing while there is
 * none.
 */
#include "dungeon/runtime/RewardVideoPort.h"

#include "cocos2d/base/Log.h"

namespace {
std::unique_ptr<RewardVideoPort>& installed()
{
  static std::unique_ptr<RewardVideoPort> port;
  return port;
}
}  // namespace

RewardVideoPort& RewardVideoPort::get()
{
  static RewardVideoPort absent;
  return installed() ? *installed() : absent;
}

// The port held before is destroyed here, so a reference got earlier from get() must not be kept.
void RewardVideoPort::install(std::unique_ptr<RewardVideoPort> port) { installed() = std::move(port); }

bool RewardVideoPort::isInstalled() { return installed() != nullptr; }

bool RewardVideoPort::canPlay(int /*adType*/) { return false; }

void RewardVideoPort::play(int adType, const std::string& name, std::function<void()> /*onReward*/)
{
  cocos2d::log("dungeon: rewarded videos are not available yet (ad type %d, %s)", adType, name.c_str());
}

void RewardVideoPort::playUntilEnd(int adType, const std::string& name, std::function<void()> onReward,
                                   std::function<void(bool)> /*onEnd*/)
{
  // play is virtual, so a port that overrides only play still starts its video from here.
  play(adType, name, std::move(onReward));
}
