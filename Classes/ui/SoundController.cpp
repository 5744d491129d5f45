/*
 * Plays numbered sound files and remembers the audio id of the music track. Both play calls go
 * through play, which tells the listeners first and then asks the sound switch. Volume, pause and
 * resume act on the remembered track, which is set from outside; the state is shared by the whole
 * program.
 */
#include "ui/SoundController.h"

#include "data/GameSettings.h"

#include "cocos2d.h"

#include <utility>

using cocos2d::experimental::AudioEngine;

namespace {
int musicTrack = AudioEngine::INVALID_AUDIO_ID;
std::function<void(int)> requestListener;
std::function<void(int)> loopListener;
}  // namespace

void SoundController::setRequestListener(std::function<void(int sound)> listener)
{
  requestListener = std::move(listener);
}

void SoundController::setLoopRequestListener(std::function<void(int sound)> listener)
{
  loopListener = std::move(listener);
}

int SoundController::play(int sound, bool loop)
{
  // Comes before the switch test, so listeners also hear of muted requests.
  if (requestListener) requestListener(sound);
  if (loop && loopListener) loopListener(sound);
  if (!GameSettings::shared().isOn(GameSettings::Switch::Sound)) {
    return AudioEngine::INVALID_AUDIO_ID;
  }
  return AudioEngine::play2d(std::to_string(sound) + ".mp3", loop, 1.0f);
}

int SoundController::PlaySoundWithType(int sound)
{
  return play(sound, false);
}

int SoundController::PlaySoundWithTypeLoop(int sound)
{
  return play(sound, true);
}

void SoundController::StopSoundWithSoundId(int audioId)
{
  AudioEngine::stop(audioId);
}

void SoundController::StopBGM()
{
  AudioEngine::stopAll();
  // stopAll has ended the track too, so its id must not be used again.
  musicTrack = AudioEngine::INVALID_AUDIO_ID;
}

void SoundController::setBgVolume(float volume)
{
  AudioEngine::setVolume(musicTrack, volume);
}

void SoundController::PauseBGM()
{
  AudioEngine::pause(musicTrack);
}

void SoundController::ResumeBGM()
{
  // With music switched off, a paused track stays paused.
  if (GameSettings::shared().isOn(GameSettings::Switch::Music)) {
    AudioEngine::resume(musicTrack);
  }
}

void SoundController::setMusicTrack(int audioId)
{
  musicTrack = audioId;
}

int SoundController::getMusicTrack()
{
  return musicTrack;
}
