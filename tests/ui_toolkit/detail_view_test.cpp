/*
 * Tests a viewer that pages through a list of entries: when its arrows show, what it asks of its
 * owner, which taps close it and how pages fade. The fixture's open builds the list, hands the
 * viewer a recording owner and steps some frames; press then taps an arrow and steps again. The
 * viewer keeps three page slots used as a ring, so the tests find a neighbour by counting from the
 * centre slot modulo 3.
 */
#include "ui/DetailLayer.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

USING_NS_CC;

namespace {

// Pages are labelled boxes; records what the viewer asks of its owner.
class RecordingOwner : public DetailLayerListener {
 public:
  void switchPageCallback(int pageIndex) override { switched.push_back(pageIndex); }
  // The cast relies on open filling the list with __String objects only.
  Node* createPageView(Ref* entry) override
  {
    auto* page = LayerColor::create(Color4B(90, 60, 40, 255), 400, 600);
    // Half the card's size to the left and down, so the card's middle sits on its parent's origin.
    // With the page at (320, 568) it covers x 120 to 520 and y 268 to 868, which the tap tests
    // depend on.
    page->setPosition(-200, -300);
    Label* name = Label::createWithSystemFont(static_cast<__String*>(entry)->getCString(), "", 40);
    name->setPosition(200, 300);
    page->addChild(name);
    return page;
  }
  void updatePageView(Node* /*page*/) override { ++updated; }

  std::vector<int> switched;
  int updated = 0;
};

class DetailViewTest : public ToolkitSceneTest {
 public:
  DetailLayer* open(int entryCount, int start)
  {
    auto* entries = __Array::create();
    for (int i = 0; i < entryCount; ++i) {
      entries->addObject(__String::createWithFormat("entry %d", i));
    }
    DetailLayer* viewer = DetailLayer::createWithAdapter(entries, start, &owner);
    scene->addChild(viewer, 999);
    driver.step(15);
    return viewer;
  }

  // The ASSERT leaves only this helper, not the calling test. The steps after the tap give the
  // page change time to finish before another press.
  void press(Menu* arrow)
  {
    ASSERT_TRUE(arrow->isVisible());
    driver.tap(arrow->getPosition());
    driver.step(15);
  }

  RecordingOwner owner;
};

TEST_F(DetailViewTest, ArrowsHideAtTheEnds)
{
  DetailLayer* single = open(1, 0);
  EXPECT_FALSE(single->getPrevMenu()->isVisible());
  EXPECT_FALSE(single->getNextMenu()->isVisible());
  single->removeFromParent();

  DetailLayer* first = open(3, 0);
  EXPECT_FALSE(first->getPrevMenu()->isVisible());
  EXPECT_TRUE(first->getNextMenu()->isVisible());
  first->removeFromParent();

  DetailLayer* last = open(3, 2);
  EXPECT_TRUE(last->getPrevMenu()->isVisible());
  EXPECT_FALSE(last->getNextMenu()->isVisible());
}

TEST_F(DetailViewTest, ArrowsPageAndTellTheOwner)
{
  DetailLayer* viewer = open(4, 0);
  // At index 0 of 4 only the centre and the next slot have an entry; nothing comes before the
  // first.
  EXPECT_EQ(owner.updated, 2);
  EXPECT_TRUE(owner.switched.empty()) << "the start page is not announced";
  saveScreenshot("detail_view");

  press(viewer->getNextMenu());
  press(viewer->getNextMenu());
  press(viewer->getPrevMenu());
  EXPECT_EQ(viewer->getIndex(), 1);
  EXPECT_EQ(owner.switched, (std::vector<int>{1, 2, 1}));
  // Two updates from opening and six more over the three page changes.
  EXPECT_EQ(owner.updated, 8);

  Node* current = viewer->getPage(viewer->getCentreSlot());
  EXPECT_EQ(current->getTag(), 1);
  EXPECT_EQ(current->getPosition(), Vec2(320, 568));
  EXPECT_EQ(current->getOpacity(), 255);
  // Slot centre + 1 holds the next entry. Centre + 2 is the previous one, the same as centre - 1
  // modulo 3 but without a negative number.
  EXPECT_EQ(viewer->getPage((viewer->getCentreSlot() + 1) % 3)->getTag(), 2);
  EXPECT_EQ(viewer->getPage((viewer->getCentreSlot() + 2) % 3)->getTag(), 0);
}

TEST_F(DetailViewTest, LastEntryHasPlaceholderNeighbour)
{
  DetailLayer* viewer = open(2, 1);
  Node* next = viewer->getPage((viewer->getCentreSlot() + 1) % 3);
  // A slot beyond the list is an empty node with tag -1, not a null pointer.
  EXPECT_EQ(next->getTag(), -1);
  EXPECT_EQ(next->getChildrenCount(), 0);
  EXPECT_EQ(viewer->getPage((viewer->getCentreSlot() + 2) % 3)->getTag(), 0);
}

TEST_F(DetailViewTest, StartOutsideTheListShowsPlaceholderAtIndexZero)
{
  // Start 5 lies outside two entries. The index falls back to 0, yet the centre stays an empty
  // placeholder and does not show entry 0.
  DetailLayer* viewer = open(2, 5);
  EXPECT_EQ(viewer->getIndex(), 0);
  EXPECT_EQ(viewer->getPage(viewer->getCentreSlot())->getChildrenCount(), 0);
}

TEST_F(DetailViewTest, TapOutsideTheCardCloses)
{
  DetailLayer* viewer = open(3, 1);
  // Keeps the viewer alive after it closes, so it can be asked for its parent and put back into
  // the scene.
  viewer->retain();
  driver.tap(Vec2(320, 568));
  driver.step();
  EXPECT_NE(viewer->getParent(), nullptr) << "a tap on the card";

  // A drag of 10 points or more either way, ending outside the card, keeps it open.
  for (const float drag : {15.0f, 10.0f, -10.0f}) {
    driver.touchDown(Vec2(200, 60));
    driver.touchMove(Vec2(200 + drag, 60));
    driver.touchUp(Vec2(200 + drag, 60));
    driver.step();
    EXPECT_NE(viewer->getParent(), nullptr) << "a drag of " << drag;
  }
  // Just under 10 is a tap.
  driver.touchDown(Vec2(200, 60));
  driver.touchMove(Vec2(209.5f, 60));
  driver.touchUp(Vec2(209.5f, 60));
  driver.step();
  EXPECT_EQ(viewer->getParent(), nullptr) << "a drag of 9.5 closes";
  scene->addChild(viewer, 999);
  driver.step();

  driver.tap(Vec2(320, 60));
  driver.step();
  EXPECT_EQ(viewer->getParent(), nullptr);
  viewer->release();
}

TEST(DetailViewOpacity, FadesByDistanceFromTheCentre)
{
  struct Case {
    float x;
    int opacity;
  };
  // The width is 640, so the centre is 320, and equal distances fade equally: 0 and 640 both give
  // 175. From x 0 to -100 the opacity falls by 80, or 0.8 a point; at -220 that slope would reach
  // 175 - 176 = -1, which is held at 0.
  for (const Case& c : {Case{0, 175}, Case{640, 175}, Case{320, 255}, Case{220, 255}, Case{-320, 0},
                        Case{-400, 0}, Case{1000, 0}, Case{-100, 95}, Case{-220, 0}}) {
    EXPECT_EQ(DetailLayer::opacityForX(c.x, 640), c.opacity) << c.x;
  }
}

}  // namespace
