/*
 * Runs the transition between dungeon floors against a host that records the calls made on it. The
 * transition node is a child of that host: start() hides the map and plays a covering animation,
 * whose end brings the map reset, the floor change and the revealing animation, and the hero
 * enters when that one ends. The tests count driver steps to look before and after these points.
 * The fixture classes differ in window size, on which the vertical stretch depends.
 */
#include "app/SceneSwitchNode.h"
#include "dungeon/views/SceneSwitchHost.h"

#include "ToolkitTestSupport.h"
#include "../support/LogCapture.h"
#include "cocos2d/testing/LogGuard.h"
#include "ui/SoundController.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

USING_NS_CC;

namespace {

// A dungeon screen stand-in that records what the transition asks of it.
class RecordingHost : public Layer, public SceneSwitchHost {
 public:
  CREATE_FUNC(RecordingHost);

  Node* getMapBackgroundLayer() override { return map; }
  // Notes the map's visibility at the moment of the call, which shows that the change happened
  // while the map was hidden.
  void resetMapPosition() override { calls.push_back(std::string("reset:") + visibility()); }
  void enterNextFloor() override { calls.push_back(std::string("floor:") + visibility()); }
  void heroEnterFloor() override { calls.push_back("hero"); }

  std::string visibility() const { return map ? (map->isVisible() ? "shown" : "hidden") : "none"; }

  Node* map = nullptr;
  std::vector<std::string> calls;
};

class SceneSwitchTest : public ToolkitSceneTest {
 public:
  explicit SceneSwitchTest(const Size& frame = Size(640, 1136)) : ToolkitSceneTest(frame) {}

  void SetUp() override
  {
    host = RecordingHost::create();
    scene->addChild(host);
    switchNode = SceneSwitchNode::create();
    host->addChild(switchNode, 998);
    switchNode->setPosition(Director::getInstance()->getWinSize() / 2);
  }

  // Call before start(), which hides the map. Without this call getMapBackgroundLayer() returns
  // null, which stands for a screen with no map layer.
  void addMap()
  {
    host->map = Node::create();
    host->addChild(host->map);
  }

  // Null once that half of the transition has removed itself.
  spine::SkeletonAnimation* animation(const char* name) const
  {
    return static_cast<spine::SkeletonAnimation*>(switchNode->getChildByName(name));
  }

  RecordingHost* host = nullptr;
  SceneSwitchNode* switchNode = nullptr;
};

TEST_F(SceneSwitchTest, FloorChangesOnceWhileCoveredAndHeroEntersAfterEnd)
{
  addMap();
  switchNode->start();
  EXPECT_EQ(host->visibility(), "hidden");
  driver.step();
  saveScreenshot("scene_switch_covering");

  // "start" and "end" are 0.5 s each.
  driver.step(26);
  EXPECT_TRUE(host->calls.empty());
  driver.step(4);
  ASSERT_EQ(host->calls, (std::vector<std::string>{"reset:hidden", "floor:hidden"}));
  EXPECT_EQ(host->visibility(), "shown");
  driver.step(2);
  EXPECT_NE(animation("reveal"), nullptr);
  EXPECT_EQ(animation("cover"), nullptr);

  // This reaches step 58 since start(), just short of two halves of 0.5 s; the next 10 steps go
  // past their end.
  driver.step(25);
  EXPECT_EQ(host->calls.size(), 2u) << "the hero waits for the end of the second half";
  driver.step(10);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"reset:hidden", "floor:hidden", "hero"}));
  EXPECT_EQ(switchNode->getChildrenCount(), 0) << "both halves removed themselves";
  driver.step(60);
  EXPECT_EQ(host->calls.size(), 3u);
}

// Sound 129 plays once per descent, when "start" has covered the screen (before the floor changes).
TEST_F(SceneSwitchTest, TheCoveredScreenPlaysSound129Once)
{
  std::vector<std::string> events;
  SoundController::setRequestListener([&](int sound) { events.push_back("sound:" + std::to_string(sound)); });
  switchNode->start();
  driver.step(29);
  EXPECT_TRUE(events.empty()) << "nothing plays while covering";
  driver.step(60);
  // Cleared before the assertion can leave the test, because the listener refers to the local
  // events.
  SoundController::setRequestListener(nullptr);
  ASSERT_EQ(host->calls.size(), 3u);
  EXPECT_EQ(events, (std::vector<std::string>{"sound:129"}));
}

// Added to a node that is no dungeon screen, the transition says so instead of doing nothing in silence.
TEST_F(SceneSwitchTest, AParentOfAnotherClassIsLogged)
{
  auto* stray = SceneSwitchNode::create();
  Node* plain = Node::create();
  scene->addChild(plain);
  plain->addChild(stray);
  // The allowance and the capture are in place before start(), so the message is caught whether it
  // comes at once or during the steps.
  const cocos2d::testing::LogAllowance expected("dungeon screen not found");
  test_support::LogCapture log;
  stray->start();
  driver.step(40);
  EXPECT_TRUE(log.contains("SceneSwitchNode: dungeon screen not found"));
}

TEST_F(SceneSwitchTest, RunsTheSameWithoutMapLayer)
{
  switchNode->start();
  driver.step(80);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"reset:none", "floor:none", "hero"}));
}

TEST_F(SceneSwitchTest, CompletionOfOtherTrackDoesNothing)
{
  switchNode->start();
  // Track 1 plays alongside the cover's own animation. Both have ended after 31 steps, yet reset
  // and floor appear once, so the completion on track 1 added nothing.
  animation("cover")->setAnimation(1, "end", false);
  driver.step(31);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"reset:none", "floor:none"}));
}

TEST_F(SceneSwitchTest, PhoneWindowOf1136KeepsScaleOne)
{
  switchNode->start();
  EXPECT_FLOAT_EQ(animation("cover")->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(animation("cover")->getScaleY(), 1.0f);
}

class TallPhoneSwitchTest : public SceneSwitchTest {
 public:
  TallPhoneSwitchTest() : SceneSwitchTest(Size(640, 1384)) {}
};

TEST_F(TallPhoneSwitchTest, StretchesOnlyVertically)
{
  switchNode->start();
  EXPECT_FLOAT_EQ(animation("cover")->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(animation("cover")->getScaleY(), 1384.0f / 1136.0f);
}

class TabletSwitchTest : public SceneSwitchTest {
 public:
  TabletSwitchTest() : SceneSwitchTest(Size(768, 1024)) {}
};

// 1024 / 1136 would be about 0.90, but a window shorter than 1136 is not shrunk.
TEST_F(TabletSwitchTest, KeepsScaleOne)
{
  switchNode->start();
  EXPECT_FLOAT_EQ(animation("cover")->getScaleY(), 1.0f);
}

}  // namespace
