#pragma once

#include "services/QFADAdvertModel.h"

#include <functional>
#include <memory>
#include <string>

namespace cocos2d {
class Node;
}
class QFADDownloadManager;
class QFADVideoPlayerLayer;

// Starts the ad's player screen over the presenting node. A local start plays the cached file;
// an online start downloads the video in ranges into "tmp/VideoTemp.mp4" while the screen and its
// countdown run, stores it as the cache file once it passes its checks and plays it from there.
// Only one screen at a time: a start while one is open is ignored.
class QFADVideoPlayManager {
 public:
  using Callback = std::function<void(const std::string& message)>;
  using Opener = std::function<void(const std::string& url)>;

  static constexpr long long kStreamChunk = 128 * 1024;

  QFADVideoPlayManager();
  ~QFADVideoPlayManager();

  void setDelegateCallback(Callback callback) { _callback = std::move(callback); }
  void setOpener(Opener opener) { _opener = std::move(opener); }
  // Told once a screen has closed (closing sends no delegate message).
  void setClosedCallback(std::function<void()> closed) { _closed = std::move(closed); }

  // False when a screen is open already.
  bool startPlayLocalVideo(const QFADAdvertModel& ad, cocos2d::Node* parent = nullptr);
  bool startPlayOnlineVideo(const QFADAdvertModel& ad, cocos2d::Node* parent = nullptr);

  bool isPlaying() const { return _isPlaying; }
  QFADVideoPlayerLayer* screen() const { return _screen; }

 private:
  QFADVideoPlayerLayer* open(const QFADAdvertModel& ad, int seconds, cocos2d::Node* parent);
  void send(int code);

  Callback _callback;
  Opener _opener;
  std::function<void()> _closed;
  bool _isPlaying = false;
  QFADAdvertModel _ad;
  QFADVideoPlayerLayer* _screen = nullptr;
  std::shared_ptr<QFADDownloadManager> _download;
  std::shared_ptr<bool> _alive;
};
