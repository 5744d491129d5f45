#pragma once

#include <functional>
#include <memory>
#include <string>

// Rewarded videos as the dungeon's dialogs use them (ad type 3 the revival, 6 the stair cards).
// Until the ad services are installed, no video can be played: canPlay answers false, play logs
// "not available yet" and never rewards.
class RewardVideoPort {
 public:
  virtual ~RewardVideoPort() = default;
  static RewardVideoPort& get();
  // None puts the "not available yet" one back.
  static void install(std::unique_ptr<RewardVideoPort> port);
  static bool isInstalled();

  // Whether one more video of the ad type may be shown today.
  virtual bool canPlay(int adType);
  // Plays a video; onReward runs (on the main thread) only when the player earned the reward.
  virtual void play(int adType, const std::string& name, std::function<void()> onReward);
  // The same, and onEnd is told once whether the request ended with the reward. A port that
  // cannot tell the end plays without it.
  virtual void playUntilEnd(int adType, const std::string& name, std::function<void()> onReward,
                            std::function<void(bool rewarded)> onEnd);
};
