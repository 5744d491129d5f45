#pragma once

#include <string>
#include <vector>

// An ad client that serves rewarded videos by placement: the mediation client and the second
// network are each one. Events come back on the main thread through the placement's listener;
// "extra" is the client's own information on the video, as JSON text.
class RewardedAdClient {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void adLoaded(const std::string& placement) = 0;
    virtual void adLoadFailed(const std::string& placement, const std::string& error) = 0;
    // The player earned the reward; the close follows.
    virtual void adRewarded(const std::string& placement, const std::string& extra) = 0;
    virtual void adStarted(const std::string& placement, const std::string& extra) = 0;
    // The video played to its end; the close follows.
    virtual void adPlayEnded(const std::string& placement, const std::string& extra) = 0;
    virtual void adShowFailed(const std::string& placement, const std::string& error, const std::string& extra) = 0;
    virtual void adClosed(const std::string& placement, bool rewarded, const std::string& extra) = 0;
    virtual void adClicked(const std::string& placement, const std::string& extra) = 0;
  };

  // What a client is started with: the app's key, the ad formats it will serve and the user.
  struct InitRequest {
    std::string appKey;
    std::vector<std::string> adFormats;
    std::string userId;
  };

  virtual ~RewardedAdClient() = default;
  // False, with the reason, when the client cannot serve videos in this run.
  [[nodiscard]] virtual bool initialise(const InitRequest& request, std::string& error) = 0;
  virtual void setListener(const std::string& placement, Listener* listener) = 0;
  virtual bool isReady(const std::string& placement) const = 0;
  virtual void load(const std::string& placement) = 0;
  virtual void show(const std::string& placement) = 0;
};

// What runs while no client is installed: it never starts, so no video is ever ready.
class UnavailableAdClient : public RewardedAdClient {
 public:
  bool initialise(const InitRequest& request, std::string& error) override;
  void setListener(const std::string&, Listener*) override {}
  bool isReady(const std::string&) const override { return false; }
  void load(const std::string& placement) override;
  void show(const std::string&) override {}
};
