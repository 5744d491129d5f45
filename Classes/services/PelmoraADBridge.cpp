/*
 * Sends a rewarded-video request either through the ad module or straight to UPManager, the front,
 * which holds the callbacks on both paths. init connects the delegate and the end hook, and the
 * module path stays closed until it has run. Module messages then mute the sound, give the reward
 * or hand the request to the front. _waiting marks a request whose end the module still owes, and
 * _muted a sound turned off here.
 */
#include "services/PelmoraADBridge.h"

#include "services/QFADRewardAdManager.h"
#include "state/GameController.h"

namespace {
constexpr int kSimplifiedChinese = 1;
constexpr int kHighestPosition = 9;

bool publisherPath()
{
  return GameController::getLanguage() == kSimplifiedChinese && GameController::getInstance()->pelmoraAdEnabled &&
         PelmoraADBridge::getInstance()->isStarted();
}
}  // namespace

void PelmoraADManager::qfAdCallback(const std::string& message)
{
  switch (QFADMessage::typeOf(message).value_or(0)) {
    case QFADMessage::kStarted: return _bridge->started();
    case QFADMessage::kFinished: return _bridge->finished();
    case QFADMessage::kNoAd: return _bridge->fallBack();
    default: return;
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
  _module->setRequestEnded([this] { requestEnded(); });
  _started = true;
}

std::string PelmoraADBridge::showRequest(int adType)
{
  // Types 1 to 8 move up by one, so 1 asks for position 2 and 8 for 9; anything else, such as 0 or
  // 9, asks for position 1.
  const int position = adType >= 1 && adType + 1 <= kHighestPosition ? adType + 1 : 1;
  return "{\"adPosition\" : \"" + std::to_string(position) + "\"}";
}

void PelmoraADBridge::playVideo(int adType, const std::string& tag, std::function<void()> onReward, UPManager::End onEnd)
{
  _tag = tag;
  UPManager* front = UPManager::getInstance();
  // The request is held before the check so that a refusal already has its callbacks in the front.
  front->holdRequest(adType, std::move(onReward), std::move(onEnd));
  if (!front->canPlayVideo(adType)) return front->refuseRequest();
  // Set before the call, so an end reported from inside showVideo is still passed on.
  _waiting = true;
  _module->showVideo(showRequest(adType));
}

void PelmoraADBridge::started()
{
  _muted = true;
  UPManager::getInstance()->muteSoundForVideo();
}

// Gives the reward but leaves _waiting set; the request ends in requestEnded.
void PelmoraADBridge::finished()
{
  UPManager* front = UPManager::getInstance();
  if (_muted) front->restoreSound();
  _muted = false;
  front->giveReward();
}

// Restarts the same request in the front with its type, tag and callbacks. Clearing _waiting keeps
// a later requestEnded from the module from ending it a second time.
void PelmoraADBridge::fallBack()
{
  // The request goes on in the front, which tells its end.
  _waiting = false;
  UPManager* front = UPManager::getInstance();
  UPManager::End end = front->takeEndCallback();
  front->playVideo(front->getCurrentAdType(), _tag, front->getRewardCallback(), std::move(end));
}

void PelmoraADBridge::requestEnded()
{
  UPManager* front = UPManager::getInstance();
  // A screen closed before its video ended (or one that failed) gives the player's sound back.
  if (_muted) front->restoreSound();
  _muted = false;
  if (!_waiting) return;
  // Cleared before endRequest, because an end callback that starts a new video would set it again
  // and a later clear would lose that.
  _waiting = false;
  front->endRequest();
}

void playRewardedVideo(int adType, const std::string& tag, std::function<void()> onReward, UPManager::End onEnd)
{
  // The path is chosen anew for each request, so a language change counts from the next one.
  if (publisherPath()) {
    PelmoraADBridge::getInstance()->playVideo(adType, tag, std::move(onReward), std::move(onEnd));
  } else {
    UPManager::getInstance()->playVideo(adType, tag, std::move(onReward), std::move(onEnd));
  }
}

bool canPlayRewardedVideo(int adType)
{
  UPManager* front = UPManager::getInstance();
  return (publisherPath() || front->hasVideoSource()) && front->canPlayVideo(adType);
}
