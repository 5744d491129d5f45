#pragma once

#include "services/RewardedAdClient.h"

#include <string>

// The game's one controller of the second ad network, which serves rewarded videos in every
// language but simplified Chinese. It is started once per launch; the front asks it whether a
// video is loaded and shows or loads one, and it passes the network's events back to the front.
class IronSourceViewController : public RewardedAdClient::Listener {
 public:
  static constexpr const char* kUserId = "demoapp";
  static constexpr const char* kAdFormat = "rewardedvideo";
  static constexpr const char* kPlacementName = "新广告";

  static IronSourceViewController* getInstance();

  // The network's client (not owned); the start uses it. Null puts "no network" back.
  void setClient(RewardedAdClient* client);
  // The app key of the network, a setting of the build (8 hexadecimal digits); the start hands it on.
  void setAppKey(const std::string& appKey) { _appKey = appKey; }
  // The start: initialises the network and, when that succeeds, loads a first video.
  void viewDidLoad();
  bool adIsRead() const;
  void loadAds();
  void playAds();
  bool isInitialised() const { return _initialised; }

  void adLoaded(const std::string& placement) override;
  void adLoadFailed(const std::string& placement, const std::string& error) override;
  void adRewarded(const std::string& placement, const std::string& extra) override;
  void adStarted(const std::string& placement, const std::string& extra) override;
  void adPlayEnded(const std::string& placement, const std::string& extra) override;
  void adShowFailed(const std::string& placement, const std::string& error, const std::string& extra) override;
  void adClosed(const std::string& placement, bool rewarded, const std::string& extra) override;
  void adClicked(const std::string& placement, const std::string& extra) override;

 private:
  IronSourceViewController() = default;

  RewardedAdClient* _client = nullptr;
  std::string _appKey;
  // Stands for the network's rewarded-ad object: present only after a successful start.
  bool _initialised = false;
};
