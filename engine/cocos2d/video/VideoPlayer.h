#pragma once

#include "cocos2d/scene/Node.h"

#include <functional>
#include <string>

NS_CC_BEGIN
namespace experimental {
namespace ui {

// This platform plays no video. The player logs that once per play() and, on the next frame,
// reports PLAYING then COMPLETED, so that callers waiting for the end go on.
class VideoPlayer : public Node {
 public:
  enum class EventType {
    PLAYING = 0,
    PAUSED,
    STOPPED,
    COMPLETED,
  };
  using ccVideoPlayerCallback = std::function<void(Ref* sender, EventType event)>;

  CREATE_FUNC(VideoPlayer);

  void setFileName(const std::string& videoPath) { _videoSource = videoPath; }
  const std::string& getFileName() const { return _videoSource; }
  void setURL(const std::string& videoURL) { _videoSource = videoURL; }
  const std::string& getURL() const { return _videoSource; }

  void play();
  // Reports STOPPED when a play() has not finished yet.
  void stop();
  bool isPlaying() const { return _playing; }

  void addEventListener(const ccVideoPlayerCallback& callback) { _eventCallback = callback; }

  // The frame after play(): the playback ends.
  void update(float delta) override;

 private:
  void report(EventType event);

  std::string _videoSource;
  bool _playing = false;
  ccVideoPlayerCallback _eventCallback;
};

}  // namespace ui
}  // namespace experimental
NS_CC_END
