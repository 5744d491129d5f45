// The home stage as the town's stage table shows it: a tap outside the frame closes it with the
// owner's callback, a drag or a tap on the building view leaves it, and the house exit closes it
// without the callback. The venue screen closes on a touch that began and ended outside its panels
// while shown; its host speaks from the id range of the bar's view.
#include "../state/StateTestSupport.h"

#include "home/HomeIds.h"
#include "home/SongStageLayer.h"
#include "songvenue/SongVenueDetailBox.h"
#include "songvenue/SongVenueLayer.h"
#include "songvenue/SongVenueManager.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

class SongStage : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    statetest::SaveTest::SetUp();
    makeFreshSave();
    scene = Scene::create();
    driver.runWithScene(scene);
  }
  void swipe(const Vec2& from, const Vec2& to)
  {
    driver.touchDown(from);
    driver.touchMove(to);
    driver.touchUp(to);
    driver.step(1);
  }
  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
};

TEST_F(SongStage, ATapOutsideTheFrameClosesItWithTheCallbackOnce)
{
  int closed = 0;
  SongStageLayer* stage = SongStageLayer::create([&closed] { ++closed; });
  ASSERT_NE(stage, nullptr);
  stage->retain();
  scene->addChild(stage);
  const Size win = Director::getInstance()->getWinSize();
  const Node* panel = stage->getChildByName("SongStagePanel");
  ASSERT_NE(panel, nullptr);
  // Just below the frame's inner area, which starts 70 points above the frame's bottom.
  const Vec2 outside(win.width / 2, win.height / 2 - panel->getContentSize().height / 2 + 66);
  swipe(outside, outside + Vec2(10, 0));
  EXPECT_EQ(stage->getParent(), scene) << "a drag of 10 points does not close";
  swipe(Vec2(win.width / 2, win.height / 2), Vec2(win.width / 2, win.height / 2));
  EXPECT_EQ(stage->getParent(), scene) << "a tap on the building view does not close";
  EXPECT_EQ(closed, 0);
  swipe(outside, outside + Vec2(9, 0));
  EXPECT_EQ(stage->getParent(), nullptr) << "a tap outside closes";
  EXPECT_EQ(closed, 1);
  stage->release();

  SongStageLayer* again = SongStageLayer::create([&closed] { ++closed; });
  ASSERT_NE(again, nullptr);
  again->retain();
  scene->addChild(again);
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomeIds::kExitEvent);
  EXPECT_EQ(again->getParent(), nullptr) << "the house exit closes the stage";
  EXPECT_EQ(closed, 1) << "without the callback";
  again->release();
}

// The frame stands in the middle of the visible screen; the strip over its lower edge is a picture
// of its own file, and the stage's building pictures come from the stage's sheet.
TEST_F(SongStage, TheFrameIsCentredWithItsStripFromItsOwnPictureAndTheStagesSheetLoaded)
{
  SongStageLayer* stage = SongStageLayer::create(nullptr);
  ASSERT_NE(stage, nullptr);
  scene->addChild(stage);
  const Director* director = Director::getInstance();
  const Vec2 middle = director->getVisibleOrigin() + Vec2(director->getVisibleSize().width / 2, director->getVisibleSize().height / 2);
  EXPECT_EQ(stage->getChildByName("SongStagePanel")->getPosition(), middle);
  auto* up = dynamic_cast<Sprite*>(stage->getChildByName("SongStageUp"));
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->getAnchorPoint(), Vec2(0.5f, 0));
  EXPECT_EQ(up->getPosition(), middle - Vec2(0, 349));
  EXPECT_EQ(up->getLocalZOrder(), 100);
  Texture2D* own = director->getTextureCache()->getTextureForKey(FileUtils::getInstance()->fullPathForFilename("ui_home_up.png"));
  ASSERT_NE(own, nullptr) << "loaded from its file";
  EXPECT_EQ(up->getTexture(), own);
  EXPECT_EQ(up->getTextureRect(), Rect(Vec2::ZERO, own->getContentSize())) << "the whole picture";
  EXPECT_EQ(own->getContentSize(), Size(620, 16)) << "the picture is the strip, unpadded";
  EXPECT_TRUE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("home_stage_ui.plist"));
  SpriteFrame* building = SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_outer_build_stage01.png");
  ASSERT_NE(building, nullptr);
  EXPECT_EQ(building->getTexture(),
            director->getTextureCache()->getTextureForKey(FileUtils::getInstance()->fullPathForFilename("home_stage_ui.png")));
  stage->removeFromParent();
}

TEST_F(SongStage, TheVenueClosesOnATouchThatBeganAndEndedOutsideItsPanelsWhileShown)
{
  SongVenueManager::resetInstance();
  SongVenueLayer* venue = SongVenueLayer::create();
  ASSERT_NE(venue, nullptr);
  venue->retain();
  int closed = 0;
  venue->setCloseCallback([&closed] { ++closed; });
  scene->addChild(venue);
  driver.step(40);
  ASSERT_TRUE(venue->isShown());
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 outside(4, win.height * 0.45f);
  ASSERT_FALSE(venue->isPointInUIs(outside));
  const Node* box = venue->detailBox();
  ASSERT_NE(box, nullptr);
  const Vec2 inBox = box->getParent()->convertToWorldSpace(box->getPosition());
  ASSERT_TRUE(venue->isPointInUIs(inBox));
  swipe(inBox, outside);
  EXPECT_EQ(closed, 0) << "it began on the detail box";
  EXPECT_TRUE(venue->isShown());
  swipe(outside, outside);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(venue->isShown());
  swipe(outside, outside);
  EXPECT_EQ(closed, 1) << "a touch while it slides out does nothing";
  venue->release();
  SongVenueManager::resetInstance();
}

// Slid in, the top panel rests 127 points above the base's place (less the window's top inset),
// its bubble 99 above its bottom; the detail box stands on the right edge at 330.
TEST_F(SongStage, TheVenuesTopPanelRestsRaisedBy127)
{
  SongVenueManager::resetInstance();
  SongVenueLayer* venue = SongVenueLayer::create();
  ASSERT_NE(venue, nullptr);
  scene->addChild(venue);
  driver.step(40);
  ASSERT_TRUE(venue->isShown());
  const Size win = Director::getInstance()->getWinSize();
  const Director* director = Director::getInstance();
  const float topInset = win.height - (director->getVisibleOrigin().y + director->getVisibleSize().height);
  Node* bubble = venue->speechLabel()->getParent();
  Node* top = bubble->getParent();
  EXPECT_EQ(top->getAnchorPoint(), Vec2(0.5f, 0));
  EXPECT_FLOAT_EQ(top->getPositionY(), win.height - 350 + 10 + 127 - topInset);
  EXPECT_EQ(bubble->getPosition(), Vec2(win.width / 2, 99));
  const Node* right = venue->detailBox()->getParent();
  EXPECT_FLOAT_EQ(right->getBoundingBox().getMaxX(), win.width);
  EXPECT_FLOAT_EQ(right->getPositionY(), 330);
  venue->removeFromParent();
  SongVenueManager::resetInstance();
}

TEST(SongVenueSpeech, TheHostSpeaksFromTheRangeOfTheBarsView)
{
  const struct {
    int viewType;
    int first;
    int last;
  } cases[] = {{1, 5193050, 5193060}, {2, 5193061, 5193065}, {3, 5193066, 5193070}, {0, 0, 0}, {4, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(SongVenueLayer::speechRangeFirst(c.viewType), c.first) << c.viewType;
    EXPECT_EQ(SongVenueLayer::speechRangeLast(c.viewType), c.last) << c.viewType;
  }
}

}  // namespace
