/*
 * Puts the ad's player screen on a node and connects it to the manager's callbacks and, for remote
 * videos, to a loader. Both start methods go through open(), which claims the playing flag; the
 * screen's closed event gives it back. For an online play, the screen reads from a streaming
 * asset, the asset asks the loader for bytes, and the loader has the screen as its delegate.
 * playVideo stands apart, with its own loader and without touching the flag.
 */
#include "services/QFADVideoPlayManager.h"

#include "services/QFADAlertView.h"
#include "services/QFADHTTPRequest.h"
#include "services/QFADResourceLoadingRequestTask.h"
#include "services/QFADStreamingAsset.h"
#include "services/QFADUserDefaultManage.h"
#include "services/QFADVideoFileManager.h"
#include "services/QFADVideoPlayerLayer.h"

#include "cocos2d.h"

#include <filesystem>

QFADVideoPlayManager::QFADVideoPlayManager() : _alive(std::make_shared<bool>(true)) {}

// The manager holds the only strong reference to the token, so its end makes the weak copies in
// the events expire.
QFADVideoPlayManager::~QFADVideoPlayManager() { *_alive = false; }

void QFADVideoPlayManager::send(int code)
{
  // The text carries the id of the ad in _ad, so that must be set before anything is sent.
  if (_callback) _callback(QFADMessage::text(code, _ad.adId));
}

QFADVideoPlayerLayer* QFADVideoPlayManager::open(const QFADAdvertModel& ad, int seconds, cocos2d::Node* parent)
{
  if (_isPlaying) return nullptr;
  parent = parent ? parent : QFADAlertView::activityViewController();
  if (!parent) return nullptr;
  // Claimed after the checks, so a refused start changes nothing.
  _isPlaying = true;
  _ad = ad;
  // The events capture a bare this and may outlive the manager. A weak copy lets them notice; a
  // shared one would keep the token alive for good.
  std::weak_ptr<bool> alive = _alive;
  QFADVideoPlayerLayer::Events events;
  events.message = [this, alive](int code) {
    if (alive.expired()) return;
    // Stored before the message goes out, so a callback that reads the last sort id sees this
    // ad's.
    if (code == QFADMessage::kFinished) QFADUserDefaultManage::setLastSortId(_ad.sortId);
    send(code);
  };
  events.closed = [this, alive] {
    if (alive.expired()) return;
    _isPlaying = false;
    _screen = nullptr;
    if (_loader) {
      _loader->stopDownload();
      // The asset shares ownership of the loader, so dropping it here may not end it; detaching
      // keeps it from calling a screen that has closed.
      _loader->setDelegate(nullptr);
      _loader.reset();
    }
    // Comes last: the flag is free by now, so the callback may start the next play, and that
    // play's loader is not the one cleared above.
    if (_closed) _closed();
  };
  events.open = [this, alive](const std::string& url) {
    if (!alive.expired() && _opener) _opener(url);
  };
  events.loadedWhole = [this, alive] {
    if (!alive.expired() && _loader) _loader->setCacheFinished(true);
  };
  _screen = QFADVideoPlayerLayer::create(ad, seconds, std::move(events));
  QFADAlertView::hideHud(parent);
  // One below kZOrder, so that anything added to the same parent at kZOrder draws over the player.
  parent->addChild(_screen, QFADAlertView::kZOrder - 1);
  send(QFADMessage::kStarted);
  return _screen;
}

bool QFADVideoPlayManager::startPlayLocalVideo(const QFADAdvertModel& ad, cocos2d::Node* parent)
{
  // An ad of 15 seconds opens the screen with 16 here, but with 15 in startPlayOnlineVideo.
  auto* screen = open(ad, ad.seconds() + 1, parent);
  if (!screen) return false;
  screen->playFile(QFADVideoFileManager::cachePath(ad.videoUrl));
  return true;
}

bool QFADVideoPlayManager::startPlayOnlineVideo(const QFADAdvertModel& ad, cocos2d::Node* parent)
{
  // Tested here as well as in open(), because the files deleted next may belong to the play under
  // way.
  if (_isPlaying) return false;
  std::error_code error;
  // QFADVideoFileManager::createFile takes up a temporary file by its size alone, so another
  // video's bytes must not be left there. A file that is already missing is no failure.
  std::filesystem::remove(QFADVideoFileManager::tempPath(), error);
  // A copy that turned up meanwhile is replaced by the one this play stores.
  std::filesystem::remove(QFADVideoFileManager::cachePath(ad.videoUrl), error);
  auto* screen = open(ad, ad.seconds(), parent);
  if (!screen) return false;
  _loader = QFADResourceLoadingRequestTask::initWithAdvertModel(ad);
  // The loader is connected before playAsset, since reads by the player can set off requests at
  // once.
  _loader->setDelegate(screen);
  _loader->setAdvertModel(ad);
  auto asset = QFADStreamingAsset::create(QFADResourceLoadingRequestTask::streamingAddress(ad.videoUrl));
  asset->setResourceLoaderDelegate(_loader, kLoaderQueue);
  screen->playAsset(std::move(asset));
  return true;
}

QFADVideoPlayerLayer* QFADVideoPlayManager::playVideo(const QFADAdvertModel& ad, cocos2d::Node* parent)
{
  parent = parent ? parent : QFADAlertView::activityViewController();
  if (!parent) return nullptr;
  _ad = ad;
  std::weak_ptr<bool> alive = _alive;
  QFADVideoPlayerLayer::Events events;
  events.closed = [this, alive] {
    if (alive.expired() || !_directLoader) return;
    _directLoader->stopDownload();
    _directLoader->setDelegate(nullptr);
    _directLoader.reset();
  };
  auto* screen = QFADVideoPlayerLayer::create(ad, ad.seconds(), std::move(events), true);
  parent->addChild(screen, QFADAlertView::kZOrder - 1);
  // An address without a host is played as a file path, with no loader or asset.
  if (qfadHostOf(ad.videoUrl).empty()) {
    screen->playFile(ad.videoUrl);
    return screen;
  }
  // The engine plays no remote address itself: its bytes come through a loader that keeps nothing.
  _directLoader = QFADResourceLoadingRequestTask::initWithAdvertModel(ad);
  _directLoader->setDelegate(screen);
  auto asset = QFADStreamingAsset::create(QFADResourceLoadingRequestTask::streamingAddress(ad.videoUrl));
  asset->setResourceLoaderDelegate(_directLoader, kLoaderQueue);
  screen->playAsset(std::move(asset));
  return screen;
}

bool QFADVideoPlayManager::clearVideoCache(const std::optional<std::string>& url)
{
  if (!url) return QFADVideoFileManager::clearCache(std::nullopt);
  std::string path = *url;
  const size_t scheme = path.find("://");
  // Cuts scheme and host, so a bare host is not mistaken for a file name; with no slash after it,
  // the path is empty and the call returns false.
  if (scheme != std::string::npos) {
    const size_t slash = path.find('/', scheme + 3);
    path = slash == std::string::npos ? std::string() : path.substr(slash);
  }
  path = path.substr(0, path.find_first_of("?#"));
  const size_t last = path.rfind('/');
  // "/a/b.mp4?x=1" has lost its query by now and gives "b.mp4". A path ending in a slash gives an
  // empty name, which must be refused: joined to the cache folder it would mean the folder itself,
  // and everything in it would be deleted.
  const std::string name = last == std::string::npos ? path : path.substr(last + 1);
  // A name that would leave the cache folder names nothing in it.
  if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) return false;
  return QFADVideoFileManager::clearCache(name);
}
