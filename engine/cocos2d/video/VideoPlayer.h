#pragma once

#include "cocos2d/scene/Node.h"
#include "cocos2d/video/MovieDecoder.h"

#include <functional>
#include <future>
#include <memory>
#include <string>

NS_CC_BEGIN
class LayerColor;
class Sprite;
class Texture2D;
namespace experimental {
namespace ui {

// Plays a local movie file inside the scene: its pictures are drawn as a texture over black,
// fitted to (or, with aspect fill, covering) the node's content size (the window's when none is set), its sound goes out through
// the audio engine. The movie runs on the scheduler's clock, so a headless run shows every picture
// at its time; sound is queued a little ahead of the picture and dropped when the device falls
// behind, so the two stay in step. A file that cannot be played reports ERROR on the next frame.
// Nothing ends a movie early but stop().
class VideoPlayer : public Node {
 public:
  enum class EventType {
    PLAYING = 0,
    PAUSED,
    STOPPED,
    COMPLETED,
    ERROR,
  };
  using ccVideoPlayerCallback = std::function<void(Ref* sender, EventType event)>;

  CREATE_FUNC(VideoPlayer);
  VideoPlayer();
  ~VideoPlayer() override;

  void setFileName(const std::string& videoPath) { _videoSource = videoPath; }
  const std::string& getFileName() const { return _videoSource; }
  // Only local paths play (file:// or a plain path); a remote address reports ERROR.
  void setURL(const std::string& videoURL) { _videoSource = videoURL; }
  const std::string& getURL() const { return _videoSource; }
  // Plays the bytes of a reader instead (the name stays for the logs). The movie is opened off the
  // main thread, so a reader that waits for its bytes holds no frame: PLAYING comes once it is
  // open. stop() and the player's end stop the reader.
  void setReader(std::shared_ptr<MovieDecoder::Reader> reader) { _reader = std::move(reader); }

  void play();
  // Reports STOPPED when a play() has not finished yet.
  void stop();
  void pause();
  void resume();
  bool isPlaying() const { return _playing; }

  void setKeepAspectRatioEnabled(bool enabled) { _keepAspectRatio = enabled; }
  // Kept in its aspect ratio, the picture covers the whole node and what overflows is cut off.
  void setAspectFillEnabled(bool enabled) { _aspectFill = enabled; }
  // The colour around a picture kept in its aspect ratio; black by default.
  void setBackdropColor(const Color3B& color) { _backdropColor = color; }

  void addEventListener(const ccVideoPlayerCallback& callback) { _eventCallback = callback; }

  // Seconds of the movie played.
  double getPlaybackTime() const { return _clock; }
  // Pictures drawn since play(), and the index of the last one in its file.
  int getPicturesShown() const { return _picturesShown; }
  int getLastPictureIndex() const { return _lastPictureIndex; }
  // The texture pictures are drawn with; null before the first one.
  Texture2D* getPictureTexture() const { return _texture; }

  void update(float delta) override;

 private:
  void report(EventType event);
  void finish(EventType event);
  void showPicture(const std::vector<uint8_t>& rgba, int width, int height);
  void queueSound();
  void layoutPicture();

  std::string _videoSource;
  bool _playing = false;
  bool _paused = false;
  bool _startReported = false;
  bool _keepAspectRatio = true;
  bool _aspectFill = false;
  bool _playFailed = false;
  double _clock = 0.0;
  int _picturesShown = 0;
  int _lastPictureIndex = -1;
  int _soundStream = -1;
  std::unique_ptr<MovieDecoder> _decoder;
  std::shared_ptr<MovieDecoder::Reader> _reader;
  std::future<std::unique_ptr<MovieDecoder>> _opening;
  std::string _openError;
  Color3B _backdropColor = Color3B::BLACK;
  LayerColor* _backdrop = nullptr;
  Sprite* _picture = nullptr;
  Texture2D* _texture = nullptr;
  ccVideoPlayerCallback _eventCallback;
};

}  // namespace ui
}  // namespace experimental
NS_CC_END
