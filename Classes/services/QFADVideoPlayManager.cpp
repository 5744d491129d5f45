#include "services/QFADVideoPlayManager.h"

#include "services/QFADAlertView.h"
#include "services/QFADDownloadManager.h"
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
    _download.reset();
    if (_closed) _closed();
  };
  events.open = [this, alive](const std::string& url) {
    if (!alive.expired() && _opener) _opener(url);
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
  const std::string temp = QFADVideoFileManager::tempPath();
  const std::string cache = QFADVideoFileManager::cachePath(ad.videoUrl);
  if (_isPlaying) return false;
  std::error_code error;
  std::filesystem::remove(temp, error);
  std::filesystem::remove(QFADDownloadManager::partPath(temp), error);
  std::filesystem::remove(cache, error);
  auto* screen = open(ad, ad.seconds(), parent);
  if (!screen) return false;
  _download = QFADDownloadManager::create();
  std::weak_ptr<bool> alive = _alive;
  _download->downloadRanged(ad.videoUrl, temp, kStreamChunk, nullptr,
                            [this, alive, screen, temp, cache, url = ad.videoUrl](QFADDownloadManager::Failure failure) {
                              if (alive.expired() || _screen != screen) return;
                              if (failure != QFADDownloadManager::Failure::None) return screen->playFailed();
                              // The finished stream is kept in the cache; the temporary file stays.
                              const bool kept = QFADVideoFileManager::cacheTempFileWithFileName(QFADVideoFileManager::cacheName(url));
                              screen->playFile(kept ? cache : temp);
                            });
  return true;
}
