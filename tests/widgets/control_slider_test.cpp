/*
 * Checks how a slider turns values and touches into a thumb position, a progress width and change
 * events. The fixture puts the slider in a running scene and registers a recorder, which reads the
 * sender's value as the event arrives, so tests can compare the announced values as well as the
 * final one. The tests that read the record clear it after their setup calls, so that it holds
 * only what the action under test announces.
 */
#include "cocos2d/extension/ControlSlider.h"

#include "cocos2d/scene/Scene.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <vector>

USING_NS_CC;
using extension::Control;
using extension::ControlSlider;

namespace {

Sprite* box(float width, float height)
{
  Sprite* sprite = Sprite::create();
  sprite->setTextureRect(Rect(0, 0, width, height));
  return sprite;
}

class ValueRecorder : public Ref {
 public:
  void valueChanged(Ref* sender, Control::EventType event)
  {
    EXPECT_EQ(event, Control::EventType::VALUE_CHANGED);
    values.push_back(static_cast<ControlSlider*>(sender)->getValue());
  }
  std::vector<float> values;
};

// A 100-point slider centred at (100, 100) in a 200x200 window: its track runs from x 50 to 150.
class ControlSliderTest : public ::testing::Test {
 public:
  ControlSliderTest() : driver(Size(200, 200), Size(200, 200)) {}

  void SetUp() override
  {
    slider = ControlSlider::create(box(100, 10), box(100, 10), box(10, 10));
    slider->setPosition(Vec2(100, 100));
    slider->addTargetWithActionForControlEvents(&recorder, cccontrol_selector(ValueRecorder::valueChanged),
                                                Control::EventType::VALUE_CHANGED);
    auto* scene = Scene::create();
    scene->addChild(slider);
    driver.runWithScene(scene);
  }

  cocos2d::testing::TestDriver driver;
  ValueRecorder recorder;
  ControlSlider* slider = nullptr;
};

TEST_F(ControlSliderTest, SetValueClampsAndAlwaysAnnounces)
{
  slider->setMaximumValue(10);
  recorder.values.clear();
  for (float value : {5.0f, 5.0f, 20.0f, 10.0f, -3.0f}) {
    slider->setValue(value);
  }
  // 20 is held to 10 and -3 to 0; the repeated 5 and the second 10 are announced again although
  // the value does not change.
  EXPECT_EQ(recorder.values, (std::vector<float>{5, 5, 10, 10, 0}));
  EXPECT_EQ(slider->getValue(), 0.0f);
}

TEST_F(ControlSliderTest, ThumbFollowsValue)
{
  slider->setValue(0.25f);
  // A quarter of the 100-point track is 25 points, for the thumb's position and the progress bar's
  // width alike.
  EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 25.0f);
  EXPECT_FLOAT_EQ(slider->getProgressSprite()->getTextureRect().size.width, 25.0f);
}

TEST_F(ControlSliderTest, RemovedTargetHearsNothing)
{
  slider->removeTargetWithActionForControlEvents(&recorder, cccontrol_selector(ValueRecorder::valueChanged),
                                                 Control::EventType::VALUE_CHANGED);
  recorder.values.clear();
  slider->setValue(0.5f);
  EXPECT_TRUE(recorder.values.empty());
}

TEST_F(ControlSliderTest, DragSetsValueWithinAllowedRange)
{
  slider->setMaximumAllowedValue(0.5f);
  recorder.values.clear();
  driver.touchDown(Vec2(75, 100));
  driver.step();
  driver.touchMove(Vec2(140, 100));
  driver.step();
  driver.touchUp(Vec2(140, 100));
  // Touching down at x 75 gives (75 - 50) / 100 = 0.25. The move to x 140 would give 0.9 but stops
  // at the allowed 0.5. The exact number of events is left open.
  ASSERT_GE(recorder.values.size(), 2u);
  EXPECT_FLOAT_EQ(recorder.values.front(), 0.25f);
  EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
}

TEST_F(ControlSliderTest, DisabledSliderIgnoresTouches)
{
  slider->setEnabled(false);
  recorder.values.clear();
  driver.tap(Vec2(120, 100));
  EXPECT_TRUE(recorder.values.empty());
}

}  // namespace
