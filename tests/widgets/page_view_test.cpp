/*
 * Checks the layout of a page view, its scrolling by call and by swipe, and its current index as
 * pages are removed. The fixture's listener counts TURNING events, which tests compare with the
 * index, since the index changes as soon as a scroll starts and the event comes on arrival. Page
 * positions are relative to the view, so the page in sight is the one at x 0. Scrolls are
 * animated, and tests step the driver 30 frames to let them finish.
 */
#include "cocos2d/ui/PageView.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

USING_NS_CC;
using ui::PageView;

namespace {

// Three 100x100 pages in a view at (50, 50) of a 200x200 window, threshold 50.
class PageViewTest : public ::testing::Test {
 public:
  PageViewTest() : driver(Size(200, 200), Size(200, 200)) {}

  void SetUp() override
  {
    pages = PageView::create();
    pages->setContentSize(Size(100, 100));
    pages->setPosition(Vec2(50, 50));
    for (int i = 0; i < 3; ++i) {
      pages->addPage(ui::Layout::create());
    }
    pages->setCustomScrollThreshold(50);
    pages->addEventListener([this](Ref*, PageView::EventType type) {
      if (type == PageView::EventType::TURNING) {
        ++turnings;
      }
    });
    auto* scene = Scene::create();
    scene->addChild(pages);
    driver.runWithScene(scene);
  }

  // A horizontal drag of dx points in moves frames, then release and time to settle.
  void swipe(float dx, int moves)
  {
    const Vec2 start(100, 100);
    driver.touchDown(start);
    driver.step();
    for (int i = 1; i <= moves; ++i) {
      // Moves are spread evenly, so the frame count sets the speed: -60 in 30 moves is 2 points a
      // frame, -30 in one move is 30 points at once.
      driver.touchMove(start + Vec2(dx * float(i) / float(moves), 0));
      driver.step();
    }
    driver.touchUp(start + Vec2(dx, 0));
    driver.step(30);
  }

  cocos2d::testing::TestDriver driver;
  PageView* pages = nullptr;
  int turnings = 0;
};

TEST_F(PageViewTest, PagesTakeTheViewSizeSideBySide)
{
  for (ssize_t i = 0; i < 3; ++i) {
    EXPECT_EQ(pages->getPages().at(i)->getContentSize(), Size(100, 100));
    EXPECT_EQ(pages->getPages().at(i)->getPosition(), Vec2(100.0f * float(i), 0));
  }
}

TEST_F(PageViewTest, ScrollToPageArrivesThenTurns)
{
  pages->scrollToPage(2);
  EXPECT_EQ(pages->getCurrentPageIndex(), 2);
  EXPECT_EQ(turnings, 0);
  driver.step(30);
  EXPECT_EQ(turnings, 1);
  EXPECT_FLOAT_EQ(pages->getPages().at(2)->getPositionX(), 0.0f);
}

TEST_F(PageViewTest, ScrollPastTheLastPageIsIgnored)
{
  // With three pages the valid indexes are 0 to 2; requests on either side change neither the
  // index nor the event count.
  pages->scrollToPage(3);
  pages->scrollToPage(-1);
  driver.step(30);
  EXPECT_EQ(pages->getCurrentPageIndex(), 0);
  EXPECT_EQ(turnings, 0);
}

TEST_F(PageViewTest, ReleaseDecidesThePage)
{
  struct Case {
    float dx;
    int moves;
    ssize_t page;
  };
  // Slow drags turn past the threshold only; quick ones (one frame) turn when flung.
  for (const Case& c : {Case{-60, 30, 1}, Case{-40, 30, 0}, Case{-30, 1, 1}, Case{60, 30, 0}}) {
    // Each case starts from page 0, and the count is reset only after this scroll has settled,
    // because it may turn a page itself.
    pages->scrollToPage(0);
    driver.step(30);
    turnings = 0;
    swipe(c.dx, c.moves);
    EXPECT_EQ(pages->getCurrentPageIndex(), c.page) << c.dx << " in " << c.moves;
    // The event comes even when the page snaps back, as after -40, or when there is no earlier
    // page to go to, as after 60.
    EXPECT_EQ(turnings, 1);
    EXPECT_FLOAT_EQ(pages->getPages().at(c.page)->getPositionX(), 0.0f);
  }
}

TEST_F(PageViewTest, RemovingPagesKeepsTheIndexInRange)
{
  pages->scrollToPage(2);
  driver.step(30);
  // Removing the current last page makes the one before it current and brings it to x 0 without a
  // step.
  pages->removePage(pages->getPages().at(2));
  EXPECT_EQ(pages->getCurrentPageIndex(), 1);
  EXPECT_FLOAT_EQ(pages->getPages().at(1)->getPositionX(), 0.0f);
  pages->removeAllPages();
  EXPECT_EQ(pages->getPageCount(), 0);
  pages->addPage(ui::Layout::create());
  EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

}  // namespace
