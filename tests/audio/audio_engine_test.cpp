/*
 * Plays small generated WAV files through AudioEngine and checks ids, states, callbacks and log
 * lines, then forks while the mixer runs and feeds a raw stream. Sounds advance in real time on
 * SDL_mixer's own thread, while finish callbacks come out of the Director's main loop, so tests
 * that wait for sound both sleep and step frames. The engine is static and shared by the whole
 * process. A test therefore has to end it when done, which the fixture's TearDown does and the
 * stream test does for itself.
 */
#include "cocos2d/audio/AudioEngine.h"
#include "cocos2d/audio/AudioStreamPause.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

USING_NS_CC;
using experimental::AudioEngine;

namespace {

// A mono 16-bit PCM WAV of a 440 Hz square wave.
std::string writeWav(const std::string& name, float seconds)
{
  // VORN_DATA_DIR must be set, since a std::string cannot be built from the null that getenv
  // returns otherwise.
  const std::string path = std::string(std::getenv("VORN_DATA_DIR")) + "/" + name;
  const uint32_t rate = 22050;
  // The fraction is dropped: 0.05 seconds gives 1102 samples, or 2204 bytes of data.
  const uint32_t samples = uint32_t(rate * seconds);
  const uint32_t dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // Both helpers write numbers in the machine's byte order, and WAV wants little-endian, so the
  // files come out right on little-endian machines.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
  // data header make 36, plus the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (uint32_t i = 0; i < samples; ++i) {
    // The sign flips every 25 samples, so a period is 50 and the tone 22050 / 50 = 441 Hz. The
    // cast of -8000 wraps to 57536, which has the same 16 bits.
    u16(uint16_t((i / 25) % 2 ? 8000 : -8000));
  }
  return path;
}

class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The sink holds a pointer to this fixture, so it must be taken out before the fixture is
    // destroyed.
    setLogSink([this](const std::string& line) { logLines.push_back(line); });
  }
  void TearDown() override
  {
    // The engine ends first and the sink goes last, so lines logged during the shutdown still land
    // in a living vector.
    AudioEngine::end();
    Director::getInstance()->reset();
    setLogSink(nullptr);
  }

  // Steps frames until done() or about two seconds of real time have passed.
  template <typename Done>
  bool stepUntil(Done done)
  {
    // Up to 200 frames of at least 10 ms give the two seconds. The sleep lets the mixer thread
    // play on, and mainLoop delivers what has finished.
    for (int frame = 0; frame < 200 && !done(); ++frame) {
      Director::getInstance()->mainLoop(1.0f / 60.0f);
      SDL_Delay(10);
    }
    return done();
  }

  void stepFrames(int frames)
  {
    for (int frame = 0; frame < frames; ++frame) {
      Director::getInstance()->mainLoop(1.0f / 60.0f);
      SDL_Delay(10);
    }
  }

  // Counts matching lines, not matches: a line that holds the text twice adds one.
  int countLines(const std::string& text) const
  {
    int count = 0;
    for (const auto& line : logLines) {
      count += line.find(text) != std::string::npos;
    }
    return count;
  }

  std::vector<std::string> logLines;
};

TEST_F(AudioEngineTest, MissingOrUndecodableFileGivesInvalidIdAndOneLogLine)
{
  const std::string garbage = std::string(std::getenv("VORN_DATA_DIR")) + "/garbage.wav";
  std::ofstream(garbage) << "this is not audio";
  for (const std::string& path : {std::string("no/such/sound.wav"), garbage}) {
    EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID) << path;
    // The second try must fail like the first but add nothing to the log, which is why one line is
    // expected for two calls.
    EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID) << path;
  }
  EXPECT_EQ(countLines("no/such/sound.wav"), 1);
  EXPECT_EQ(countLines("garbage.wav"), 1);
}

TEST_F(AudioEngineTest, MissingMp3PlaysTheWavOfTheSameName)
{
  const std::string wav = writeWav("140.wav", 0.5f);
  const std::string mp3 = wav.substr(0, wav.size() - 4) + ".mp3";
  EXPECT_NE(AudioEngine::play2d(mp3), AudioEngine::INVALID_AUDIO_ID);
  // Falling back to the WAV is no error, so no line may mention the file.
  EXPECT_EQ(countLines("140"), 0);

  // With neither file the sound stays silent and the log names the asked-for file.
  const std::string missing = std::string(std::getenv("VORN_DATA_DIR")) + "/141.mp3";
  EXPECT_EQ(AudioEngine::play2d(missing), AudioEngine::INVALID_AUDIO_ID);
  EXPECT_EQ(countLines("141.mp3"), 1);
}

TEST_F(AudioEngineTest, IdsStartAtOneAndIncrease)
{
  const std::string path = writeWav("beep.wav", 0.5f);
  const int first = AudioEngine::play2d(path);
  const int second = AudioEngine::play2d(path);
  // Expects exactly 1, which holds as long as nothing was played since the engine started. The
  // second id just has to be larger.
  EXPECT_EQ(first, 1);
  EXPECT_GT(second, first);
  EXPECT_EQ(AudioEngine::getState(first), AudioEngine::AudioState::PLAYING);
  EXPECT_NEAR(AudioEngine::getDuration(first), 0.5f, 0.01f);
}

TEST_F(AudioEngineTest, StopOfInvalidOrUnknownIdsIsHarmless)
{
  const int id = AudioEngine::play2d(writeWav("beep.wav", 0.5f));
  AudioEngine::stop(AudioEngine::INVALID_AUDIO_ID);
  AudioEngine::stop(12345);
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
  AudioEngine::stop(id);
  // Stopping twice must do no harm. An id that is no longer playing reads as ERROR, the same state
  // the finish test expects for a sound that ran out.
  AudioEngine::stop(id);
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, FinishCallbackArrivesOnTheMainThread)
{
  const std::string path = writeWav("short.wav", 0.05f);
  const int id = AudioEngine::play2d(path);
  ASSERT_GE(id, 1);
  int finishedId = 0;
  std::string finishedPath;
  std::thread::id thread;
  // No frame is stepped between play2d and this call, so a finish cannot be delivered before the
  // callback is in place, however short the sound.
  AudioEngine::setFinishCallback(id, [&](int audioID, const std::string& file) {
    finishedId = audioID;
    finishedPath = file;
    thread = std::this_thread::get_id();
  });
  ASSERT_TRUE(stepUntil([&] { return finishedId != 0; }));
  EXPECT_EQ(finishedId, id);
  EXPECT_EQ(finishedPath, path);
  EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
}

TEST_F(AudioEngineTest, StoppedSoundsDoNotReportFinishing)
{
  const int id = AudioEngine::play2d(writeWav("short.wav", 0.05f));
  bool finished = false;
  AudioEngine::setFinishCallback(id, [&](int, const std::string&) { finished = true; });
  AudioEngine::stop(id);
  // The second sound serves as a clock. It starts after the first was stopped and is just as long,
  // so once it reports, a report from the first would have been due too.
  const int other = AudioEngine::play2d(writeWav("other.wav", 0.05f));
  bool otherFinished = false;
  AudioEngine::setFinishCallback(other, [&](int, const std::string&) { otherFinished = true; });
  ASSERT_TRUE(stepUntil([&] { return otherFinished; }));
  EXPECT_FALSE(finished);
}

TEST_F(AudioEngineTest, VolumeIsClampedAndPauseResumeTracksState)
{
  // Looping keeps the sound alive through the state checks, and the volume of 3 must be cut to 1.
  const int id = AudioEngine::play2d(writeWav("beep.wav", 1.0f), true, 3.0f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.0f);
  AudioEngine::setVolume(id, -0.5f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.0f);
  AudioEngine::setVolume(id, 0.25f);
  EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.25f);
  EXPECT_TRUE(AudioEngine::isLoop(id));

  AudioEngine::pauseAll();
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
  AudioEngine::resumeAll();
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
}

TEST_F(AudioEngineTest, LoopingSwitchedOnAfterStartKeepsPlaying)
{
  const int id = AudioEngine::play2d(writeWav("short.wav", 0.05f));
  AudioEngine::setLoop(id, true);
  // Thirty frames take at least 0.3 seconds, about six times the sound's length, so without the
  // loop it would have ended.
  stepFrames(30);
  EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
}

TEST_F(AudioEngineTest, InstanceLimitRefusesExtraSounds)
{
  const std::string path = writeWav("beep.wav", 1.0f);
  ASSERT_TRUE(AudioEngine::setMaxAudioInstance(2));
  // A limit of zero is refused and leaves the 2 in force, as the third play2d shows. The sounds
  // last a second so that both still hold their places by then.
  EXPECT_FALSE(AudioEngine::setMaxAudioInstance(0));
  EXPECT_GE(AudioEngine::play2d(path), 1);
  EXPECT_GE(AudioEngine::play2d(path), 1);
  EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
}

}  // namespace

// A test process forks children that go on running game code (the kill tests). A fork while the
// mixer thread holds its lock must leave neither the child stuck in the mixer nor the parent silent.
TEST_F(AudioEngineTest, AForkWhileTheMixerRunsLeavesNeitherSideStuck)
{
  const std::string path = writeWav("long.wav", 20.0f);
  const int playing = AudioEngine::play2d(path, true);
  ASSERT_GE(playing, 1);
  // A slow mix keeps the mixer's lock held for a good part of each period, as a loaded machine does.
  Mix_SetPostMix([](void*, Uint8*, int) { SDL_Delay(4); }, nullptr);
  constexpr int kForks = 60;
  int stuck = 0;
  // Many forks are tried because one may miss the moment when the lock is held. The first hung
  // child ends the loop, so a failure costs one ten-second wait and not sixty.
  for (int fork = 0; fork < kForks && stuck == 0; ++fork) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child has no mixer thread: its sounds are silent, and nothing waits for the mixer.
      const int id = AudioEngine::play2d(path);
      // Works on the child's own copy of the engine's memory, so the parent's sound with this id
      // must still be playing after the loop.
      AudioEngine::stop(playing);
      AudioEngine::uncacheAll();
      AudioEngine::end();
      // Leaves with _exit so that the copied test process runs no exit handlers or static
      // destructors. Code 3 tells the parent that play2d gave out a real id.
      _exit(id == AudioEngine::INVALID_AUDIO_ID ? 0 : 3);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t done = 0;
    // Polls without blocking, since a plain waitpid would hang along with a stuck child.
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
      usleep(200);
    }
    if (done == 0) {
      kill(child, SIGKILL);
      // The killed child is still waited for, or it would stay behind as a zombie.
      waitpid(child, &status, 0);
      ++stuck;
      ADD_FAILURE() << "child " << fork << " hung in the mixer";
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << fork << ": " << status;
    }
  }
  // Takes the slow mix away before the parent is checked, so it does not outlast the test.
  Mix_SetPostMix(nullptr, nullptr);
  EXPECT_EQ(AudioEngine::getState(playing), AudioEngine::AudioState::PLAYING);
  const int more = AudioEngine::play2d(path);
  EXPECT_GT(more, playing) << "the parent still plays";
}

namespace {

TEST(AudioStreamTest, APausedStreamKeepsItsSoundUntilResumed)
{
  const int stream = AudioEngine::openStream();
  ASSERT_NE(stream, AudioEngine::INVALID_AUDIO_ID);
  const int rate = AudioEngine::getOutputSampleRate();
  const int channels = AudioEngine::getOutputChannels();
  // One second of constant samples. The buffer counts single samples, rate times channels, while
  // queueStream is given frames, hence just the rate.
  const std::vector<int16_t> second(size_t(rate * channels), 1000);
  AudioEngine::queueStream(stream, second.data(), size_t(rate));
  experimental::pauseAudioStream(stream);
  EXPECT_EQ(experimental::pausedAudioStreams(), std::vector<int>{stream});
  // Read after the pause, so the mixer should take nothing more. A running stream would lose about
  // a quarter of its second during the sleep.
  const size_t held = AudioEngine::getStreamBacklog(stream);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(AudioEngine::getStreamBacklog(stream), held);

  experimental::resumeAudioStream(stream);
  // The mixer takes sound in blocks, so the backlog may not drop at once; the loop waits up to two
  // seconds for the first change.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (AudioEngine::getStreamBacklog(stream) == held && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_LT(AudioEngine::getStreamBacklog(stream), held) << "the mixer takes it again";
  EXPECT_TRUE(experimental::pausedAudioStreams().empty());
  // Paused again on purpose, so that closing has an entry to remove from the list of paused
  // streams.
  experimental::pauseAudioStream(stream);
  AudioEngine::closeStream(stream);
  EXPECT_TRUE(experimental::pausedAudioStreams().empty()) << "a closed stream is held no more";
  AudioEngine::end();
}

}  // namespace
