#pragma once

#include "cocos2d/base/Macros.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

NS_CC_BEGIN
namespace experimental {

// Playback options shared by a group of sounds.
class AudioProfile {
 public:
  std::string name;
  // Concurrent instances allowed under this profile; 0 means no limit.
  unsigned int maxInstances = 0;
  // Seconds that must pass between two starts under this profile.
  double minDelay = 0.0;
};

// Sound effects and music on SDL2_mixer: one id per playing instance, one mixer channel each.
class AudioEngine {
 public:
  enum class AudioState {
    ERROR = -1,
    INITIALZING,
    PLAYING,
    PAUSED,
  };

  static const int INVALID_AUDIO_ID;
  static const float TIME_UNKNOWN;

  static bool lazyInit();
  // Stops everything, frees the cache and closes the audio device.
  static void end();

  static AudioProfile* getDefaultProfile();
  static AudioProfile* getProfile(int audioID);
  static AudioProfile* getProfile(const std::string& profileName);

  // Returns an id >= 1, or INVALID_AUDIO_ID when the file is missing or cannot be decoded.
  static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                    const AudioProfile* profile = nullptr);

  static void setLoop(int audioID, bool loop);
  static bool isLoop(int audioID);
  // Clamped to 0..1.
  static void setVolume(int audioID, float volume);
  static float getVolume(int audioID);

  static void pause(int audioID);
  static void pauseAll();
  static void resume(int audioID);
  static void resumeAll();
  static void stop(int audioID);
  static void stopAll();

  static bool setCurrentTime(int audioID, float time);
  static float getCurrentTime(int audioID);
  static float getDuration(int audioID);
  static AudioState getState(int audioID);

  // Called on the main thread once the sound ends by itself (not after stop()).
  static void setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback);

  static int getMaxAudioInstance();
  static bool setMaxAudioInstance(int maxInstances);

  // Names asked to play or preload whose file (nor its .wav twin) exists, sorted; end() forgets them.
  static std::vector<std::string> getFilesNotFound();

  // A stream of 16-bit interleaved samples at the output's rate and channel count, mixed over the
  // sounds (a movie's sound). openStream returns INVALID_AUDIO_ID without an audio device.
  static int openStream();
  static void queueStream(int streamID, const int16_t* samples, size_t frames);
  // Frames queued and not yet played.
  static size_t getStreamBacklog(int streamID);
  static void closeStream(int streamID);
  static int getOutputSampleRate();
  static int getOutputChannels();

  static void preload(const std::string& filePath);
  static void uncache(const std::string& filePath);
  static void uncacheAll();
};

}  // namespace experimental
NS_CC_END
