#pragma once

#include "services/QFADAdvertModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cocos2d {
class Node;
}
class QFADResourceLoadingRequestTask;
class QFADVideoPlayerLayer;

// Starts the ad's player screen over the presenting node. A local start plays the cached file;
// an online start plays the video from its address while it downloads, through a loader that
// answers the player's byte requests with ranged downloads; once the whole video has loaded it is
// kept in the cache.
// Only one screen at a time: a start while one is open is ignored.
class QFADVideoPlayManager {
 public:
  using Callback = std::function<void(const std::string& message)>;
  using Opener = std::function<void(const std::string& url)>;

  static constexpr const char* kLoaderQueue = "QF.AD.SDK";

  QFADVideoPlayManager();
  ~QFADVideoPlayManager();

  void setDelegateCallback(Callback callback) { _callback = std::move(callback); }
  void setOpener(Opener opener) { _opener = std::move(opener); }
  // Told once a screen has closed (closing sends no delegate message).
  void setClosedCallback(std::function<void()> closed) { _closed = std::move(closed); }

  // False when a screen is open already.
  bool startPlayLocalVideo(const QFADAdvertModel& ad, cocos2d::Node* parent = nullptr);
  bool startPlayOnlineVideo(const QFADAdvertModel& ad, cocos2d::Node* parent = nullptr);

  // A plain play of the ad's video address: no flag, no state, no message and no end card.
  QFADVideoPlayerLayer* playVideo(const QFADAdvertModel& ad, cocos2d::Node* parent = nullptr);
  // Without an address the whole cache goes; with one, the file named by its path's last part.
  static bool clearVideoCache(const std::optional<std::string>& url);

  bool isPlaying() const { return _isPlaying; }
  QFADVideoPlayerLayer* screen() const { return _screen; }
  // The loader of the online play under way; null otherwise.
  QFADResourceLoadingRequestTask* loader() const { return _loader.get(); }

 private:
  QFADVideoPlayerLayer* open(const QFADAdvertModel& ad, int seconds, cocos2d::Node* parent);
  void send(int code);

  Callback _callback;
  Opener _opener;
  std::function<void()> _closed;
  bool _isPlaying = false;
  QFADAdvertModel _ad;
  QFADVideoPlayerLayer* _screen = nullptr;
  std::shared_ptr<QFADResourceLoadingRequestTask> _loader;
  std::shared_ptr<QFADResourceLoadingRequestTask> _directLoader;
  std::shared_ptr<bool> _alive;
};
