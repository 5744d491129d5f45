#include "services/QFADVideoPlayManager.h"

#include "services/QFADAlertView.h"
#include "services/QFADResourceLoadingRequestTask.h"
#include "services/QFADStreamingAsset.h"
#include "services/QFADUserDefaultManage.h"
#include "services/QFADVideoFileManager.h"
#include "services/QFADVideoPlayerLayer.h"

#include "cocos2d.h"

#include <filesystem>

QFADVideoPlayManager::QFADVideoPlayManager() : _alive(std::make_shared<bool>(true)) {}

QFADVideoPlayManager::~QFADVideoPlayManager() { *_alive = false; }

void QFADVideoPlayManager::send(int code)
{
  if (_callback) _callback(QFADMessage::text(code, _ad.adId));
}

QFADVideoPlayerLayer* QFADVideoPlayManager::open(const QFADAdvertModel& ad, int seconds, cocos2d::Node* parent)
{
  if (_isPlaying) return nullptr;
  parent = parent ? parent : QFADAlertView::activityViewController();
  if (!parent) return nullptr;
  _isPlaying = true;
  _ad = ad;
  std::weak_ptr<bool> alive = _alive;
  QFADVideoPlayerLayer::Events events;
  events.message = [this, alive](int code) {
    if (alive.expired()) return;
    if (code == QFADMessage::kFinished) QFADUserDefaultManage::setLastSortId(_ad.sortId);
    send(code);
  };
  events.closed = [this, alive] {
    if (alive.expired()) return;
    _isPlaying = false;
    _screen = nullptr;
    if (_loader) {
      _loader->stopDownload();
      _loader->setDelegate(nullptr);
      _loader.reset();
    }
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
  parent->addChild(_screen, QFADAlertView::kZOrder - 1);
  send(QFADMessage::kStarted);
  return _screen;
}

bool QFADVideoPlayManager::startPlayLocalVideo(const QFADAdvertModel& ad, cocos2d::Node* parent)
{
  auto* screen = open(ad, ad.seconds() + 1, parent);
  if (!screen) return false;
  screen->playFile(QFADVideoFileManager::cachePath(ad.videoUrl));
  return true;
}

bool QFADVideoPlayManager::startPlayOnlineVideo(const QFADAdvertModel& ad, cocos2d::Node* parent)
{
  if (_isPlaying) return false;
  std::error_code error;
  std::filesystem::remove(QFADVideoFileManager::tempPath(), error);
  // A copy that turned up meanwhile is replaced by the one this play stores.
  std::filesystem::remove(QFADVideoFileManager::cachePath(ad.videoUrl), error);
  auto* screen = open(ad, ad.seconds(), parent);
  if (!screen) return false;
  _loader = QFADResourceLoadingRequestTask::initWithAdvertModel(ad);
  _loader->setDelegate(screen);
  _loader->setAdvertModel(ad);
  auto asset = QFADStreamingAsset::create(QFADResourceLoadingRequestTask::streamingAddress(ad.videoUrl));
  asset->setResourceLoaderDelegate(_loader, kLoaderQueue);
  screen->playAsset(std::move(asset));
  return true;
}
