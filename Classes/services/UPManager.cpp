/*
 * Takes one rewarded-video request at a time, picks the ad source by language and reports how the
 * request ended. playVideo() checks the daily limit, stores the callbacks and shows a video. The
 * mediation client's events then arrive at the ad* methods, where adClosed() gives the reward and
 * ends the request. The current type, the callbacks and the rewarded flag describe that single
 * request, so a new one first ends the old. Daily counts live in DataController and are reached
 * through one table of types.
 */
#include "services/UPManager.h"

#include "data/DataController.h"
#include "services/IronSourceViewController.h"
#include "state/GameController.h"
#include "ui/MyUtil.h"

#include "cocos2d.h"

#include <utility>

namespace {

constexpr int kSimplifiedChinese = 1;

// Joins a type's limit to the functions that read and write its counter, so limit check, counting
// and daily reset all follow the same row.
struct AdType {
  int type;
  int limit;
  int (*count)();
  void (*setCount)(int);
};

// Types 5, 6 and 8 have no counter and no limit; every type not listed is refused.
constexpr AdType kCountedTypes[] = {
    {UPManager::kTypeTown, 20, &DataController::getADTownNum, &DataController::setADTownNum},
    {UPManager::kTypeSpinner, 1, &DataController::getADTurntableNum, &DataController::setADTurntableNum},
    {UPManager::kTypeShop, 20, &DataController::getADShopNum, &DataController::setADShopNum},
    {UPManager::kTypeRevive, 2, &DataController::getADRebirtNum, &DataController::setADRebirtNum},
    {UPManager::kTypeFish, 3, &DataController::getADFishNum, &DataController::setADFishNum},
    {UPManager::kTypePetExplore, 1, &DataController::getADPetExploreNum, &DataController::setADPetExploreNum},
};

const AdType* countedType(int adType)
{
  for (const AdType& entry : kCountedTypes) {
    if (entry.type == adType) return &entry;
  }
  return nullptr;
}

bool isUncounted(int adType)
{
  return adType == UPManager::kTypeSecondFish || adType == UPManager::kTypePacks ||
         adType == UPManager::kTypeSeasonTask;
}

// Settings of the build: the five mediation placements.
constexpr const char* kPlacementIds[UPManager::kPlacementCount] = {
    "b5f1a2c3d4e5f6", "b5f1a2c3d4e5f7", "b5f1a2c3d4e5f8", "b5f1a2c3d4e5f9", "b5f1a2c3d4e5fa"};

}  // namespace

UPManager* UPManager::getInstance()
{
  static UPManager* front = new UPManager();
  return front;
}

UPManager::UPManager()
{
  for (int i = 0; i < kPlacementCount; ++i) _placementIds[i] = kPlacementIds[i];
  // The reset is tied to the first getInstance() call, which creates the object.
  resetDailyCountsIfNewDay();
}

void UPManager::setMediationClient(RewardedAdClient* client)
{
  // Must come before the swap: a waiting load reads _mediation when it fires, so one left from the
  // old client would run on the new one.
  stopDelayedLoads();
  _mediation = client;
  // Cleared so that the set-up below runs again and the new client gets its listeners and loads.
  _mediationSetUp = false;
  rewardVideoShowCallback();
}

std::string UPManager::delayedLoadKey(int index) { return "UPManager.load." + std::to_string(index); }

void UPManager::stopDelayedLoads()
{
  cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
  // Starts at 1 because placement 0 is loaded directly and has no timer.
  for (int i = 1; i < kPlacementCount; ++i) scheduler->unschedule(delayedLoadKey(i), this);
}

void UPManager::rewardVideoShowCallback()
{
  // The flag is set only after the client and language checks pass, so a call that comes too early
  // can be repeated later, while repeats after a set-up do nothing.
  if (!_mediation || _mediationSetUp || GameController::getLanguage() != kSimplifiedChinese) return;
  _mediationSetUp = true;
  for (const std::string& placement : _placementIds) _mediation->setListener(placement, this);
  _mediation->load(_placementIds[0]);
  // Placement i+1 loads i seconds on. The delays run on the director's clock, not on a scene: the
  // set-up runs at launch before any scene, and a scene replaced within the 4 s would drop them.
  cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
  for (int i = 1; i < kPlacementCount; ++i) {
    const std::string placement = _placementIds[i];
    // Zero interval and zero repeats make each timer fire once after its delay. The four share one
    // target, so each needs a key of its own, "UPManager.load.1" to "UPManager.load.4";
    // stopDelayedLoads() uses the same keys.
    scheduler->schedule(
        [this, placement](float) {
          if (_mediation) _mediation->load(placement);
        },
        this, 0.0f, 0, static_cast<float>(i), false, delayedLoadKey(i));
  }
}

int UPManager::dailyLimit(int adType)
{
  if (const AdType* entry = countedType(adType)) return entry->limit;
  return isUncounted(adType) ? kUncountedLimit : 0;
}

int UPManager::playCount(int adType)
{
  const AdType* entry = countedType(adType);
  return entry ? entry->count() : 0;
}

// A town video is allowed at a count of 19 and refused at 20. An unknown type has limit 0 and
// count 0, and 0 < 0 refuses it.
bool UPManager::canPlayVideo(int adType)
{
  const int limit = dailyLimit(adType);
  const int count = playCount(adType);
  cocos2d::log("num ==== %d  playNum ======= %d ", limit, count);
  return count < limit;
}

bool UPManager::hasVideoSource() const
{
  // Tells only that a client is set; whether a video is loaded is asked in playVideo().
  if (GameController::getLanguage() == kSimplifiedChinese) return _mediation != nullptr;
  return IronSourceViewController::getInstance()->isInitialised();
}

void UPManager::playVideo(int adType, const std::string& tag, Reward onReward, End onEnd)
{
  if (!canPlayVideo(adType)) {
    cocos2d::log("ads: %s (type %d) has reached its limit for today", tag.c_str(), adType);
    // Told directly, without touching the stored callbacks, so a refused request does not disturb
    // one still under way.
    if (onEnd) onEnd(VideoEnd::kRefused);
    return;
  }
  // A request that is replaced before its video ended hears that it earned nothing.
  finish(VideoEnd::kNotRewarded);
  // The old request has to be finished before these fields change, or the new end callback would
  // get the old one's result.
  _currentAdType = adType;
  _rewardCallback = std::move(onReward);
  _endCallback = std::move(onEnd);
  _rewardedThisRequest = false;
  selectPlacement();
  if (GameController::getLanguage() == kSimplifiedChinese) {
    if (_mediation && _mediation->isReady(_currentPlacement)) {
      _mediation->show(_currentPlacement);
      return;
    }
    // The request does not wait for this load. It ends as not ready, and a later attempt may find
    // the video.
    if (_mediation) _mediation->load(_currentPlacement);
    finish(VideoEnd::kNotReady);
    return;
  }
  IronSourceViewController* second = IronSourceViewController::getInstance();
  if (second->adIsRead()) {
    second->playAds();
    return;
  }
  second->loadAds();
  finish(VideoEnd::kNotReady);
}

void UPManager::selectPlacement()
{
  // Indices do not follow the order of the cases: the spinner uses 2 and the shop 1. Types without
  // a case, such as revive and fish, share the last placement.
  switch (_currentAdType) {
    case kTypeTown: _currentPlacement = _placementIds[0]; break;
    case kTypeSpinner: _currentPlacement = _placementIds[2]; break;
    case kTypeShop: _currentPlacement = _placementIds[1]; break;
    case kTypePacks: _currentPlacement = _placementIds[3]; break;
    default: _currentPlacement = _placementIds[4]; break;
  }
}

void UPManager::giveReward()
{
  if (!_rewardCallback) return;
  // The callback stays until the next request replaces it: every reward runs it again.
  Reward reward = _rewardCallback;
  // endRequest() reads this flag to choose between rewarded and not rewarded.
  _rewardedThisRequest = true;
  // Runs a local copy, so a reward that starts another request can replace _rewardCallback without
  // destroying the function being run.
  reward();
  addPlayCount(_currentAdType);
}

void UPManager::addPlayCount(int adType)
{
  // Counting happens with the reward, not the start, so a video closed early uses up none of the
  // day's limit. Uncounted types have no row and are skipped.
  if (const AdType* entry = countedType(adType)) entry->setCount(entry->count() + 1);
}

// Stores a request like playVideo() does, but checks no limit, picks no placement and shows
// nothing.
void UPManager::holdRequest(int adType, Reward onReward, End onEnd)
{
  finish(VideoEnd::kNotRewarded);
  _currentAdType = adType;
  _rewardCallback = std::move(onReward);
  _endCallback = std::move(onEnd);
  _rewardedThisRequest = false;
}

void UPManager::refuseRequest()
{
  End told = takeEndCallback();
  if (told) told(VideoEnd::kRefused);
}

UPManager::End UPManager::takeEndCallback()
{
  End end = std::move(_endCallback);
  // A moved-from std::function is in an unspecified state, so it is emptied explicitly; finish()
  // relies on empty meaning no request is waiting.
  _endCallback = nullptr;
  return end;
}

void UPManager::endRequest() { finish(_rewardedThisRequest ? VideoEnd::kRewarded : VideoEnd::kNotRewarded); }

void UPManager::failRequest() { finish(VideoEnd::kFailed); }

void UPManager::finish(VideoEnd end)
{
  // A request hears its end at most once; a second end finds no callback and does nothing.
  if (!_endCallback) return;
  End told = std::move(_endCallback);
  // Cleared before the call, because the callback may start a new request whose own end callback
  // must survive.
  _endCallback = nullptr;
  told(end);
}

void UPManager::resetDailyCountsIfNewDay()
{
  // Once, at creation: a run that lasts past midnight UTC keeps counting on the old day.
  const long long now = MyUtil::getCurrentTimeLong();
  const long long last = DataController::getLastADUpdate();
  if (!DataController::isLaterUtcDay(last, now)) return;
  // The stored day moves on only when the counters are cleared, so later starts on the same UTC
  // day keep their counts.
  for (const AdType& entry : kCountedTypes) entry.setCount(0);
  DataController::setLastADUpdate(now);
}

void UPManager::muteSoundForVideo()
{
  GameController* game = GameController::getInstance();
  // Remembers what the player had already switched off, so that restoreSound() does not turn it
  // on. A second mute without a restore between would record the muted state as the player's
  // choice.
  _musicWasOff = !game->isMusicOn();
  if (!_musicWasOff) game->setMusicFlag(false);
  _soundWasOff = !game->isSoundOn();
  if (!_soundWasOff) game->setSoundFlag(false);
}

void UPManager::restoreSound()
{
  GameController* game = GameController::getInstance();
  if (!game->isMusicOn() && !_musicWasOff) game->setMusicFlag(true);
  if (!game->isSoundOn() && !_soundWasOff) game->setSoundFlag(true);
}

void UPManager::adLoaded(const std::string& placement)
{
  cocos2d::log("UPManager::onRewardedVideoLoadSuccess %s", placement.c_str());
}

void UPManager::adLoadFailed(const std::string& placement, const std::string& error)
{
  cocos2d::log("UPManager::onRewardedVideoLoadFailed %s, error:%s", placement.c_str(), error.c_str());
}

void UPManager::adRewarded(const std::string& placement, const std::string& extra)
{
  // The reward comes with the close.
  cocos2d::log("UPManager::onRewardedVideoDidRewardSuccessWithExtra %s with extra %s", placement.c_str(), extra.c_str());
}

void UPManager::adStarted(const std::string& placement, const std::string& extra)
{
  cocos2d::log("UPManager::onRewardedVideoPlayStartWithExtra %s , %s", placement.c_str(), extra.c_str());
  muteSoundForVideo();
}

void UPManager::adPlayEnded(const std::string& placement, const std::string& extra)
{
  cocos2d::log("UPManager::onRewardedVideoPlayEnd %s with extra %s", placement.c_str(), extra.c_str());
}

void UPManager::adShowFailed(const std::string& placement, const std::string& error, const std::string& extra)
{
  cocos2d::log("UPManager::onRewardedVideoShowFail %s, error:%s with extra:%s", placement.c_str(), error.c_str(),
               extra.c_str());
  // Reloads the placement before the owner is told, so a retry from the end callback comes after
  // the new load was requested.
  if (_mediation) _mediation->load(placement);
  failRequest();
}

void UPManager::adClosed(const std::string& placement, bool rewarded, const std::string& extra)
{
  cocos2d::log("UPManager::onRewardedVideoClose %s, isRewarded:%s , with extra:%s", placement.c_str(),
               rewarded ? "true" : "false", extra.c_str());
  restoreSound();
  // Has to precede endRequest(), which would otherwise report the request as not rewarded. For a
  // shop video at count 4 the reward runs, the count becomes 5 and the owner hears kRewarded.
  if (rewarded) giveReward();
  if (_mediation) _mediation->load(placement);
  endRequest();
}

void UPManager::adClicked(const std::string& placement, const std::string& extra)
{
  cocos2d::log("UPManager::onRewardedVideoClicked %s with extra %s", placement.c_str(), extra.c_str());
}
