#pragma once

#include "services/QFADAdvertModel.h"
#include "services/QFADEndCardPage.h"
#include "services/QFADPlayerWinController.h"
#include "services/QFADResourceLoadingRequestTask.h"

#include "cocos2d.h"

#include <functional>
#include <memory>
#include <string>

namespace cocos2d::experimental::ui {
class VideoPlayer;
}

// The ad's full-screen player: the movie through the engine's video player, the countdown circle
// that turns into the close button, and the end card page loaded from the ad's banner address at
// the start and shown when the movie ends. Nothing skips the movie: the close button comes when
// the countdown reaches 0 or the movie ends. The root turns so that the movie keeps its own
// orientation on the window.
class QFADVideoPlayerLayer : public cocos2d::LayerColor, public QFADResourceLoadingDelegate {
 public:
  static constexpr const char* kName = "QFADVideoPlayer";
  static constexpr const char* kCountdownName = "QFADCountdown";
  static constexpr const char* kCloseName = "QFADClose";
  static constexpr const char* kEndCardName = "QFADEndCard";
  static constexpr const char* kDownloadName = "QFADDownload";
  static constexpr const char* kReloadName = "QFADReload";
  static constexpr const char* kStateChangedNotification = "QFADPlayerStateChangedNotification";
  // The end card's stand-in when its page cannot be loaded.
  static constexpr const char* kErrorPage = "ad/error.html";

  // Playback states.
  static constexpr long long kBuffering = 1;
  static constexpr long long kPlaying = 2;
  static constexpr long long kPreparing = 3;
  static constexpr long long kSuspended = 4;
  // Interface orientations: portrait, upside down, landscape right and left.
  static constexpr int kPortrait = 1;
  static constexpr int kPortraitUpsideDown = 2;
  static constexpr int kLandscapeRight = 3;
  static constexpr int kLandscapeLeft = 4;
  static constexpr long long kLandscapeVideo = 1;
  static constexpr long long kPortraitVideo = 2;

  struct Events {
    std::function<void(int code)> message;  // delegate codes 2, 4 and 6
    std::function<void()> closed;
    // Opens an address outside the game; only checked http/https addresses reach it.
    std::function<void(const std::string& url)> open;
    // A streamed movie has loaded whole (told once).
    std::function<void()> loadedWhole;
  };

  // A direct play has a white backdrop, no turn and no end card.
  static QFADVideoPlayerLayer* create(const QFADAdvertModel& ad, int seconds, Events events, bool direct = false);

  // Plays a local movie.
  void playFile(const std::string& path);
  // Plays a streamed movie as its bytes arrive.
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

  // A new state queues the spinner rule for the next frame and posts the state notice.
  void setState(long long state);
  long long state() const { return _state; }
  bool isShowHud() const { return _isShowHud; }
  // The turn in degrees that keeps an ad of that orientation upright on the interface.
  static int getTransformArc(long long adOrientation, int interfaceOrientation);
  // The window's: landscape right when it is wider than high, else portrait.
  static int interfaceOrientation();

  int currentSecond() const { return _currentSecond; }
  bool isPlayFinish() const { return _isPlayFinish; }
  cocos2d::experimental::ui::VideoPlayer* player() const { return _player; }
  cocos2d::Node* endCard() const { return _endCard; }
  const QFADEndCardPage& endCardPage() const { return _page; }
  // Made without a mask: the screen turns its root itself.
  const QFADPlayerWinController& controller() const { return _controller; }

  // True for an http or https address with a host.
  static bool isOpenableAddress(const std::string& url);

 private:
  bool init(const QFADAdvertModel& ad, int seconds, Events events, bool direct);
  void layOut(bool direct);
  void showCloseButton();
  void showCountdown();
  void buildEndCard();
  void loadEndCardPage(const std::string& html);
  void loadErrorPage();
  void startTimer();
  void spinnerRule();
  void watchBuffer();
  void listenTo(const char* event, std::function<void()> handler);
  cocos2d::Vec2 cornerPosition() const;

  QFADAdvertModel _ad;
  Events _events;
  int _currentSecond = 0;
  long long _state = 0;
  bool _isShowHud = false;
  bool _isPlayFinish = false;
  bool _closed = false;
  bool _inactive = false;
  bool _interrupted = false;
  int _cardLoads = 0;
  cocos2d::experimental::ui::VideoPlayer* _player = nullptr;
  cocos2d::Node* _countdown = nullptr;
  cocos2d::Label* _countdownLabel = nullptr;
  cocos2d::Node* _close = nullptr;
  cocos2d::LayerColor* _endCard = nullptr;
  QFADEndCardPage _page;
  QFADPlayerWinController _controller;
  std::shared_ptr<QFADStreamingAsset> _asset;
};
