#include "app/VideoPlayManager.h"

#include "cocos2d.h"

VideoPlayManager* VideoPlayManager::getInstance()
{
  static VideoPlayManager* instance = new VideoPlayManager();
  return instance;
}

void VideoPlayManager::playVideo(const std::string& fileName, PlayVideoFinishCallback* listener)
{
  cocos2d::log("video: no movie player on this platform, '%s' reports finished", fileName.c_str());
  _playing = true;
  _listener = listener;
  cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread([this] { onVideoFinished(); });
}

void VideoPlayManager::onVideoFinished()
{
  cocos2d::log("video finished");
  _playing = false;
  if (_listener) {
    PlayVideoFinishCallback* listener = _listener;
    _listener = nullptr;
    listener->onPlayVideoFinished();
  }
}

void iosResumeVideo()
{
  cocos2d::log("video: nothing to resume");
}
