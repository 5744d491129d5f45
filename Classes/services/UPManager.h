#pragma once

#include "services/RewardedAdClient.h"

#include <array>
#include <functional>
#include <string>

// How a video request ended, told once to the caller of every request.
enum class VideoEnd {
  kRewarded,     // the reward callback ran
  kNotRewarded,  // the video was closed before it earned its reward
  kRefused,      // the day's limit is reached, or the type has none
  kNotReady,     // no video was ready; one is loading for the next request
  kFailed,       // the source could not show the video
};

// The one front through which features ask for a rewarded video. It keeps per ad type how many
// videos were rewarded on the current UTC day of server time, picks the source (the mediation
// client in simplified Chinese, the second network otherwise), runs the caller's reward once when
// the video earned it and switches music and effects off while a video plays.
class UPManager : public RewardedAdClient::Listener {
 public:
  using Reward = std::function<void()>;
  using End = std::function<void(VideoEnd)>;

  static constexpr int kTypeTown = 0;
  static constexpr int kTypeSpinner = 1;
  static constexpr int kTypeShop = 2;
  static constexpr int kTypeRevive = 3;
  static constexpr int kTypeFish = 4;
  static constexpr int kTypeSecondFish = 5;
  static constexpr int kTypePacks = 6;
  static constexpr int kTypePetExplore = 7;
  static constexpr int kTypeSeasonTask = 8;
  // The limit of a type that has no day counter.
  static constexpr int kUncountedLimit = 999;
  static constexpr int kPlacementCount = 5;

  static UPManager* getInstance();

  // The mediation client of the simplified-Chinese game (not owned; null: none).
  void setMediationClient(RewardedAdClient* client);

  // The type's limit and today's count; a type outside the table has limit 0.
  static int dailyLimit(int adType);
  static int playCount(int adType);
  bool canPlayVideo(int adType);
  // Whether the source of the current language was started: with none, no video can come.
  bool hasVideoSource() const;
  // Returns at once. onReward runs at most once, when the video earned its reward; onEnd is told
  // once how the request ended, whatever happened.
  void playVideo(int adType, const std::string& tag, Reward onReward, End onEnd = {});

  // Runs the stored reward and counts it for the current type. The reward stays stored until the
  // next request replaces it, so a second close or a later reward runs it again.
  void giveReward();
  // Ends the current request: rewarded when giveReward ran for it, else not rewarded.
  void endRequest();
  void failRequest();
  void muteSoundForVideo();
  void restoreSound();
  // Restarts the six day counters when the device time lies on a later UTC day than the last
  // reset. Run once, at creation.
  void resetDailyCountsIfNewDay();

  int getCurrentAdType() const { return _currentAdType; }
  // The publisher bridge keeps its request here, so that the reward, counters and end serve both
  // paths. A request it replaces hears that it earned nothing.
  void holdRequest(int adType, Reward onReward, End onEnd = {});
  // Tells the held request that the day's limit refused it (its type and reward stay held).
  void refuseRequest();
  // Hands the held request's end over (the bridge's fall-back passes it on to playVideo).
  End takeEndCallback();
  const Reward& getRewardCallback() const { return _rewardCallback; }
  const std::string& getCurrentPlacement() const { return _currentPlacement; }
  const std::string& placementId(int index) const { return _placementIds.at(index); }

  // The mediation client's events.
  void adLoaded(const std::string& placement) override;
  void adLoadFailed(const std::string& placement, const std::string& error) override;
  void adRewarded(const std::string& placement, const std::string& extra) override;
  void adStarted(const std::string& placement, const std::string& extra) override;
  void adPlayEnded(const std::string& placement, const std::string& extra) override;
  void adShowFailed(const std::string& placement, const std::string& error, const std::string& extra) override;
  void adClosed(const std::string& placement, bool rewarded, const std::string& extra) override;
  void adClicked(const std::string& placement, const std::string& extra) override;

 private:
  UPManager();
  void rewardVideoShowCallback();
  void stopDelayedLoads();
  static std::string delayedLoadKey(int index);
  void selectPlacement();
  void addPlayCount(int adType);
  void finish(VideoEnd end);

  RewardedAdClient* _mediation = nullptr;
  bool _mediationSetUp = false;
  std::string _currentPlacement;
  std::array<std::string, kPlacementCount> _placementIds;
  Reward _rewardCallback;
  End _endCallback;
  bool _rewardedThisRequest = false;
  int _currentAdType = 0;
  bool _musicWasOff = false;
  bool _soundWasOff = false;
};
