// The modal frame: its dim backdrop, the touches it keeps from the scene below and its closing
// rules, driven through the engine's touch injection.
#include "ui/ModalFrameLayer.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

USING_NS_CC;

namespace {

// The rules differ in what they look at. TapOutside needs a touch that begins and ends outside
// without travelling far, TapEndingOutside drops the condition on the beginning, and
// ReleaseOutside looks only at where the touch ends.
enum class Rule { TapOutside, TapEndingOutside, ReleaseOutside };

// A 200 x 200 panel in the middle of a 640 x 1136 window.
const Vec2 kInside(320, 568);
// Lies outside the panel, which covers 220 to 420 across and 468 to 668 up.
const Vec2 kOutside(40, 100);
const Vec2 kOutsideFar(40, 140);  // 40 points from kOutside: past the tap slop

// The first point is pressed, the last one released and those between are moves. A path of two
// points sends no move at all, so its jump from start to end does not count as a swipe.
struct Path {
  const char* what;
  std::vector<Vec2> points;  // down, moves..., up
};

struct Case {
  Rule rule;
  Path path;
  bool closes;
};

class ModalFrameTest : public ToolkitSceneTest {
 public:
  // Gives back the reference that open took on the last dialog; earlier ones are released by the
  // next call to open.
  ~ModalFrameTest() override
  {
    if (dialog) dialog->release();
  }

  Node* open(Rule rule)
  {
    if (dialog) dialog->release();
    dialog = Node::create();
    dialog->retain();  // read back after it closed
    frame = ModalFrameLayer::addTo(dialog, Color4B(0, 0, 0, 150));
    panel = Sprite::create();
    // Size and position are set before a rule is chosen below, because the rules are given the
    // panel's bounds at that moment.
    panel->setContentSize(Size(200, 200));
    panel->setPosition(320, 568);
    dialog->addChild(panel);
    // Runs while a touch is being handled and takes the dialog off the scene. The reference held
    // by the fixture keeps the dialog alive through that.
    auto close = [this] {
      ++closes;
      dialog->removeFromParent();
    };
    switch (rule) {
      case Rule::TapOutside: frame->closeOnTapOutside(ModalFrameLayer::boundsOf(panel), close); break;
      case Rule::TapEndingOutside: frame->closeOnTapEndingOutside(ModalFrameLayer::boundsOf(panel), close); break;
      case Rule::ReleaseOutside: frame->closeOnReleaseOutside(ModalFrameLayer::boundsOf(panel), close); break;
    }
    scene->addChild(dialog, 10);
    driver.step();
    return dialog;
  }

  void play(const Path& path)
  {
    driver.touchDown(path.points.front());
    // Adding 1 to the index instead of subtracting from the unsigned size avoids a wrap on an
    // empty list. Two points give no round, three give one.
    for (size_t i = 1; i + 1 < path.points.size(); ++i) driver.touchMove(path.points[i]);
    driver.touchUp(path.points.back());
    driver.step();
  }

  Node* dialog = nullptr;
  ModalFrameLayer* frame = nullptr;
  Sprite* panel = nullptr;
  int closes = 0;
};

const Path kTapOutside{"a tap outside", {kOutside, kOutside}};
const Path kTapInside{"a tap inside", {kInside, kInside}};
const Path kInToOut{"a touch from inside to outside", {kInside, kOutside}};
const Path kOutToIn{"a touch from outside to inside", {kOutside, kInside}};
const Path kSwipeOutside{"a swipe outside", {kOutside, kOutsideFar, kOutsideFar}};

// The touch from inside to outside separates TapOutside from TapEndingOutside, and the swipe
// separates both from ReleaseOutside.
const Case kCases[] = {
    {Rule::TapOutside, kTapOutside, true},          {Rule::TapOutside, kTapInside, false},
    {Rule::TapOutside, kInToOut, false},            {Rule::TapOutside, kOutToIn, false},
    {Rule::TapOutside, kSwipeOutside, false},       {Rule::TapEndingOutside, kTapOutside, true},
    {Rule::TapEndingOutside, kTapInside, false},    {Rule::TapEndingOutside, kInToOut, true},
    {Rule::TapEndingOutside, kOutToIn, false},
    {Rule::TapEndingOutside, kSwipeOutside, false}, {Rule::ReleaseOutside, kTapOutside, true},
    {Rule::ReleaseOutside, kInToOut, true},         {Rule::ReleaseOutside, kOutToIn, false},
    {Rule::ReleaseOutside, kSwipeOutside, true},
};

TEST_F(ModalFrameTest, EachRuleClosesOnItsTouchesOnly)
{
  for (const Case& each : kCases) {
    // The counter is set back for every case, so a close that runs twice is caught as well as one
    // that does not run.
    closes = 0;
    open(each.rule);
    play(each.path);
    EXPECT_EQ(closes, each.closes ? 1 : 0) << "rule " << static_cast<int>(each.rule) << ", " << each.path.what;
    EXPECT_EQ(dialog->getParent() == nullptr, each.closes) << each.path.what;
    // A dialog that rightly stayed open must go, or it would still receive the touches of the next
    // case.
    if (dialog->getParent()) dialog->removeFromParent();
    driver.step();
  }
}

// The panel's left edge is at 320 - 100 = 220, so the second touch, from 221 to 219, crosses it
// while travelling just 2 points. Only its beginning inside can keep the dialog open.
TEST_F(ModalFrameTest, AnArmedTouchThatEndsInsideLeavesTheNextTouchUnarmed)
{
  open(Rule::TapOutside);
  play(kOutToIn);
  // Begins inside, ends outside within the slop: the first touch's arming must not carry over.
  play(Path{"from the panel's edge out", {Vec2(221, 568), Vec2(219, 568)}});
  EXPECT_EQ(closes, 0);
  EXPECT_NE(dialog->getParent(), nullptr);
}

TEST_F(ModalFrameTest, TheBackdropDimsTheWindowAndKeepsTouchesFromBelow)
{
  int below = 0;
  auto* under = EventListenerTouchOneByOne::create();
  under->onTouchBegan = [&below](Touch*, Event*) {
    ++below;
    return true;
  };
  Node* floor = Node::create();
  scene->addChild(floor, 0);
  // With scene graph priority, nodes drawn on top are asked first: the dialog at order 10 comes
  // before this floor at order 0 and can keep the touch from it.
  scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(under, floor);
  open(Rule::TapOutside);

  EXPECT_EQ(frame->getContentSize(), Director::getInstance()->getWinSize());
  EXPECT_EQ(frame->getColor(), Color3B::BLACK);
  EXPECT_EQ(frame->getOpacity(), 150);
  // A tap inside the panel does not close the dialog, so the dialog is still there to be tested
  // and removed by hand.
  play(kTapInside);
  EXPECT_EQ(below, 0) << "the dialog swallows every touch";
  dialog->removeFromParent();
  driver.step();
  // Repeating the same tap proves that the lower listener works, so the zero above was the
  // dialog's doing.
  play(kTapInside);
  EXPECT_EQ(below, 1) << "closed, the dialog keeps nothing";
}

}  // namespace
