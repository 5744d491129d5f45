/*
 * Checks what a video player reports where playback is not supported: play() logs that, and the
 * next frame sends PLAYING and COMPLETED, or STOPPED if stop() came first. The fixture puts a
 * player into a running scene and gathers its events and the log lines, which the tests compare
 * after stepping single frames.
 */
#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

USING_NS_CC;
using experimental::ui::VideoPlayer;
using Played = VideoPlayer::EventType;

namespace {

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    setLogSink([this](const std::string& line) { logLines.push_back(line); });
    scene = Scene::create();
    player = VideoPlayer::create();
    player->setFileName("logo.mp4");
    player->addEventListener([this](Ref* sender, Played event) {
      EXPECT_EQ(sender, player);
      events.push_back(event);
    });
    scene->addChild(player);
    Director::getInstance()->runWithScene(scene);
    step();
  }
  void TearDown() override
  {
    Director::destroyInstance();
    // The sink captures the fixture, so it must be removed before the fixture dies.
    setLogSink(nullptr);
  }
  void step() { Director::getInstance()->mainLoop(1.0f / 60.0f); }

  Scene* scene = nullptr;
  VideoPlayer* player = nullptr;
  std::vector<Played> events;
  std::vector<std::string> logLines;
};

TEST_F(VideoPlayerTest, PlayReportsPlayingThenCompletedOnTheNextFrame)
{
  logLines.clear();
  player->play();
  // Nothing may reach the listener from inside play() itself.
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("not supported"), std::string::npos) << logLines[0];
  EXPECT_NE(logLines[0].find("logo.mp4"), std::string::npos) << logLines[0];

  step();
  EXPECT_EQ(events, (std::vector<Played>{Played::PLAYING, Played::COMPLETED}));
  EXPECT_FALSE(player->isPlaying());
  // One more frame shows that the events are not repeated.
  step();
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(VideoPlayerTest, StopBeforeTheEndReportsStoppedInstead)
{
  player->play();
  player->stop();
  step();
  EXPECT_EQ(events, std::vector<Played>{Played::STOPPED});
}

TEST_F(VideoPlayerTest, ListenerMayRemoveThePlayer)
{
  player->addEventListener([this](Ref*, Played event) {
    events.push_back(event);
    if (event == Played::COMPLETED) {
      player->removeFromParent();
    }
  });
  player->play();
  step();
  EXPECT_EQ(events, (std::vector<Played>{Played::PLAYING, Played::COMPLETED}));
  EXPECT_TRUE(scene->getChildren().empty());
  // The scene held the player, which is now gone; the next frame must not touch it.
  step();
}

}  // namespace
