// The sound switches of the game state, the sound functions and the scene music; the wall clock.
#include "StateTestSupport.h"

#include "state/TimeFunctions.h"
#include "ui/RecordManager.h"
#include "ui/SoundController.h"

#include "cocos2d/audio/AudioEngine.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

using cocos2d::experimental::AudioEngine;
using statetest::SaveTest;

namespace {

// Checks the sound and music switches of the game state against what the audio engine reports, and
// the clock readings together with the schedule keys built from them. The sound cases run on a
// fresh save at location 1, flip a flag through game() and then ask AudioEngine for the state,
// loop and volume of a track id. The engine and the flags outlive a case, so the fixture ends the
// one and switches the others back on afterwards. The clock cases need no save and hold a reading
// against bounds taken around it.
class SoundTest : public SaveTest {
 protected:
  void SetUp() override
  {
    SaveTest::SetUp();
    makeFreshSave();
    game()->setLocation(1);
  }
  void TearDown() override
  {
    SoundController::StopBGM();
    AudioEngine::end();
    game()->setSoundFlag(true);
    game()->setMusicFlag(true);
    // Switching the music flag on starts the music of the player's place, so the track begun two
    // lines up is stopped again and does not run on into the next case.
    SoundController::StopBGM();
  }
};

TEST_F(SoundTest, WithEffectsOffNothingPlaysAndLoopsAreNotRestartedLater)
{
  game()->setSoundFlag(true);
  const int heard = SoundController::PlaySoundWithType(140);
  // Fatal, because the state, loop and volume checks and the later comparison with heard + 1 mean
  // nothing without a real id.
  ASSERT_NE(heard, AudioEngine::INVALID_AUDIO_ID) << "sound 140 is part of the content";
  EXPECT_EQ(AudioEngine::getState(heard), AudioEngine::AudioState::PLAYING);
  EXPECT_FALSE(AudioEngine::isLoop(heard)) << "a sound effect plays once";
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(heard), 1.0f);
  SoundController::StopSoundWithSoundId(heard);

  game()->setSoundFlag(false);
  game()->setSoundFlagCache(-1);  // read back from the save
  EXPECT_EQ(SoundController::PlaySoundWithType(140), AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(SoundController::PlaySoundWithTypeLoop(140), AudioEngine::INVALID_AUDIO_ID);
  game()->setSoundFlag(true);
  SoundController::OpenEFFECT();
  // Nothing started in between: the loop asked for while off stays silent.
  const int loop = SoundController::PlaySoundWithTypeLoop(140);
  // The engine hands out ids one after another, so heard + 1 proves that neither call made with
  // effects off took one; a single hidden start would give heard + 2.
  EXPECT_EQ(loop, heard + 1);
  EXPECT_TRUE(AudioEngine::isLoop(loop));
}

TEST_F(SoundTest, TheMusicSwitchPlaysTheMusicOfWhereThePlayerIs)
{
  struct Case {
    int location, mode;
    bool barFloor, specialFloor;
    int scene;  // expected scene kind, 0 for the island record
  };
  // At location 2 the mode alone picks the record; at location 1 the two floor flags do, and with
  // neither set the town's is expected.
  const Case cases[] = {
      {2, 1, false, false, RecordManager::kMainRun}, {2, 2, false, false, RecordManager::kDreamRun},
      {2, 4, false, false, RecordManager::kEndlessRun}, {1, 1, true, false, RecordManager::kTavern},
      {1, 1, false, true, 0}, {1, 1, false, false, RecordManager::kTown},
  };
  for (const Case& c : cases) {
    game()->setLocation(c.location);
    game()->setChooseVornMode(c.mode);
    game()->setIsBarFloor(c.barFloor);
    game()->setIsSpecialFloor(c.specialFloor);
    const int before = SoundController::getMusicTrack();
    game()->setMusicFlag(false);
    EXPECT_NE(AudioEngine::getState(before), AudioEngine::AudioState::PLAYING);
    // The record is picked from the state found at this moment, so place, mode and floor flags
    // have to be set before the flag goes on.
    game()->setMusicFlag(true);
    const int track = SoundController::getMusicTrack();
    EXPECT_EQ(AudioEngine::getState(track), AudioEngine::AudioState::PLAYING) << c.location << "/" << c.mode;
    EXPECT_TRUE(AudioEngine::isLoop(track));
    if (c.scene != 0) {
      EXPECT_EQ(RecordManager::getInstance()->getCurrentScene(), c.scene) << c.location << "/" << c.mode;
    }
  }
  // TearDown puts back only the sound and music flags, so the floor flags are cleared here.
  game()->setIsBarFloor(false);
  game()->setIsSpecialFloor(false);
}

TEST_F(SoundTest, PausedMusicStaysPausedWhileMusicIsOff)
{
  game()->setMusicFlag(true);
  RecordManager::getInstance()->playSceneMusic(RecordManager::kTown, false);
  const int track = SoundController::getMusicTrack();
  ASSERT_EQ(AudioEngine::getState(track), AudioEngine::AudioState::PLAYING);
  SoundController::setBgVolume(0.25f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(track), 0.25f);
  SoundController::PauseBGM();
  game()->setMusicFlag(false);
  // getState answers ERROR for an id the engine no longer holds. A track that was merely left
  // paused would read PAUSED.
  EXPECT_EQ(AudioEngine::getState(track), AudioEngine::AudioState::ERROR) << "switching off stops every sound";
  RecordManager::getInstance()->playSceneMusic(RecordManager::kBoss, true);
  EXPECT_EQ(RecordManager::getInstance()->getCurrentScene(), RecordManager::kBoss) << "kept while music is off";
  EXPECT_EQ(SoundController::getMusicTrack(), AudioEngine::INVALID_AUDIO_ID) << "nothing started";

  // A paused track resumes only while music is on.
  const int paused = AudioEngine::play2d("1001.mp3", true, 1.0f);
  SoundController::setMusicTrack(paused);
  SoundController::PauseBGM();
  SoundController::ResumeBGM();
  EXPECT_EQ(AudioEngine::getState(paused), AudioEngine::AudioState::PAUSED);
  game()->setMusicFlag(true);  // plays the town's record in its place
  const int town = SoundController::getMusicTrack();
  SoundController::PauseBGM();
  SoundController::ResumeBGM();
  EXPECT_EQ(AudioEngine::getState(town), AudioEngine::AudioState::PLAYING);
}

TEST(TimeFunctionsTest, AReadingKeepsItsFractionInBothUnits)
{
  const struct {
    long long seconds, microseconds;
    double millis, secondsValue;
  } cases[] = {{3, 250, 3000.25, 3.00025}, {0, 0, 0.0, 0.0}, {1700000000, 999999, 1700000000999.999, 1700000000.999999}};
  for (const auto& c : cases) {
    // For 3 s and 250 µs the sums are 3 * 1000 + 250 / 1000 = 3000.25 and 3 + 250 / 1000000 =
    // 3.00025. Near 1.7e9 neighbouring doubles lie about 2.4e-7 apart, so the tolerance of 1e-6
    // for seconds is only some four steps.
    EXPECT_DOUBLE_EQ(timeMillisOf(c.seconds, c.microseconds), c.millis) << c.seconds << "." << c.microseconds;
    EXPECT_NEAR(timeSecondsOf(c.seconds, c.microseconds), c.secondsValue, 1e-6) << c.seconds << "." << c.microseconds;
  }
}

TEST(TimeFunctionsTest, TheValuesFollowTheWallClock)
{
  using std::chrono::system_clock;
  const double before = std::chrono::duration<double>(system_clock::now().time_since_epoch()).count();
  const double seconds = getCurrentTimeSeconds();
  const double millis = getCurrentTimeMillis();
  const double after = std::chrono::duration<double>(system_clock::now().time_since_epoch()).count();
  // The four readings are taken in the order before, seconds, millis, after, so each may not lie
  // below the one ahead of it, give or take a millisecond.
  EXPECT_GE(seconds, before - 1e-3);
  EXPECT_LE(seconds, after + 1e-3);
  EXPECT_GE(millis / 1000.0, seconds - 1e-3);
  EXPECT_LE(millis / 1000.0, after + 1e-3);
  // Sub-millisecond parts survive: over some readings one is not a whole number of milliseconds.
  bool fraction = false;
  for (int i = 0; i < 1000 && !fraction; ++i) {
    const double value = getCurrentTimeMillis();
    fraction = value != std::floor(value);
  }
  EXPECT_TRUE(fraction);
}

// The schedule keys carry the millisecond reading with its fraction, and no two are alike.
TEST(TimeFunctionsTest, ScheduleKeysAreTheMillisecondReadingAndNeverRepeat)
{
  std::set<std::string> keys;
  bool fraction = false;
  for (int i = 0; i < 200; ++i) {
    const double before = getCurrentTimeMillis();
    const std::string key = clockScheduleKey("guide_");
    const double after = getCurrentTimeMillis();
    // rfind with position 0 looks only at the start of the key, which makes it a prefix test; the
    // 6 below is the length of that prefix.
    ASSERT_EQ(key.rfind("guide_", 0), 0u) << key;
    const double reading = std::strtod(key.c_str() + 6, nullptr);
    // The text keeps microseconds: it is within a microsecond of the readings around it.
    EXPECT_GE(reading, before - 1e-3) << key;
    EXPECT_LE(reading, after + 1e-3) << key;
    fraction = fraction || reading != std::floor(reading);
    // insert reports false for a text already in the set, so a repeat is caught even when two keys
    // are made within the same microsecond.
    EXPECT_TRUE(keys.insert(key).second) << "repeated: " << key;
  }
  EXPECT_TRUE(fraction) << "the reading is not cut to whole milliseconds";
}

}  // namespace
