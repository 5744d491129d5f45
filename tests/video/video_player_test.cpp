/*
 * Plays a movie through VideoPlayer one driver frame at a time and checks its events, clock,
 * picture counts and drawn pixels against values computed from the movie's description. A case
 * calls start(), which builds driver, scene and player, then play(), and steps the driver until
 * the events it waits for have gathered in one vector. The last case feeds the player from a
 * HeldReader, which blocks the reading thread until the test lets the bytes go.
 */
#include "MovieFiles.h"

#include "cocos2d.h"
#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"
#include "cocos2d/audio/AudioEngine.h"
#include "cocos2d/audio/AudioStreamPause.h"
#include "cocos2d/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

USING_NS_CC;
using experimental::AudioEngine;
using experimental::ui::VideoPlayer;
using moviegen::kLogoMovie;
using Played = VideoPlayer::EventType;

namespace {

// Cases pass the frame time themselves, so the movie's clock follows the number of steps and not
// the speed of the machine.
constexpr float kStep = 1.0f / 60.0f;
// Coding and scaling change colours a little, so a drawn pixel is compared with the generated one
// by distance, not for equality.
constexpr int kTolerance = 24;

class VideoPlayerTest : public ::testing::Test {
 protected:
  // The driver goes first: its end tears the scene down while the events are still here.
  void TearDown() override { driver.reset(); }

  // Leaves the movie loaded by name but not playing, so a case can still set a size, a colour or a
  // reader before play(). The events are not cleared here; a case that starts more than once does
  // that itself.
  void start(const std::string& source)
  {
    // One driver at a time: a driver's end takes the log sink with it.
    driver.reset();
    driver = std::make_unique<cocos2d::testing::TestDriver>();
    scene = Scene::create();
    player = VideoPlayer::create();
    player->setFileName(source);
    player->addEventListener([this](Ref* sender, Played event) {
      EXPECT_EQ(sender, player);
      events.push_back(event);
    });
    scene->addChild(player);
    driver->runWithScene(scene);
  }
  // Steps until the player shows the picture of that index; false when the movie ends first.
  bool stepToPicture(int index)
  {
    // 600 steps of 1/60 second are ten seconds of movie time; a player that never advances makes
    // the case fail instead of hanging it.
    for (int i = 0; i < 600 && player->isPlaying(); ++i) {
      driver->step(1, kStep);
      if (player->getLastPictureIndex() >= index) {
        // Passing the wanted picture counts as failure: asked for 6, a jump from 5 to 7 gives
        // false, since the pixel checks need that exact picture.
        return player->getLastPictureIndex() == index;
      }
    }
    return false;
  }
  // The design point of a movie pixel, with the picture fitted to the full frame.
  Vec2 moviePoint(int x, int y) const
  {
    const Size win = Director::getInstance()->getWinSize();
    const float scale = std::min(win.width / kLogoMovie.width, win.height / kLogoMovie.height);
    // Half a pixel is added to aim at the pixel's centre: at scale 2 in a movie 4 wide, x 0 gives
    // (0.5 - 2) * 2, 3 points left of the middle. The y term is subtracted because movie rows
    // count downwards and design points upwards.
    return Vec2(win.width / 2 + (x + 0.5f - kLogoMovie.width / 2.0f) * scale,
                win.height / 2 - (y + 0.5f - kLogoMovie.height / 2.0f) * scale);
  }

  std::unique_ptr<cocos2d::testing::TestDriver> driver;
  Scene* scene = nullptr;
  VideoPlayer* player = nullptr;
  // Members are destroyed in reverse order, so without the reset in TearDown() this vector would
  // go before the driver while the listener still refers to it.
  std::vector<Played> events;
};

TEST_F(VideoPlayerTest, TheLogoMoviePlaysEveryPictureForItsRealLengthThenCompletes)
{
  start(kLogoMovie.fileName);
  player->play();
  EXPECT_TRUE(events.empty());
  const int picked = kLogoMovie.frames * 3 / 4;
  ASSERT_TRUE(stepToPicture(picked));
  EXPECT_EQ(events, std::vector<Played>{Played::PLAYING});
  // A frame of zero time runs before the pixels are read, so the clock stays on the picked
  // picture.
  driver->step(1, 0.0f);
  const Color4B centre = driver->readPixel(moviePoint(kLogoMovie.width / 2, kLogoMovie.height / 2));
  const unsigned char centreRgba[] = {centre.r, centre.g, centre.b};
  EXPECT_LE(movie_files::distance(centreRgba, moviegen::pixelAt(kLogoMovie, picked, kLogoMovie.width / 2,
                                                                kLogoMovie.height / 2)),
            kTolerance)
      << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
  // A point away from the centre can show a flipped or shifted picture, which the centre alone
  // would not.
  const Color4B corner = driver->readPixel(moviePoint(10, 10));
  const unsigned char cornerRgba[] = {corner.r, corner.g, corner.b};
  EXPECT_LE(movie_files::distance(cornerRgba, moviegen::pixelAt(kLogoMovie, picked, 10, 10)), kTolerance);

  int steps = 0;
  while (player->isPlaying() && steps < 600) {
    driver->step(1, kStep);
    ++steps;
  }
  EXPECT_EQ(events, (std::vector<Played>{Played::PLAYING, Played::COMPLETED}));
  // Both numbers are needed: the count shows that no picture was skipped, the index, which starts
  // at 0, that the last one was reached.
  EXPECT_EQ(player->getPicturesShown(), kLogoMovie.frames);
  EXPECT_EQ(player->getLastPictureIndex(), kLogoMovie.frames - 1);
  // The end comes with the last picture's time, on the scheduler's clock.
  const double last = double(kLogoMovie.frames - 1) / kLogoMovie.fps;
  // Picture n is due at n / fps, so 30 pictures at 10 a second end at 2.9 seconds, not 3. The
  // upper bound leaves two steps for the end to be noticed.
  EXPECT_GE(player->getPlaybackTime(), last - 1e-6);
  EXPECT_LE(player->getPlaybackTime(), last + 2 * kStep);
}

TEST_F(VideoPlayerTest, APictureOfAnotherShapeKeepsItsAspectBetweenBarsOfTheBackdrop)
{
  start(kLogoMovie.fileName);
  // A wide area: the picture (9:16) is fitted to its height, with bars left and right.
  const Size area(640, 360);
  player->setContentSize(area);
  player->setBackdropColor(Color3B(0, 200, 0));
  player->play();
  ASSERT_TRUE(stepToPicture(0));
  driver->step(1, 0.0f);
  // For 9:16 in 640 x 360 this is 202.5, which leaves bars of 218.75; the two samples are taken 4
  // points to either side of that edge.
  const float pictureWidth = area.height * kLogoMovie.width / kLogoMovie.height;
  const Color4B bar = driver->readPixel(Vec2((area.width - pictureWidth) / 2 - 4, area.height / 2));
  EXPECT_EQ(bar.g, 200);
  EXPECT_EQ(bar.r, 0);
  // Just inside the picture: its left edge, a flat stretch of sky.
  const Color4B edge = driver->readPixel(Vec2((area.width - pictureWidth) / 2 + 4, area.height / 2));
  const unsigned char edgeRgba[] = {edge.r, edge.g, edge.b};
  EXPECT_LE(movie_files::distance(edgeRgba, moviegen::pixelAt(kLogoMovie, 0, 6, kLogoMovie.height / 2)), kTolerance)
      << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
  // Ten points above the area the green must be gone: the backdrop ends with the content size.
  EXPECT_EQ(driver->readPixel(Vec2(area.width / 2, area.height + 10)).g, 0);
}

TEST_F(VideoPlayerTest, WhatCannotPlayReportsOneErrorOnTheNextFrame)
{
  const cocos2d::testing::LogAllowance missing("no file found for 'missing.mp4'");
  const std::string notMovie = movie_files::writeFile("notes.mp4", "plain text\n");
  for (const std::string& source : {std::string("missing.mp4"), std::string("http://127.0.0.1:9/ad.mp4"), notMovie}) {
    events.clear();
    start(source);
    driver->clearLog();
    player->play();
    // The log line is there as soon as play() returns, but the event waits for a frame, so the
    // caller is never called back from inside play().
    EXPECT_TRUE(events.empty()) << source;
    EXPECT_TRUE(driver->logContains("cannot play '" + source + "'")) << source;
    // Three frames rather than one, so that an error reported twice would show as a second entry.
    driver->step(3, kStep);
    EXPECT_EQ(events, std::vector<Played>{Played::ERROR}) << source;
    EXPECT_FALSE(player->isPlaying()) << source;
  }
}

TEST_F(VideoPlayerTest, StopEndsWithStoppedAndNothingMore)
{
  start(kLogoMovie.fileName);
  player->play();
  driver->step(5, kStep);
  // A tap does not end the movie.
  driver->tap(Vec2(320, 568));
  driver->step(1, kStep);
  EXPECT_TRUE(player->isPlaying());
  player->stop();
  EXPECT_FALSE(player->isPlaying());
  driver->step(3, kStep);
  EXPECT_EQ(events, (std::vector<Played>{Played::PLAYING, Played::STOPPED}));

  events.clear();
  // With no frame between the two calls PLAYING is not reported, and STOPPED stands alone.
  player->play();
  player->stop();
  driver->step(3, kStep);
  EXPECT_EQ(events, std::vector<Played>{Played::STOPPED});
}

TEST_F(VideoPlayerTest, APausedMovieHoldsItsClockAndPicture)
{
  start(kLogoMovie.fileName);
  player->play();
  ASSERT_TRUE(stepToPicture(6));
  player->pause();
  const double held = player->getPlaybackTime();
  const int shown = player->getPicturesShown();
  // The sound queued ahead of the picture waits too (its stream is held, tests/audio).
  const std::vector<int> paused = experimental::pausedAudioStreams();
  ASSERT_EQ(paused.size(), 1u) << "the movie's sound";
  const size_t queued = AudioEngine::getStreamBacklog(paused[0]);
  driver->step(30, kStep);
  // Exact equality on purpose: thirty frames must leave the clock untouched, not merely close.
  EXPECT_DOUBLE_EQ(player->getPlaybackTime(), held);
  EXPECT_EQ(player->getPicturesShown(), shown);
  EXPECT_EQ(AudioEngine::getStreamBacklog(paused[0]), queued) << "nothing more is queued";
  player->resume();
  EXPECT_TRUE(experimental::pausedAudioStreams().empty());
  driver->step(10, kStep);
  EXPECT_GT(player->getPlaybackTime(), held);
  EXPECT_EQ(events, (std::vector<Played>{Played::PLAYING, Played::PAUSED, Played::PLAYING}));
}

TEST_F(VideoPlayerTest, AListenerMayRemoveThePlayer)
{
  const cocos2d::testing::LogAllowance missing("no file found for 'missing.mp4'");
  start("missing.mp4");
  // This takes the place of the listener set in start(); if both were kept, the single ERROR
  // expected below would be recorded twice.
  player->addEventListener([this](Ref*, Played event) {
    events.push_back(event);
    // The player leaves the scene from inside its own callback, so it may be gone afterwards; the
    // case then asks only the scene.
    player->removeFromParent();
  });
  player->play();
  driver->step(2, kStep);
  EXPECT_EQ(events, std::vector<Played>{Played::ERROR});
  EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace

// A reader that holds its movie back until it is let go, as a download does.
class HeldReader : public MovieDecoder::Reader {
 public:
  explicit HeldReader(std::string bytes) : _bytes(std::move(bytes)) {}
  long read(uint64_t offset, uint8_t* bytes, size_t length) override
  {
    std::unique_lock<std::mutex> lock(_mutex);
    // The condition is tested under the lock before waiting, so a release() or stop() that came
    // earlier is not missed.
    _changed.wait(lock, [this] { return _released || _stopped; });
    if (_stopped) return -1;
    if (offset >= _bytes.size()) return 0;
    // A read near the end is cut short: of 100 bytes, 32 asked for at offset 90 give 10, and the
    // next read at 100 gives 0.
    const size_t count = std::min(length, _bytes.size() - size_t(offset));
    std::memcpy(bytes, _bytes.data() + offset, count);
    return long(count);
  }
  long long size() override { return (long long)_bytes.size(); }
  void stop() override
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopped = true;
    _changed.notify_all();
  }
  void release()
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _released = true;
    _changed.notify_all();
  }
  bool stopped()
  {
    std::lock_guard<std::mutex> lock(_mutex);
    return _stopped;
  }

 private:
  std::string _bytes;
  // Guards the two flags, which the test and the reading thread share; the bytes do not change
  // after construction, so size() needs no lock.
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _released = false;
  bool _stopped = false;
};

TEST_F(VideoPlayerTest, AReaderMovieOpensOffTheMainThreadAndPlaysOnceItsBytesCome)
{
  auto reader = std::make_shared<HeldReader>(movie_files::readAll(movie_files::generated(kLogoMovie)));
  start("streamed logo");
  player->setReader(reader);
  // The bytes are released further down on this same thread, so opening the movie inside play()
  // would block here for good.
  player->play();
  // The frames go on while the movie waits for its bytes.
  driver->step(5, kStep);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(player->getPicturesShown(), 0);
  EXPECT_EQ(player->getPlaybackTime(), 0.0);
  reader->release();
  int steps = 0;
  // The bound is wider than elsewhere because frames also pass while the movie is still being
  // opened.
  while (player->isPlaying() && steps < 2000) {
    driver->step(1, kStep);
    ++steps;
  }
  EXPECT_EQ(events, (std::vector<Played>{Played::PLAYING, Played::COMPLETED}));
  EXPECT_EQ(player->getPicturesShown(), kLogoMovie.frames);
  EXPECT_TRUE(reader->stopped()) << "the end stops the reader";

  // Stopped while it waits: the reader is stopped and the open ends.
  auto held = std::make_shared<HeldReader>(movie_files::readAll(movie_files::generated(kLogoMovie)));
  events.clear();
  player->setReader(held);
  player->play();
  driver->step(2, kStep);
  player->stop();
  // A read may be blocked in the wait at this moment; only stopping the reader wakes it, as
  // release() is not called for this one.
  EXPECT_TRUE(held->stopped());
  EXPECT_EQ(events, std::vector<Played>{Played::STOPPED});
}
