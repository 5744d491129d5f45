// The tap rule of the town's sweep on a tiny scene: what a player sees change after a tap, and what
// changes by itself.
#include "../support/TapSweep.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <set>
#include <string>

// Runs one parameterized test over a table of small scenes. Each case's builder may start motion
// at once and may store a tap action, which a touch listener on the scene calls later. The test
// first records what changes with no tap, then taps the figure's point and compares whether that
// counted as an answer with the case's expectation.
USING_NS_CC;

namespace {

struct TapCase {
  const char* name;
  bool answers;
  // Builds the scene around a figure standing at the tapped point; `tapped` is what the tap sets going.
  std::function<void(Scene*, Node* figure, std::function<void()>& tapped)> build;
};

// A figure's sway that runs by itself, before any tap.
void sway(Node* figure)
{
  // Each 0.4 second round rises 12 and falls 12, so the figure keeps changing without drifting
  // away.
  figure->runAction(RepeatForever::create(
      Sequence::create(MoveBy::create(0.2f, Vec2(0, 12)), MoveBy::create(0.2f, Vec2(0, -12)), nullptr)));
}

const TapCase kCases[] = {
    {"a hop that stays moved", true,
     [](Scene*, Node* figure, std::function<void()>& tapped) {
       tapped = [figure] { figure->runAction(MoveBy::create(0.1f, Vec2(0, 40))); };
     }},
    {"a hop back within a flick", false,
     [](Scene*, Node* figure, std::function<void()>& tapped) {
       tapped = [figure] {
         // The two moves cancel out: 40 up and 40 down within 0.1 seconds leave the figure where
         // it began.
         figure->runAction(Sequence::create(MoveBy::create(0.05f, Vec2(0, 40)), MoveBy::create(0.05f, Vec2(0, -40)), nullptr));
       };
     }},
    {"a sway of its own and no answer", false, [](Scene*, Node* figure, std::function<void()>&) { sway(figure); }},
    {"a sway of its own and a hop of another", true,
     [](Scene* scene, Node* figure, std::function<void()>& tapped) {
       sway(figure);
       Node* other = Node::create();
       other->setContentSize(Size(40, 40));
       // Stands well away from the tapped point (300, 300), so the change to be noticed is not
       // under the finger.
       other->setPosition(Vec2(100, 100));
       scene->addChild(other);
       tapped = [other] { other->runAction(MoveBy::create(0.1f, Vec2(40, 0))); };
     }},
    {"a new layer", true,
     [](Scene* scene, Node*, std::function<void()>& tapped) {
       tapped = [scene] { scene->addChild(LayerColor::create(Color4B(0, 0, 0, 160))); };
     }},
    {"nothing", false, [](Scene*, Node*, std::function<void()>&) {}},
};

void PrintTo(const TapCase& tapCase, std::ostream* out) { *out << tapCase.name; }

class TapSweepTest : public ::testing::TestWithParam<TapCase> {};

}  // namespace

TEST_P(TapSweepTest, ATapAnswersOnlyWithAChangeThatStaysAndDoesNotHappenByItself)
{
  cocos2d::testing::TestDriver driver;
  Scene* scene = Scene::create();
  driver.runWithScene(scene);
  const Vec2 point(300, 300);
  Node* figure = Node::create();
  figure->setContentSize(Size(80, 130));
  // Centres the figure on the point, covering x 260 to 340 and y 235 to 365.
  figure->setAnchorPoint(Vec2(0.5f, 0.5f));
  figure->setPosition(point);
  scene->addChild(figure);
  std::function<void()> tapped;
  GetParam().build(scene, figure, tapped);
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&tapped](Touch*, Event*) {
    // Some cases leave this empty, and calling an empty std::function throws.
    if (tapped) tapped();
    return true;
  };
  scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
  driver.step(2);
  // Must come before the tap, so that a sway already running is not taken for an answer.
  const std::set<test_support::Part> restless = test_support::restlessOver(driver, 60);
  std::string answer;
  EXPECT_EQ(test_support::tapAnswers(driver, point, restless, 30, &answer), GetParam().answers) << answer;
  // The listener refers to the local `tapped`, which is destroyed before the driver.
  scene->getEventDispatcher()->removeEventListener(listener);
}

INSTANTIATE_TEST_SUITE_P(Cases, TapSweepTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  // GoogleTest rejects spaces in names, so "a new layer" becomes "a_new_layer".
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
});
