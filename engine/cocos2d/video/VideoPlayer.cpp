#include "cocos2d/video/VideoPlayer.h"

#include "cocos2d/base/Log.h"

NS_CC_BEGIN
namespace experimental {
namespace ui {

void VideoPlayer::play()
{
  if (_playing) {
    return;
  }
  log("VideoPlayer: video is not supported on this platform; '%s' ends at once", _videoSource.c_str());
  _playing = true;
  scheduleUpdate();
}

void VideoPlayer::stop()
{
  if (!_playing) {
    return;
  }
  _playing = false;
  unscheduleUpdate();
  report(EventType::STOPPED);
}

void VideoPlayer::update(float)
{
  unscheduleUpdate();
  // A listener may remove this player or stop it.
  retain();
  report(EventType::PLAYING);
  if (_playing) {
    _playing = false;
    report(EventType::COMPLETED);
  }
  release();
}

void VideoPlayer::report(EventType event)
{
  if (_eventCallback) {
    ccVideoPlayerCallback callback = _eventCallback;
    callback(this, event);
  }
}

}  // namespace ui
}  // namespace experimental
NS_CC_END
