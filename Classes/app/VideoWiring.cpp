#include "app/VideoWiring.h"

#include "dungeon/runtime/RewardVideoPort.h"
#include "services/UPManager.h"

#include <memory>

namespace {

class FrontVideoPort : public RewardVideoPort {
 public:
  bool canPlay(int adType) override { return UPManager::getInstance()->canPlayVideo(adType); }
  void play(int adType, const std::string& name, std::function<void()> onReward) override
  {
    UPManager::getInstance()->playVideo(adType, name, std::move(onReward));
  }
  void playUntilEnd(int adType, const std::string& name, std::function<void()> onReward,
                    std::function<void(bool)> onEnd) override
  {
    UPManager::getInstance()->playVideo(adType, name, std::move(onReward), [onEnd](VideoEnd end) {
      if (onEnd) onEnd(end == VideoEnd::kRewarded);
    });
  }
};

}  // namespace

void VideoWiring::install() { RewardVideoPort::install(std::make_unique<FrontVideoPort>()); }
