#include "ui/RecordManager.h"

#include "data/GameSettings.h"
#include "ui/SoundController.h"

#include "cocos2d/audio/AudioEngine.h"

#include <string>

using cocos2d::experimental::AudioEngine;

RecordManager* RecordManager::getInstance()
{
  static RecordManager manager;
  return &manager;
}

int RecordManager::recordOfScene(int sceneKind)
{
  switch (sceneKind) {
    case kTown: return 1001;
    case kTavern: return 1005;
    case kMainRun:
    case kEndlessRun:
    case kDreamRun: return 1002;
    case kBoss: return 1003;
    default: return 0;
  }
}

void RecordManager::playSceneMusic(int sceneKind, bool useDefault)
{
  _currentScene = sceneKind;
  if (!GameSettings::shared().isOn(GameSettings::Switch::Music)) {
    return;
  }
  const int record = recordOfScene(sceneKind);
  if (record != 0 || useDefault) {
    play(record != 0 ? record : 1001);
    return;
  }
  AudioEngine::stop(SoundController::getMusicTrack());
  SoundController::setMusicTrack(AudioEngine::INVALID_AUDIO_ID);
}

void RecordManager::playRecordMusic(int record)
{
  if (GameSettings::shared().isOn(GameSettings::Switch::Music)) {
    play(record);
  }
}

void RecordManager::play(int record)
{
  AudioEngine::stop(SoundController::getMusicTrack());
  SoundController::setMusicTrack(AudioEngine::play2d(std::to_string(record) + ".mp3", true, 1.0f));
}
