/*
 * Plays a movie by advancing a clock in update() and showing the picture MovieDecoder has due at
 * that time, with the sound queued slightly ahead on an AudioEngine stream. play() opens the
 * decoder, in the background when there is a reader, and schedules update(). A failed open is only
 * noted at first and then ends the playback from update(). Ending, whether by stop(), an error or
 * completion, goes through finish().
 */
#include "cocos2d/video/VideoPlayer.h"

#include "cocos2d/audio/AudioEngine.h"
#include "cocos2d/audio/AudioStreamPause.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/video/MovieDecoder.h"

#include <algorithm>

NS_CC_BEGIN
namespace experimental {
namespace ui {

namespace {

// How long a frame may wait for a picture the worker has not decoded yet.
constexpr std::chrono::milliseconds kPictureWait{250};
// Sound queued ahead of the picture, and the most the device may hold before sound is dropped.
constexpr double kSoundLead = 0.10;
constexpr double kSoundBacklogLimit = 0.30;

bool isRemote(const std::string& source)
{
  return source.find("://") != std::string::npos && source.compare(0, 7, "file://") != 0;
}

// A local path for a file name, a file:// address or a plain path; empty for a remote address.
std::string localPath(const std::string& source)
{
  const std::string fileScheme = "file://";
  if (source.compare(0, fileScheme.size(), fileScheme) == 0) {
    return source.substr(fileScheme.size());
  }
  if (isRemote(source)) {
    return {};
  }
  return FileUtils::getInstance()->fullPathForFilename(source);
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer()
{
  // Stopping the reader makes a waiting read fail, so the background open can return. It must have
  // returned before the members go, because it writes to _openError.
  if (_reader) {
    _reader->stop();
  }
  if (_opening.valid()) {
    _opening.wait();
  }
  if (_soundStream >= 0) {
    AudioEngine::closeStream(_soundStream);
  }
  CC_SAFE_RELEASE(_texture);
}

void VideoPlayer::play()
{
  if (_playing) {
    return;
  }
  if (getContentSize().equals(Size::ZERO)) {
    setContentSize(Director::getInstance()->getWinSize());
  }
  _playing = true;
  _paused = false;
  _startReported = false;
  _playFailed = false;
  _clock = 0.0;
  _picturesShown = 0;
  _lastPictureIndex = -1;
  _decoder.reset();
  if (_reader) {
    const bool sound = AudioEngine::lazyInit();
    // A rate of 0 makes the decoder leave the sound out when the audio engine is not available.
    const int rate = sound ? AudioEngine::getOutputSampleRate() : 0;
    const int channels = sound ? AudioEngine::getOutputChannels() : 0;
    // The task shares ownership of the reader but holds only a pointer to _openError, which is why
    // the destructor and finish() wait for it.
    _opening = std::async(std::launch::async, [reader = _reader, rate, channels, error = &_openError] {
      return MovieDecoder::open(reader, rate, channels, error);
    });
    scheduleUpdate();
    return;
  }
  const std::string path = localPath(_videoSource);
  // The reason logged when there is no path to try; a failed open replaces it.
  std::string error = isRemote(_videoSource) ? "only local files play" : "no such file";
  if (!path.empty()) {
    // The sound is mixed in the output's own rate and layout.
    const bool sound = AudioEngine::lazyInit();
    _decoder = MovieDecoder::open(path, sound ? AudioEngine::getOutputSampleRate() : 0,
                                  sound ? AudioEngine::getOutputChannels() : 0, &error);
  }
  if (!_decoder) {
    log("VideoPlayer: cannot play '%s': %s", _videoSource.c_str(), error.c_str());
    // Left for update() to report, so the listener is not called from inside play().
    _playFailed = true;
  } else if (_decoder->info().hasSound && _soundStream < 0) {
    _soundStream = AudioEngine::openStream();
  }
  scheduleUpdate();
}

void VideoPlayer::stop()
{
  if (!_playing) {
    return;
  }
  finish(EventType::STOPPED);
}

// These are also the node's own pause and resume (a node leaving or entering the scene): the
// scheduler, actions and listeners follow them as for any node.
void VideoPlayer::pause()
{
  Node::pause();
  // Only the first pause of a movie is reported; a repeated one reaches just the node.
  if (_playing && !_paused && !_playFailed) {
    _paused = true;
    // The sound queued ahead of the picture waits with it.
    if (_soundStream >= 0) {
      pauseAudioStream(_soundStream);
    }
    report(EventType::PAUSED);
  }
}

void VideoPlayer::resume()
{
  Node::resume();
  if (_playing && _paused) {
    _paused = false;
    if (_soundStream >= 0) {
      resumeAudioStream(_soundStream);
    }
    report(EventType::PLAYING);
  }
}

// Clears the state and lets go of the decoder and the stream before reporting, so the listener
// finds the player already stopped.
void VideoPlayer::finish(EventType event)
{
  _playing = false;
  _paused = false;
  unscheduleUpdate();
  if (_reader) {
    _reader->stop();
  }
  if (_opening.valid()) {
    _opening.wait();
    _opening = {};
  }
  _decoder.reset();
  if (_soundStream >= 0) {
    AudioEngine::closeStream(_soundStream);
    _soundStream = -1;
  }
  report(event);
}

void VideoPlayer::update(float delta)
{
  // A listener may remove this player or stop it.
  retain();
  if (_opening.valid()) {
    // A zero wait only polls, so a slow open does not hold up the frame.
    if (_opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      release();
      return;
    }
    // get() leaves the future invalid, so this block completes once for each open.
    _decoder = _opening.get();
    if (!_decoder) {
      log("VideoPlayer: cannot play '%s': %s", _videoSource.c_str(), _openError.c_str());
      _playFailed = true;
    } else if (_decoder->info().hasSound && _soundStream < 0) {
      _soundStream = AudioEngine::openStream();
    }
  }
  if (_playFailed) {
    finish(EventType::ERROR);
    release();
    return;
  }
  // The first pass leaves the clock at 0, so the time spent opening does not skip the start of the
  // movie.
  if (!_startReported) {
    _startReported = true;
    report(EventType::PLAYING);
  } else if (!_paused) {
    _clock += delta;
  }
  // Tested again because the listener called above may have stopped or paused the player.
  if (_playing && !_paused && _decoder) {
    if (auto picture = _decoder->pictureAt(_clock, kPictureWait)) {
      showPicture(picture->rgba, _decoder->info().width, _decoder->info().height);
      _lastPictureIndex = picture->index;
      ++_picturesShown;
    }
    queueSound();
    if (_decoder->finished()) {
      if (_decoder->failed()) {
        log("VideoPlayer: '%s' is damaged; it ends after %d pictures", _videoSource.c_str(), _picturesShown);
      }
      finish(EventType::COMPLETED);
    }
  }
  release();
}

void VideoPlayer::queueSound()
{
  if (_soundStream < 0) {
    return;
  }
  // With the clock at 2.0 this takes the sound up to 2.1 seconds that was not taken before.
  std::vector<int16_t> samples = _decoder->soundUntil(_clock + kSoundLead);
  const int rate = AudioEngine::getOutputSampleRate();
  const int channels = AudioEngine::getOutputChannels();
  if (samples.empty() || rate <= 0 || channels <= 0) {
    return;
  }
  // A device behind the clock (or none consuming) would let the sound drift after the picture.
  if (double(AudioEngine::getStreamBacklog(_soundStream)) / rate > kSoundBacklogLimit) {
    // These samples have already left the decoder, so they are dropped rather than tried again. At
    // 48000 Hz the limit is 14400 frames.
    return;
  }
  // The length is passed in frames: 960 stereo values are 480.
  AudioEngine::queueStream(_soundStream, samples.data(), samples.size() / size_t(channels));
}

void VideoPlayer::showPicture(const std::vector<uint8_t>& rgba, int width, int height)
{
  // The texture is reused from picture to picture and made anew only when there is none or the
  // update fails.
  if (!_texture || !_texture->updateWithData(rgba.data(), 0, 0, width, height)) {
    CC_SAFE_RELEASE_NULL(_texture);
    _texture = new Texture2D();
    if (!_texture->initWithData(rgba.data(), ssize_t(rgba.size()), Texture2D::PixelFormat::RGBA8888, width, height,
                                Size(float(width), float(height)))) {
      log("VideoPlayer: cannot make a %dx%d texture for '%s'", width, height, _videoSource.c_str());
      CC_SAFE_RELEASE_NULL(_texture);
      return;
    }
  }
  if (!_picture) {
    _backdrop = LayerColor::create(Color4B(_backdropColor.r, _backdropColor.g, _backdropColor.b, 255));
    addChild(_backdrop, 0);
    _picture = Sprite::createWithTexture(_texture);
    _picture->setName("VideoPicture");
    addChild(_picture, 1);
  } else if (_picture->getTexture() != _texture) {
    _picture->setTexture(_texture);
    _picture->setTextureRect(Rect(0, 0, float(width), float(height)));
  }
  layoutPicture();
}

void VideoPlayer::layoutPicture()
{
  const Size area = getContentSize();
  const Size picture = _texture->getContentSize();
  _backdrop->setContentSize(area);
  // For an 800x600 area and a 1600x900 picture the scales are 0.5 and 0.667. Filling uses 0.667
  // and shows the middle 1200 pixels, from x = 200. Keeping the ratio uses 0.5, giving 800x450
  // with the backdrop above and below. Otherwise each axis stretches by its own scale.
  float scaleX = area.width / picture.width;
  float scaleY = area.height / picture.height;
  Rect shown(0, 0, picture.width, picture.height);
  if (_aspectFill) {
    // Cover the area and draw only the middle of the picture that falls inside it.
    const float scale = std::max(scaleX, scaleY);
    scaleX = scaleY = scale;
    const float width = std::min(picture.width, area.width / scale);
    const float height = std::min(picture.height, area.height / scale);
    shown = Rect((picture.width - width) / 2, (picture.height - height) / 2, width, height);
  } else if (_keepAspectRatio) {
    scaleX = scaleY = std::min(scaleX, scaleY);
  }
  if (!_picture->getTextureRect().equals(shown)) _picture->setTextureRect(shown);
  _picture->setScale(scaleX, scaleY);
  _picture->setPosition(area.width / 2, area.height / 2);
}

void VideoPlayer::report(EventType event)
{
  if (_eventCallback) {
    // Calls a copy, so a listener that replaces the callback does not destroy the function being
    // run.
    ccVideoPlayerCallback callback = _eventCallback;
    callback(this, event);
  }
}

}  // namespace ui
}  // namespace experimental
NS_CC_END
