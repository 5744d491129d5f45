// Damage numbers: lanes, start points, turn timing, colours and motions, mirroring, the guide.
#include "ScreenFixture.h"

#include "actors/DamageLayer.h"

// Drives a DamageLayer through simulated frames and checks which numbers are on screen, where they
// stand and when the guide timer is pending. A fixture gives each test a layer at a known
// position, and labels are read straight from the lane queues, so a number can be examined before
// its turn to appear. Each test sets the guide flag itself before showing numbers, because that
// flag is held by DataController and not by the layer.
USING_NS_CC;

namespace {

class DamageNumbersTest : public ScreenFixture {
 protected:
  DamageLayer* layer = nullptr;
  void SetUp() override
  {
    ScreenFixture::SetUp();
    layer = DamageLayer::create();
    layer->setPosition(300, 500);
    scene->addChild(layer);
  }
  // A lane's queue counts numbers already on screen as well as waiting ones, so the sizes depend
  // on what was queued, not on what has started.
  std::vector<int> laneSizes() const
  {
    std::vector<int> sizes;
    for (int lane = 0; lane < layer->laneCount(); ++lane) sizes.push_back(static_cast<int>(layer->laneQueue(lane).size()));
    return sizes;
  }
  // A waiting number sits in its lane's queue without a parent and joins the layer only when its
  // turn comes.
  bool isShown(Label* label) const { return label->getParent() == layer; }
};

TEST_F(DamageNumbersTest, SevenNumbersOfOneMomentFillTheThreeLanesAndStartAFifteenthApart)
{
  DataController::setIsFinishGuide(DamageLayer::kDamageGuide, true);
  const uint64_t seed = 4711;
  RandomSource::getInstance()->seed(seed);
  // A second source with the same seed predicts the lane of the seventh number. This holds only
  // while that lane is the layer's first draw, so an extra draw before it would break the test.
  RandomSource mirror(seed);
  const int drawnLane = mirror.getRandomNum(0, 2);

  const int types[] = {0, 1, 2, 5, 6, 0, 2};
  for (int i = 0; i < 7; ++i) layer->showDamage(types[i], 10 + i);
  // Six numbers fill the lanes in pairs: 10 and 11, 12 and 13, 14 and 15. The seventh goes to the
  // drawn lane, so a draw of 1 gives 2, 3, 2.
  std::vector<int> expected{2, 2, 2};
  ++expected[drawnLane];
  ASSERT_EQ(laneSizes(), expected);
  Label* first[3];
  Label* second[3];
  for (int lane = 0; lane < 3; ++lane) {
    first[lane] = layer->laneQueue(lane).at(0);
    second[lane] = layer->laneQueue(lane).at(1);
  }
  Label* seventh = layer->laneQueue(drawnLane).at(2);
  EXPECT_EQ(seventh->getString(), "16");
  // Numbers 1, 3 and 5 start at once at their lanes' start points.
  const Vec2 starts[] = {{0, 0}, {-25, 75}, {-25, -75}};
  for (int lane = 0; lane < 3; ++lane) {
    EXPECT_TRUE(isShown(first[lane])) << lane;
    EXPECT_EQ(first[lane]->getPosition(), starts[lane]) << lane;
    EXPECT_EQ(first[lane]->getString(), std::to_string(10 + 2 * lane));
    EXPECT_FALSE(isShown(second[lane])) << lane;
  }
  EXPECT_EQ(first[1]->getColor(), DamageLayer::colourOf(2));

  // The step counts bracket each start instead of naming its exact frame: the second numbers are
  // hidden after 8 steps and shown by 11, the seventh is hidden at 11 and shown by 20.
  driver.step(8);
  for (Label* label : second) EXPECT_FALSE(isShown(label));
  driver.step(3);
  for (int lane = 0; lane < 3; ++lane) {
    EXPECT_TRUE(isShown(second[lane])) << lane;
    EXPECT_TRUE(isShown(first[lane])) << "a bounce lasts 0.75 s";
  }
  EXPECT_FALSE(isShown(seventh));
  driver.step(9);
  EXPECT_TRUE(isShown(seventh)) << "behind its lane's second, 0.30 s in";
  // The seventh starts at 0.30 s and bounces for 0.75 s, so it is gone by 1.05 s. The label
  // pointers are not retained here and are not read after this.
  run(1.0f);
  EXPECT_FALSE(layer->hasPendingNumbers());
  EXPECT_EQ(layer->getChildrenCount(), 0);
}

TEST_F(DamageNumbersTest, EachTypeHasItsColourTextAndMotion)
{
  DataController::setIsFinishGuide(DamageLayer::kDamageGuide, true);
  struct Case {
    int type;
    Color3B colour;
    const char* text;
    bool rises;
  };
  // Type 7 shows a word instead of its value, and type 12 gets the same white bounce as type 0.
  const Case cases[] = {{0, {255, 255, 255}, "42", false}, {1, {255, 207, 0}, "42", false},
                        {2, {211, 132, 237}, "42", false}, {3, {0, 255, 0}, "42", true},
                        {4, {126, 212, 255}, "42", true},  {5, {255, 0, 0}, "42", false},
                        {6, {211, 132, 237}, "42", false}, {7, {255, 255, 255}, "Miss", false},
                        {8, {255, 0, 0}, "42", true},      {12, {255, 255, 255}, "42", false}};
  for (const Case& c : cases) {
    // A fresh layer per case puts the number first in lane 0, so it starts at x = 0 without
    // waiting.
    DamageLayer* own = DamageLayer::create();
    scene->addChild(own);
    own->showDamage(c.type, 42);
    Label* label = own->laneQueue(0).at(0);
    EXPECT_EQ(label->getColor(), c.colour) << c.type;
    EXPECT_EQ(label->getString(), c.text) << c.type;
    run(0.5f);
    // Rising numbers only move up; the others have jumped 70 to the side by then.
    if (c.rises) {
      EXPECT_FLOAT_EQ(label->getPositionX(), 0.0f) << c.type;
      EXPECT_GT(label->getPositionY(), 50.0f) << c.type;
    } else {
      // 0.1 s into the second jump, two thirds of its way from 70 to 80.
      EXPECT_GT(label->getPositionX(), 70.0f) << c.type;
      EXPECT_LT(label->getPositionX(), 80.0f) << c.type;
    }
    own->removeFromParent();
  }
}

TEST_F(DamageNumbersTest, AMirroredLayerKeepsItsDigitsReadable)
{
  DataController::setIsFinishGuide(DamageLayer::kDamageGuide, true);
  layer->setScaleX(-1.0f);
  layer->showDamage(1, 99);
  Label* label = layer->laneQueue(0).at(0);
  run(0.12f);
  // Mirrored twice: by the layer and by its own scale, so the digits read the right way round.
  EXPECT_LT(label->getScaleX(), 0.0f);
  EXPECT_GE(label->getScaleX(), -1.3f);
  EXPECT_FLOAT_EQ(label->getScaleY(), 1.3f);
  // With the layer at x = 300 and scaled by -1, a local x of 70 lands at 230.
  run(0.1f);
  // On screen the number has moved left of the layer.
  EXPECT_LT(layer->convertToWorldSpace(label->getPosition()).x, layer->getPositionX());
}

TEST_F(DamageNumbersTest, BouncingNumbersOpenTheGuideUntilItIsDone)
{
  DataController::setIsFinishGuide(DamageLayer::kDamageGuide, false);
  for (int type : {3, 4, 8, 1}) layer->showDamage(type, 1);
  run(0.7f);
  EXPECT_FALSE(layer->isScheduled("damageGuide")) << "rising and critical numbers open no guide";
  layer->showDamage(0, 1);
  run(0.2f);
  EXPECT_TRUE(layer->isScheduled("damageGuide"));
  // This second bounce comes 0.2 s after the first. Had it restarted the wait, the guide would
  // still be pending at 0.55 s, when the last check expects it gone.
  layer->showDamage(0, 1);
  run(0.25f);
  EXPECT_TRUE(layer->isScheduled("damageGuide")) << "0.45 s after the first bounce";
  run(0.1f);
  EXPECT_FALSE(layer->isScheduled("damageGuide")) << "opened 0.5 s after the first bounce, not moved by the second";

  DamageLayer* done = DamageLayer::create();
  scene->addChild(done);
  DataController::setIsFinishGuide(DamageLayer::kDamageGuide, true);
  done->showDamage(0, 1);
  EXPECT_FALSE(done->isScheduled("damageGuide"));
}

}  // namespace
