/*
 * Checks the offsets, zooming, dragging, touch handling and clipping of a scroll view. The offset
 * is the container's position in the view: for the fixture's content it runs from -200, the top,
 * to 0, the bottom, so dragging the finger up the screen raises it. Tests either set the offset
 * directly or drag through the driver, one move a frame, then step on to let a glide, bounce or
 * animation finish. The delegate counts scroll and zoom calls, and a second touch listener counts
 * what the view does not claim. The clipping tests read pixels back from the drawn frame.
 */
#include "cocos2d/extension/ScrollView.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

USING_NS_CC;
using extension::ScrollView;

namespace {

class CountingDelegate : public extension::ScrollViewDelegate {
 public:
  void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
  void scrollViewDidZoom(ScrollView*) override { ++zooms; }
  int scrolls = 0;
  int zooms = 0;
};

// A 100x100 vertical view at (50, 50) in a 200x200 window, over a 100x300 container shown from
// its top (offset (0, -200)). A listener behind everything counts the touches that get through.
class ScrollViewTest : public ::testing::Test {
 public:
  ScrollViewTest() : driver(Size(200, 200), Size(200, 200)) {}

  void SetUp() override
  {
    scene = Scene::create();
    view = ScrollView::create(Size(100, 100));
    view->setPosition(Vec2(50, 50));
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentSize(Size(100, 300));
    // The lower end of the range is view height less content height, 100 - 300 = -200, which shows
    // the top of the content.
    view->setContentOffset(view->minContainerOffset());
    view->setDelegate(&delegate);
    scene->addChild(view);

    auto* behind = EventListenerTouchOneByOne::create();
    behind->onTouchBegan = [this](Touch*, Event*) {
      ++touchesBehind;
      // Returning false claims nothing, so a touch counts once, when it begins, and its moves and
      // release are not sent here.
      return false;
    };
    // Listeners with a positive fixed priority are called after those tied to nodes in the scene,
    // so this one hears only touches that the view has not swallowed.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    driver.runWithScene(scene);
  }

  // Down at from, then moves of step points along y, one frame each, without release.
  void dragY(const Vec2& from, float step, int moves)
  {
    driver.touchDown(from);
    driver.step();
    for (int i = 1; i <= moves; ++i) {
      // Positions are reckoned from the starting point, so move i lies i steps away from it.
      driver.touchMove(from + Vec2(0, step * float(i)));
      driver.step();
    }
  }

  // The glide runs as a scheduled callback, so it is over once that callback is no longer
  // scheduled.
  bool gliding() { return view->isScheduled(CC_SCHEDULE_SELECTOR(ScrollView::deaccelerateScrolling)); }

  cocos2d::testing::TestDriver driver;
  Scene* scene = nullptr;
  ScrollView* view = nullptr;
  CountingDelegate delegate;
  int touchesBehind = 0;
};

TEST_F(ScrollViewTest, OffsetRangeRunsFromViewMinusScaledContentToZero)
{
  EXPECT_EQ(view->minContainerOffset(), Vec2(0, -200));
  EXPECT_EQ(view->maxContainerOffset(), Vec2::ZERO);
  // The limit is lowered first because a zoom below the minimum scale is held at the minimum.
  view->setMinScale(0.5f);
  view->setZoomScale(0.5f);
  EXPECT_EQ(delegate.zooms, 1);
  // At half scale the content measures 50x150, so the lower end is (100 - 50, 100 - 150).
  EXPECT_EQ(view->minContainerOffset(), Vec2(50, -50));
}

TEST_F(ScrollViewTest, AnimatedZoomReachesItsScaleWithinLimits)
{
  view->setMinScale(0.5f);
  view->setZoomScale(0.6f, true);
  // The animated call changes nothing by itself; the scale moves only as frames are stepped.
  EXPECT_FLOAT_EQ(view->getZoomScale(), 1.0f);
  driver.step(20);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 0.6f);
  EXPECT_GT(delegate.zooms, 1);
  view->setZoomScale(0.1f);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
}

TEST_F(ScrollViewTest, NodeVisibilityFollowsTheOffset)
{
  Node* near = Node::create();
  near->setContentSize(Size(10, 10));
  // At offset -200 the node appears at 250 - 200 = 50, inside the view's 0 to 100. At offset 0 it
  // lies at 250, out of sight.
  near->setPosition(Vec2(10, 250));
  view->addChild(near);
  EXPECT_EQ(near->getParent(), view->getContainer());
  EXPECT_TRUE(view->isNodeVisible(near));
  view->setContentOffset(Vec2::ZERO);
  EXPECT_FALSE(view->isNodeVisible(near));
}

TEST_F(ScrollViewTest, UnanimatedOffsetMovesAndTellsDelegateAtOnce)
{
  delegate.scrolls = 0;
  view->setContentOffset(Vec2(0, -50));
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -50));
  EXPECT_EQ(delegate.scrolls, 1);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAndTellsDelegateOnTheWay)
{
  delegate.scrolls = 0;
  view->setContentOffset(Vec2(0, -100), true);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
  driver.step(20);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -100));
  // More than two calls means that the delegate also heard the positions in between, not just the
  // arrival.
  EXPECT_GT(delegate.scrolls, 2);
}

TEST_F(ScrollViewTest, ContentSmallerThanViewSettlesAtTheTop)
{
  view->setContentSize(Size(100, 60));
  view->setContentOffset(Vec2(0, -30));
  view->relocateContainer(false);
  // Here the lower end is 100 - 60 = 40, above the upper end of 0. The lower end wins, which puts
  // the short content against the top of the view.
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 40));
}

TEST_F(ScrollViewTest, NotBounceableClampsOffsets)
{
  view->setBounceable(false);
  view->setContentOffset(Vec2(0, 50));
  EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
  view->setContentOffset(Vec2(0, -500));
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, DragMovesContainerThenGlideEnds)
{
  // The first move past the threshold starts the drag; the next ones move the container.
  dragY(Vec2(100, 100), 10, 4);
  EXPECT_TRUE(view->isDragging());
  EXPECT_TRUE(view->isTouchMoved());
  // Of the four moves the first only starts the drag, so three count: -200 + 3 * 10 = -170.
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -170));
  driver.touchUp(Vec2(100, 140));
  EXPECT_FALSE(view->isDragging());
  EXPECT_TRUE(gliding());
  driver.step(120);
  EXPECT_FALSE(gliding());
  // It glided on from where the finger left it and came to rest in range.
  const float y = view->getContentOffset().y;
  EXPECT_GT(y, -170);
  EXPECT_LE(y, 0);
}

TEST_F(ScrollViewTest, DragPastTheEndBouncesBack)
{
  dragY(Vec2(100, 140), -10, 4);
  // Three counted moves of -10 go 30 points past the end. A bounceable view allows this while the
  // finger is down and returns to -200 after the release.
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -230));
  driver.touchUp(Vec2(100, 100));
  driver.step(60);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, NotBounceableDragStaysInRange)
{
  view->setBounceable(false);
  dragY(Vec2(100, 140), -10, 4);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
  driver.touchUp(Vec2(100, 100));
  driver.step(60);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

TEST_F(ScrollViewTest, ClaimsOnlyTouchesInsideTheView)
{
  driver.tap(Vec2(100, 100));
  EXPECT_EQ(touchesBehind, 0);
  // The view covers 50 to 150 on both axes: this tap is to its left, the next one above it.
  driver.tap(Vec2(20, 100));
  driver.tap(Vec2(100, 170));
  EXPECT_EQ(touchesBehind, 2);
}

TEST_F(ScrollViewTest, TouchDisabledLetsTouchesThroughAndDoesNotScroll)
{
  view->setTouchEnabled(false);
  EXPECT_FALSE(view->isTouchEnabled());
  dragY(Vec2(100, 100), 10, 4);
  driver.touchUp(Vec2(100, 140));
  // One whole drag adds one, since only its beginning is counted. The tap after touch is enabled
  // again adds nothing.
  EXPECT_EQ(touchesBehind, 1);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
  view->setTouchEnabled(true);
  driver.tap(Vec2(100, 100));
  EXPECT_EQ(touchesBehind, 1);
}

TEST_F(ScrollViewTest, DragCutShortByLeavingTheSceneDoesNotBlockTheNext)
{
  dragY(Vec2(100, 100), 10, 2);
  // Called directly, so the view misses the release but stays in the scene's tree. If it still
  // held the old touch when it enters again, the next drag would not start.
  view->onExit();
  driver.touchUp(Vec2(100, 120));
  view->onEnter();
  EXPECT_FALSE(view->isDragging());
  const Vec2 before = view->getContentOffset();
  dragY(Vec2(100, 100), 10, 3);
  // The first of three moves starts the drag and two move the container, by 20 points in all.
  EXPECT_EQ(view->getContentOffset(), before + Vec2(0, 20));
}

// A red layer larger than the window fills the container; only the view's square shows it.
class ScrollViewClipTest : public ScrollViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScrollViewClipTest, DrawsOnlyInsideTheViewWhenClipping)
{
  const bool clipping = GetParam();
  view->setClippingToBounds(clipping);
  view->addChild(LayerColor::create(Color4B::RED, 400, 400));
  // The container's corner moves to 50 - 100 = -50 on screen, so the 400-point layer reaches 350
  // on both axes and covers the whole window. Whatever is not red has been clipped.
  view->setContentOffset(Vec2(-100, -100));
  driver.step();
  EXPECT_EQ(driver.readPixel(Vec2(100, 100)).r, 255);
  for (const Vec2& outside : {Vec2(40, 100), Vec2(160, 100), Vec2(100, 160), Vec2(100, 40)}) {
    EXPECT_EQ(driver.readPixel(outside).r, clipping ? 0 : 255) << outside.x << "," << outside.y;
  }
}

INSTANTIATE_TEST_SUITE_P(ClipOnAndOff, ScrollViewClipTest, ::testing::Bool());

TEST_F(ScrollViewTest, NestedViewClipsToBothRectangles)
{
  auto* inner = ScrollView::create(Size(100, 100));
  inner->setPosition(Vec2(50, 50));
  inner->addChild(LayerColor::create(Color4B::RED, 400, 400));
  // At offset zero the outer container's corner lies on the view's corner at (50, 50), which puts
  // the inner view at (100, 100).
  view->setContentOffset(Vec2::ZERO);
  view->addChild(inner);
  driver.step();
  // The inner view covers 100..200 on screen; the outer one ends at 150.
  EXPECT_EQ(driver.readPixel(Vec2(120, 120)).r, 255);
  // This point and the next are inside the inner view but past the outer one's edge at 150; the
  // last is inside the outer view but outside the inner.
  EXPECT_EQ(driver.readPixel(Vec2(170, 120)).r, 0);
  EXPECT_EQ(driver.readPixel(Vec2(120, 170)).r, 0);
  EXPECT_EQ(driver.readPixel(Vec2(80, 80)).r, 0);
}

}  // namespace
