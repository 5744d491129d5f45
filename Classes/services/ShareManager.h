#pragma once

#include "services/SharePlatform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Sharing the game to the chat app (its timeline) or the social network, and the daily share
// reward: the first successful share of a UTC day, while the share switch is on, earns 30
// diamonds. A share that is refused or fails stores and grants nothing.
class ShareManager {
 public:
  static constexpr int kChatApp = 0;
  static constexpr int kSocialNetwork = 1;
  static constexpr int kShareDiamonds = 30;
  static constexpr int kFirstShareText = 521001;
  static constexpr int kShareTexts = 6;
  static constexpr const char* kNotInstalledTip = "700061";
  static constexpr const char* kRewardTip = "700059";
  static constexpr const char* kNoRewardTip = "700022";
  static constexpr const char* kFailedTip = "700023";
  // Chat-app response codes.
  static constexpr int kChatSent = 0;
  static constexpr int kChatFailed = -3;
  static constexpr int kChatRefused = -4;

  // What the game state and the web services hand the manager; the defaults read them.
  struct Sources {
    std::function<bool()> shareSwitch;
    std::function<std::optional<long long>()> serverTime;
    std::function<void(const std::string& text)> showTip;
    // Asks the switch server again; the answer comes later.
    std::function<void()> refreshSwitches;
    // Told of each successful share, rewarded or not (the achievements count it).
    std::function<void()> shareSucceeded;
    // Runs the comment reward once, a while after the store page opened (the achievements own it).
    std::function<void()> commentReward;
  };

  struct Outcome {
    bool grant = false;
    const char* tip = kNoRewardTip;
  };
  // The reward rule: a grant only with the switch on and now on a later UTC day than the last share.
  static Outcome rewardFor(bool switchOn, long long lastShare, long long now);

  static ShareManager* getInstance();

  // None puts the desktop's "not installed" platform back.
  void setPlatform(std::unique_ptr<SharePlatform> platform);
  SharePlatform& platform() { return *_platform; }
  // Unset members keep the game's own.
  void setSources(Sources sources);
  void setStoreLink(std::string link) { _storeLink = std::move(link); }

  bool isShareSwitchOn() const;
  void refreshSwitches() const { _sources.refreshSwitches(); }
  void shareGame(int channel, int kind);
  std::string getShareText() const;
  const std::string& getStoreLink() const { return _storeLink; }
  bool isChatAppInstalled() { return _platform->isChatAppInstalled(); }
  void sendShareMessage(int channel, int kind, const std::string& text, const std::string& link);
  void onShareSucceeded(int channel);
  void onShareFailed();
  // The chat app's answer to a send-message request.
  void onChatResponse(int code);
  int getShareChannel() const { return _channel; }
  int getShareKind() const { return _kind; }
  // The comment button: opens the store page, then the comment reward is scheduled.
  void commentGame();
  // The comment reward alone, for a rating prompt that opened the store page itself.
  void rewardComment() const { _sources.commentReward(); }

 private:
  ShareManager();
  void tip(const std::string& text) const;

  std::unique_ptr<SharePlatform> _platform;
  Sources _sources;
  std::string _storeLink;
  int _channel = kChatApp;
  int _kind = 0;
};

// The social network's share dialog and its results.
class FacebookManager {
 public:
  static FacebookManager* getInstance();
  void facebookShare(const std::string& text, const std::string& link);
  void onShareCompleted(const std::string& results);
  void onShareFailed(const std::string& error);
  void onShareCancelled();
};
