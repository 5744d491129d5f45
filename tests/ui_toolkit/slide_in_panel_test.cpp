// The slide-in panel screen: where each panel starts, overshoots and rests, the back key, the
// slide-out and its callbacks, the sounds, and the selection effect's scale.
#include "ToolkitTestSupport.h"

#include "ui/SlideInUILayer.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using cocos2d::Node;
using cocos2d::Size;
using cocos2d::Vec2;

// placesOf measures the edges against this window size, so its results hold for the phone-sized
// scene and not for the tablet one.
constexpr float kW = 640, kH = 1136;
const Size kPanel(200, 100);
// Off centre across the width, so that the left and right edges need different offsets (50 and
// 150) and a mixed-up anchor shows.
const Vec2 kAnchor(0.25f, 0.5f);
// Where the screen puts each panel before it slides: only the coordinate along the edge counts.
const Vec2 kGiven(300, 500);

// A screen whose panels are plain nodes of a known size and place, and which records the order of
// the show and hide hooks.
class Panels : public SlideInUILayer {
 public:
  static Panels* make(std::vector<UIDirection> sides)
  {
    auto* screen = new Panels();
    // The sides must be set before init(), which asks createNodeAtDirection for the panels. The
    // result is autoreleased, so a test that needs it beyond the current frame adds it to the
    // scene or retains it.
    screen->sides = std::move(sides);
    screen->init();
    screen->autorelease();
    return screen;
  }
  // Null for a side that was not asked for, which leaves the screen without a panel there.
  Node* createNodeAtDirection(UIDirection direction) override
  {
    for (UIDirection side : sides) {
      if (side != direction) continue;
      Node* panel = Node::create();
      panel->setContentSize(kPanel);
      panel->setAnchorPoint(kAnchor);
      panel->setPosition(kGiven);
      return panel;
    }
    return nullptr;
  }
  void nodeWillShow() override { events.push_back("willShow"); }
  void nodeDidShow() override { events.push_back("didShow"); }
  void nodeWillHide() override { events.push_back("willHide"); }
  void nodeDidHide() override { events.push_back("didHide"); }
  Node* panel(UIDirection side) const { return getNodesMap().at(side); }
  cocos2d::Node* backdrop() const { return _backdrop; }
  std::vector<UIDirection> sides;
  std::vector<std::string> events;
};

class SlideInPanel : public ToolkitSceneTest {
 protected:
  void SetUp() override
  {
    // The listener refers to this fixture, so TearDown has to remove it before the fixture goes.
    SoundController::setRequestListener([this](int sound) { sounds.push_back(sound); });
  }
  void TearDown() override { SoundController::setRequestListener(nullptr); }
  // Runs the scheduler for `seconds` in small steps.
  void seconds(float s) { driver.step(static_cast<int>(s * 100.f + 0.5f), 0.01f); }
  std::vector<int> sounds;
};

// placesOf fills these by position, so the order of the three members matters.
struct Places {
  Vec2 rest, start, overshoot;
};

// The three places of a kPanel-sized panel given at kGiven, worked out from the edge rules.
Places placesOf(UIDirection side)
{
  const float w = kPanel.width, h = kPanel.height, d = 10;
  // The lower left corner of the panel as given: 300 - 200 x 0.25 = 250 and 500 - 100 x 0.5 = 450.
  const float ox = kGiven.x - w * kAnchor.x, oy = kGiven.y - h * kAnchor.y;
  switch (side) {
    case UIDirection::TOP: {
      // Rests 10 points beyond the top edge: y is 1136 - 50 + 10 = 1096. It starts at 1196 and
      // overshoots to 1086, where its upper side just meets the edge.
      const Vec2 r(ox + w * kAnchor.x, kH - h * (1 - kAnchor.y) + 10);
      return {r, r + Vec2(0, h), r - Vec2(0, d)};
    }
    case UIDirection::LEFT: {
      // Flush with the left edge at x 50, coming from -150 and overshooting to 60; y stays at the
      // given 500.
      const Vec2 r(w * kAnchor.x, oy + h * kAnchor.y);
      return {r, r - Vec2(w, 0), r + Vec2(d, 0)};
    }
    case UIDirection::BOTTOM: {
      // Rests 50 points below the edge: y is 50 - 50 = 0, so half of this panel stays out of view.
      // It starts at -100 and overshoots to 10.
      const Vec2 r(ox + w * kAnchor.x, h * kAnchor.y - 50);
      return {r, r - Vec2(0, h), r + Vec2(0, d)};
    }
    case UIDirection::RIGHT: {
      // Flush with the right edge: x is 640 - 200 x 0.75 = 490, coming from 690 and overshooting
      // to 480.
      const Vec2 r(kW - w * (1 - kAnchor.x), oy + h * kAnchor.y);
      return {r, r + Vec2(w, 0), r - Vec2(d, 0)};
    }
  }
  return {};
}

void expectNear(const Vec2& got, const Vec2& want, const char* what, int side)
{
  EXPECT_NEAR(got.x, want.x, 0.01f) << what << " side " << side;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what << " side " << side;
}

const std::vector<UIDirection> kAllSides = {UIDirection::TOP, UIDirection::LEFT, UIDirection::BOTTOM,
                                            UIDirection::RIGHT};

TEST_F(SlideInPanel, EachPanelSlidesFromOutsideThroughItsOvershootToItsEdgeAndBack)
{
  Panels* screen = Panels::make(kAllSides);
  ASSERT_EQ(screen->getNodesMap().size(), 4u);
  EXPECT_EQ(screen->backdrop()->getOpacity(), 0);
  scene->addChild(screen, 999);
  EXPECT_EQ(sounds, std::vector<int>{138}) << "entering the scene slides the panels in";
  for (UIDirection side : kAllSides) expectNear(screen->panel(side)->getPosition(), placesOf(side).start, "start", int(side));

  // Each panel's furthest point from where it started is its overshoot point.
  std::map<UIDirection, float> furthest;
  // Samples the distance after each 0.01 s step. The overshoot lies beyond the rest on the same
  // line, so the largest distance marks it: 210 against 200 for the left panel. An entry not yet
  // in the map starts at 0.
  const auto follow = [&](const std::map<UIDirection, Vec2>& from, float s) {
    for (int step = 0; step < static_cast<int>(s * 100 + 0.5f); ++step) {
      driver.step(1, 0.01f);
      for (UIDirection side : kAllSides) {
        furthest[side] = std::max(furthest[side], screen->panel(side)->getPosition().distance(from.at(side)));
      }
    }
  };
  std::map<UIDirection, Vec2> starts, rests;
  for (UIDirection side : kAllSides) {
    starts[side] = placesOf(side).start;
    rests[side] = placesOf(side).rest;
  }
  follow(starts, 0.3f);
  EXPECT_FALSE(screen->isShown()) << "shown only once the moves end";
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  EXPECT_FALSE(screen->isShown());
  EXPECT_EQ(sounds, std::vector<int>{138}) << "the back key is ignored while sliding in";
  follow(starts, 0.15f);
  EXPECT_TRUE(screen->isShown());
  EXPECT_EQ(screen->events, (std::vector<std::string>{"willShow", "didShow"}));
  EXPECT_EQ(screen->backdrop()->getOpacity(), 255);
  for (UIDirection side : kAllSides) {
    const Places places = placesOf(side);
    expectNear(screen->panel(side)->getPosition(), places.rest, "rest", int(side));
    // The tolerance is wider than for the resting place because the turning point may fall between
    // two samples.
    EXPECT_NEAR(furthest[side], places.overshoot.distance(places.start), 0.5f) << "overshoot side " << int(side);
  }

  screen->show();
  EXPECT_EQ(sounds, std::vector<int>{138}) << "a second show while shown does nothing";

  // Sliding out: from the resting place through the overshoot point and out.
  screen->hide();
  EXPECT_EQ(sounds, (std::vector<int>{138, 139}));
  for (UIDirection side : kAllSides) expectNear(screen->panel(side)->getPosition(), placesOf(side).rest, "first", int(side));
  furthest.clear();
  follow(rests, 0.45f);
  for (UIDirection side : kAllSides) {
    const Places places = placesOf(side);
    expectNear(screen->panel(side)->getPosition(), places.start, "out", int(side));
  }
  EXPECT_EQ(screen->backdrop()->getOpacity(), 0);
  EXPECT_EQ(screen->events.back(), "didHide");
  EXPECT_EQ(screen->getParent(), scene) << "kept without remove-on-hide";
}

TEST_F(SlideInPanel, TheBackKeyHidesFirstThenCallsCloseAndRemoveOnHideTakesTheLayerAway)
{
  Panels* screen = Panels::make({UIDirection::RIGHT});
  Node* npc = Node::create();
  Node* hero = Node::create();
  screen->setOwner(npc);
  screen->setVisiter(hero);
  screen->setRemoveOnHide(true);
  std::vector<std::string> order;
  screen->setHideCallback([&order] { order.push_back("hide"); });
  // By the time this runs the owner and visitor are already cleared, and the screen must no longer
  // count as shown, or the recorded text would differ.
  screen->setCloseCallback([&order, screen] {
    order.push_back(screen->isShown() ? "close while shown" : "close");
    EXPECT_EQ(screen->getNpcNode(), nullptr);
    EXPECT_EQ(screen->getHeroNode(), nullptr);
  });
  int shown = 0;
  screen->setShowCallback([&shown] { ++shown; });
  scene->addChild(screen, 999);
  seconds(0.45f);
  ASSERT_TRUE(screen->isShown());
  EXPECT_EQ(shown, 1);

  // Leaving the scene drops the scene's reference; this one keeps the layer alive for the
  // getParent() check after that.
  screen->retain();
  driver.pressKey(cocos2d::EventKeyboard::KeyCode::KEY_BACK);
  EXPECT_EQ(order, (std::vector<std::string>{"hide", "close"}));
  EXPECT_EQ(screen->getParent(), scene) << "it leaves when the slide-out has run";
  seconds(0.45f);
  EXPECT_EQ(screen->getParent(), nullptr);
  screen->release();
}

TEST_F(SlideInPanel, HideOnANeverShownScreenStillSlidesOutFromTheRestingPlace)
{
  Panels* screen = Panels::make({UIDirection::BOTTOM});
  int hides = 0;
  screen->setHideCallback([&hides] { ++hides; });
  // The screen was never added to the scene, so its slide-out does not advance: the hide callback,
  // willHide and the sound come at once, and didHide does not follow.
  screen->hide();
  EXPECT_EQ(hides, 1);
  EXPECT_EQ(screen->events, std::vector<std::string>{"willHide"});
  expectNear(screen->panel(UIDirection::BOTTOM)->getPosition(), placesOf(UIDirection::BOTTOM).rest, "first", 2);
  EXPECT_EQ(sounds, std::vector<int>{139});
}

TEST_F(SlideInPanel, PanelsAreHitTestedAndBroughtToFrontBySide)
{
  Panels* screen = Panels::make({UIDirection::TOP, UIDirection::LEFT});
  // Before the slide-in the panels still stand at kGiven and span x 250 to 450, so 300 is inside
  // and 500 outside.
  EXPECT_TRUE(screen->isPointInUIs(kGiven));
  EXPECT_FALSE(screen->isPointInUIs(kGiven + Vec2(kPanel.width, 0)));
  screen->bringNodeToFront(UIDirection::LEFT);
  EXPECT_EQ(screen->panel(UIDirection::LEFT)->getLocalZOrder(), 1);
  EXPECT_EQ(screen->panel(UIDirection::TOP)->getLocalZOrder(), 0);
}

// A tablet window: the top and right panels at 0.9, the bottom at 0.95, the left unscaled, and the
// right panels' height 310.
class SlideInPanelOnTablet : public ToolkitSceneTest {
 public:
  SlideInPanelOnTablet() : ToolkitSceneTest(Size(768, 1024)) {}
};

TEST_F(SlideInPanelOnTablet, PanelsAreScaledBySideAndTheSelectionTakesThePanelsScale)
{
  Panels* screen = Panels::make(kAllSides);
  // The value is static and set while a screen is made, so it is read after make().
  EXPECT_EQ(SlideInUILayer::rightPanelY, 310.f);
  EXPECT_FLOAT_EQ(screen->panel(UIDirection::TOP)->getScale(), 0.9f);
  EXPECT_FLOAT_EQ(screen->panel(UIDirection::RIGHT)->getScale(), 0.9f);
  EXPECT_FLOAT_EQ(screen->panel(UIDirection::BOTTOM)->getScale(), 0.95f);
  EXPECT_FLOAT_EQ(screen->panel(UIDirection::LEFT)->getScale(), 1.0f);

  // Apart from the others, the bottom panel is the first holding the point.
  screen->panel(UIDirection::TOP)->setPosition(-400, -400);
  screen->panel(UIDirection::LEFT)->setPosition(-400, -400);
  // The effect takes the scale of the panel under the point, here 0.95, which gives a width of
  // 85.5.
  screen->showSelectSpine(screen->panel(UIDirection::BOTTOM)->getPosition());
  Node* effect = screen->getChildren().back();
  ASSERT_NE(dynamic_cast<spine::SkeletonAnimation*>(effect), nullptr);
  EXPECT_EQ(effect->getLocalZOrder(), 999);
  // The flash is 90 points wide at scale 1.
  EXPECT_NEAR(effect->getBoundingBox().size.width, 90 * 0.95f, 0.01f);
  const ssize_t children = screen->getChildrenCount();
  // No panel holds this point, so the effect keeps scale 1. It replaces the previous one, which
  // leaves the child count unchanged.
  screen->showSelectSpine(Vec2(-500, -500));
  EXPECT_EQ(screen->getChildrenCount(), children) << "the old effect goes";
  EXPECT_NEAR(screen->getChildren().back()->getBoundingBox().size.width, 90.f, 0.01f);
  screen->dismissSelectSpine();
  EXPECT_EQ(screen->getChildrenCount(), children - 1);
}

TEST_F(SlideInPanel, RightPanelHeightIs330OnAPhone)
{
  // The screen itself is not used: making it sets the shared height, even with no right panel
  // among its sides.
  Panels::make({UIDirection::LEFT});
  EXPECT_EQ(SlideInUILayer::rightPanelY, 330.f);
}

}  // namespace
