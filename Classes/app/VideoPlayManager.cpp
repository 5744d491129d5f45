/*
 * Runs one movie at a time through a cocos2d video player and reports its end once. playVideo sets
 * the player, the playing flag and the listener together, and they are cleared by the end event,
 * by the player leaving its scene, or by forgetForNewLaunch. The player belongs to its parent
 * node; the pointer kept here holds no reference.
 */
#include "app/VideoPlayManager.h"

#include "ui/DeviceFunctions.h"

#include "cocos2d.h"
#include "cocos2d/video/VideoPlayer.h"

using cocos2d::experimental::ui::VideoPlayer;

VideoPlayManager* VideoPlayManager::getInstance()
{
  static VideoPlayManager* instance = new VideoPlayManager();
  return instance;
}

bool VideoPlayManager::playVideo(const std::string& fileName, PlayVideoFinishCallback* listener,
                                 cocos2d::Node* parent, int zOrder)
{
  if (_playing) {
    return false;
  }
  if (!parent) {
    parent = cocos2d::Director::getInstance()->getRunningScene();
  }
  if (!parent) {
    return false;
  }
  auto* player = VideoPlayer::create();
  player->setName("GameVideo");
  player->setFileName(findMovieFile(fileName));
  player->setContentSize(cocos2d::Director::getInstance()->getWinSize());
  player->addEventListener([this, player](cocos2d::Ref*, VideoPlayer::EventType event) {
    // Playing and paused are not ends; other events finish the movie. The comparison with _player
    // ignores a second end event, since the first one cleared it.
    if (event == VideoPlayer::EventType::PLAYING || event == VideoPlayer::EventType::PAUSED || player != _player) {
      return;
    }
    // Cleared before the removal, so that the exit callback no longer matches and leaves the
    // listener for onVideoFinished to call.
    _player = nullptr;
    player->removeFromParent();
    onVideoFinished();
  });
  // A player taken away with its scene ends the game's video without a listener to tell.
  player->setOnExitCallback([this, player] {
    if (_player == player) {
      _player = nullptr;
      _playing = false;
      _listener = nullptr;
    }
  });
  parent->addChild(player, zOrder);
  // The state is in place before play starts, so an event raised during play already finds its
  // player.
  _player = player;
  _playing = true;
  _listener = listener;
  player->play();
  return true;
}

std::string VideoPlayManager::findMovieFile(const std::string& fileName)
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  const std::string caches = getCachesDirectory();
  // With caches "C/", identifier "a.b" and file "m.mp4", the order is "C/m.mp4", then
  // "C/a.b/m.mp4", then the plain name.
  for (const std::string& path : {caches + fileName, caches + getBundleIdentifier() + "/" + fileName}) {
    if (files->isFileExist(path)) {
      return path;
    }
  }
  return fileName;
}

void VideoPlayManager::forgetForNewLaunch()
{
  _player = nullptr;
  _playing = false;
  _listener = nullptr;
}

void VideoPlayManager::onVideoFinished()
{
  cocos2d::log("===========视频播放结束的回调===============");
  _playing = false;
  if (_listener) {
    PlayVideoFinishCallback* listener = _listener;
    // The listener is cleared before it is called, so it can start another movie with its own
    // listener from inside the callback.
    _listener = nullptr;
    listener->onPlayVideoFinished();
  }
}

void iosResumeVideo()
{
  if (VideoPlayer* player = VideoPlayManager::getInstance()->getPlayer()) {
    player->resume();
  }
}
