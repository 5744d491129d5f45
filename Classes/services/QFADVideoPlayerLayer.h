#pragma once

#include "services/QFADAdvertModel.h"
#include "services/QFADResourceLoadingRequestTask.h"

#include "cocos2d.h"

#include <functional>
#include <memory>
#include <string>

namespace cocos2d::experimental::ui {
class VideoPlayer;
}

// The ad's full-screen player: the movie through the engine's video player, the countdown circle
// that turns into the close button, and the end card the game draws itself when the movie ends.
// Nothing skips the movie: the close button comes when the countdown reaches 0 or the movie ends.
class QFADVideoPlayerLayer : public cocos2d::LayerColor, public QFADResourceLoadingDelegate {
 public:
  static constexpr const char* kName = "QFADVideoPlayer";
  static constexpr const char* kCountdownName = "QFADCountdown";
  static constexpr const char* kCloseName = "QFADClose";
  static constexpr const char* kEndCardName = "QFADEndCard";
  static constexpr const char* kDownloadName = "QFADDownload";
  static constexpr const char* kReloadName = "QFADReload";

  struct Events {
    std::function<void(int code)> message;  // delegate codes 2, 4 and 6
    std::function<void()> closed;
    // Opens an address outside the game; only checked http/https addresses reach it.
    std::function<void(const std::string& url)> open;
    // A streamed movie has loaded whole (told once).
    std::function<void()> loadedWhole;
  };

  static QFADVideoPlayerLayer* create(const QFADAdvertModel& ad, int seconds, Events events);

  // Plays a local movie; until then (and while it waits) the spinner shows.
  void playFile(const std::string& path);
  // Plays a streamed movie as its bytes arrive; the spinner shows until its first picture can come.
  void playAsset(std::shared_ptr<QFADStreamingAsset> asset);
  void loaderCacheProgress(QFADResourceLoadingRequestTask& /*loader*/, double /*progress*/) override {}
  void loaderFailLoadingWithError(QFADResourceLoadingRequestTask& /*loader*/, const std::string& /*error*/) override {}
  void playFailed();
  void handleTimer();
  void playBackFinished();
  void closeVideo();
  void downLoad();
  void reloadWebView();
  // The application leaving the foreground freezes the video, its sound and the countdown; its
  // return plays on and ticks the countdown at once. An audio interruption holds the video too.
  void applicationWillResignActive();
  void applicationDidBecomeActive();
  void audioInterruption(bool began);
  bool isSuspended() const { return _inactive || _interrupted; }

  int currentSecond() const { return _currentSecond; }
  bool isPlayFinish() const { return _isPlayFinish; }
  cocos2d::experimental::ui::VideoPlayer* player() const { return _player; }

  // True for an http or https address with a host.
  static bool isOpenableAddress(const std::string& url);

 private:
  bool init(const QFADAdvertModel& ad, int seconds, Events events);
  void showCloseButton();
  void showCountdown();
  void buildEndCard();
  void showEndCardPage(bool loaded);
  void startTimer();
  void listenTo(const char* event, std::function<void()> handler);

  QFADAdvertModel _ad;
  Events _events;
  int _currentSecond = 0;
  bool _isPlayFinish = false;
  bool _failed = false;
  bool _closed = false;
  bool _inactive = false;
  bool _interrupted = false;
  int _cardLoads = 0;
  cocos2d::experimental::ui::VideoPlayer* _player = nullptr;
  cocos2d::Node* _countdown = nullptr;
  cocos2d::Label* _countdownLabel = nullptr;
  cocos2d::Node* _close = nullptr;
  cocos2d::LayerColor* _endCard = nullptr;
  std::shared_ptr<QFADStreamingAsset> _asset;
};
