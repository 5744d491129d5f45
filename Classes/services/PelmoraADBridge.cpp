#include "services/PelmoraADBridge.h"

#include "services/QFADRewardAdManager.h"
#include "services/UPManager.h"
#include "state/GameController.h"

namespace {
constexpr int kSimplifiedChinese = 1;
constexpr int kHighestPosition = 9;
}  // namespace

void PelmoraADManager::qfAdCallback(const std::string& message)
{
  UPManager* front = UPManager::getInstance();
  switch (QFADMessage::typeOf(message).value_or(0)) {
    case QFADMessage::kStarted:
      front->muteSoundForVideo();
      return;
    case QFADMessage::kFinished:
      front->restoreSound();
      front->giveReward();
      return;
    case QFADMessage::kNoAd: {
      auto reward = front->getRewardCallback();
      front->playVideo(front->getCurrentAdType(), _bridge->tag(), reward);
      return;
    }
    default:
      return;
  }
}

PelmoraADBridge* PelmoraADBridge::getInstance()
{
  static PelmoraADBridge bridge(QFADRewardAdManager::getInstance());
  return &bridge;
}

PelmoraADBridge::PelmoraADBridge(QFADRewardAdManager* module) : _module(module), _delegate(this) {}

void PelmoraADBridge::init(const std::string& gameName)
{
  _module->initAdSdk(gameName);
  _module->setDelegate(&_delegate);
}

std::string PelmoraADBridge::showRequest(int adType)
{
  const int position = adType >= 1 && adType + 1 <= kHighestPosition ? adType + 1 : 1;
  return "{\"adPosition\" : \"" + std::to_string(position) + "\"}";
}

void PelmoraADBridge::playVideo(int adType, const std::string& tag, std::function<void()> onReward)
{
  _tag = tag;
  UPManager* front = UPManager::getInstance();
  front->holdRequest(adType, std::move(onReward));
  if (!front->canPlayVideo(adType)) return;
  _module->showVideo(showRequest(adType));
}

void playRewardedVideo(int adType, const std::string& tag, std::function<void()> onReward)
{
  if (GameController::getLanguage() == kSimplifiedChinese && GameController::getInstance()->pelmoraAdEnabled) {
    PelmoraADBridge::getInstance()->playVideo(adType, tag, std::move(onReward));
  } else {
    UPManager::getInstance()->playVideo(adType, tag, std::move(onReward));
  }
}
