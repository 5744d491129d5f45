/*
 * Connects the dungeon's RewardVideoPort to the rewarded-video functions by installing a small
 * adapter that forwards each request.
 */
#include "app/VideoWiring.h"

#include "dungeon/runtime/RewardVideoPort.h"
#include "services/PelmoraADBridge.h"

#include <memory>

namespace {

class FrontVideoPort : public RewardVideoPort {
 public:
  // A button for a video only while a source runs and the day's limit allows one.
  bool canPlay(int adType) override { return canPlayRewardedVideo(adType); }
  void play(int adType, const std::string& name, std::function<void()> onReward) override
  {
    playRewardedVideo(adType, name, std::move(onReward));
  }
  void playUntilEnd(int adType, const std::string& name, std::function<void()> onReward,
                    std::function<void(bool)> onEnd) override
  {
    // The port's callers know only a bool, so kRewarded becomes true and any other end false;
    // onEnd may be empty.
    playRewardedVideo(adType, name, std::move(onReward), [onEnd](VideoEnd end) {
      if (onEnd) onEnd(end == VideoEnd::kRewarded);
    });
  }
};

}  // namespace

void VideoWiring::install() { RewardVideoPort::install(std::make_unique<FrontVideoPort>()); }

// Safe to repeat: a port already in place stays there.
void VideoWiring::installUnlessSet()
{
  if (!RewardVideoPort::isInstalled()) install();
}
