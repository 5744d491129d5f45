/*
 * Checks the values that actions write to a node, both at the end of a run and part-way along
 * easing curves. Two parameterised suites carry the bulk: one steps frames until an action is done
 * and compares a text description of the node, the other feeds a progress fraction straight into
 * an eased move and reads the eased value back as x. Single tests cover the middle of a jump and a
 * blink, scaling up from zero, and reversed eases. Where frames are stepped, the first one only
 * starts the action at time zero.
 */
#include "ActionTestScene.h"

#include "cocos2d/action/Blink.h"
#include "cocos2d/action/EaseBackIn.h"
#include "cocos2d/action/EaseBackOut.h"
#include "cocos2d/action/EaseBounceIn.h"
#include "cocos2d/action/EaseBounceOut.h"
#include "cocos2d/action/EaseElasticOut.h"
#include "cocos2d/action/EaseExponentialIn.h"
#include "cocos2d/action/EaseExponentialInOut.h"
#include "cocos2d/action/EaseExponentialOut.h"
#include "cocos2d/action/EaseIn.h"
#include "cocos2d/action/EaseInOut.h"
#include "cocos2d/action/EaseOut.h"
#include "cocos2d/action/EaseSineIn.h"
#include "cocos2d/action/EaseSineInOut.h"
#include "cocos2d/action/EaseSineOut.h"
#include "cocos2d/action/FadeIn.h"
#include "cocos2d/action/FadeOut.h"
#include "cocos2d/action/Hide.h"
#include "cocos2d/action/JumpBy.h"
#include "cocos2d/action/JumpTo.h"
#include "cocos2d/action/MoveBy.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/Place.h"
#include "cocos2d/action/RotateBy.h"
#include "cocos2d/action/ScaleBy.h"
#include "cocos2d/action/ScaleTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/action/Show.h"
#include "cocos2d/action/Spawn.h"
#include "cocos2d/action/TintBy.h"
#include "cocos2d/action/TintTo.h"
#include "cocos2d/action/ToggleVisibility.h"

#include <cstdio>

USING_NS_CC;

namespace {

// Rounding to two decimals keeps small floating-point errors out of the exact string comparison.
std::string position(Node* n)
{
  char text[64];
  std::snprintf(text, sizeof text, "%.2f,%.2f", n->getPositionX(), n->getPositionY());
  return text;
}

std::string scale(Node* n)
{
  char text[64];
  std::snprintf(text, sizeof text, "%.2f,%.2f", n->getScaleX(), n->getScaleY());
  return text;
}

std::string color(Node* n)
{
  const Color3B& c = n->getColor();
  // The channels are bytes; std::to_string promotes them to int and so yields digits, not
  // characters.
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Each action runs to its end on a node at (10, 10), scale 1.5, rotation 30, opacity 255,
// colour (200, 100, 0), visible unless the case says otherwise.
struct EndStateCase {
  const char* name;
  // A factory and not a finished action, because the cases are built when the tests are
  // registered, before SetUp() has made a scene. The action is created inside the test that runs
  // it.
  std::function<FiniteTimeAction*()> make;
  std::function<std::string(Node*)> describe;
  std::string expected;
  // Comes last with a default, so only the cases that need a hidden node at the start spell it
  // out.
  bool startVisible = true;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const EndStateCase& c, std::ostream* os)
{
  *os << c.name;
}

class EndStateTest : public ActionTestScene, public testing::WithParamInterface<EndStateCase> {};

TEST_P(EndStateTest, ReachesItsEndState)
{
  const EndStateCase& c = GetParam();
  // Starting values away from the defaults separate relative actions from absolute ones: MoveBy
  // (5, -5) must end at (15, 5), ScaleBy 2 at 1.5 * 2 = 3, and RotateBy 90 at 120.
  node->setPosition(10, 10);
  node->setScale(1.5f);
  node->setRotation(30);
  node->setColor(Color3B(200, 100, 0));
  node->setVisible(c.startVisible);
  node->runAction(c.make());
  // The four frames bring the elapsed time to 0, 0.25 and 0.5 s, which completes the longest case,
  // with one frame to spare.
  frames(4);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
  EXPECT_EQ(c.describe(node), c.expected);
}

// In MovesStack both moves start from (10, 10): MoveTo contributes (0, 20) and MoveBy (5, 0), and
// since they add up the node ends at (15, 30), not at MoveTo's own target. A jump's height is back
// to zero at the end, so only its offset remains. The last argument turns each case name into part
// of the test name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndStateTest,
    testing::Values(
        EndStateCase{"MoveTo", [] { return MoveTo::create(0.5f, Vec2(30, 40)); }, position, "30.00,40.00"},
        EndStateCase{"MoveBy", [] { return MoveBy::create(0.5f, Vec2(5, -5)); }, position, "15.00,5.00"},
        EndStateCase{"MovesStack",
                     [] { return Spawn::create(MoveBy::create(0.5f, Vec2(5, 0)), MoveTo::create(0.5f, Vec2(10, 30)),
                                               nullptr); },
                     position, "15.00,30.00"},
        EndStateCase{"JumpBy", [] { return JumpBy::create(0.5f, Vec2(20, 0), 50, 2); }, position, "30.00,10.00"},
        EndStateCase{"JumpTo", [] { return JumpTo::create(0.5f, Vec2(0, 0), 30, 1); }, position, "0.00,0.00"},
        EndStateCase{"ScaleTo", [] { return ScaleTo::create(0.5f, 2, 3); }, scale, "2.00,3.00"},
        EndStateCase{"ScaleBy", [] { return ScaleBy::create(0.5f, 2); }, scale, "3.00,3.00"},
        EndStateCase{"RotateBy", [] { return RotateBy::create(0.5f, 90); },
                     [](Node* n) { return std::to_string(static_cast<int>(n->getRotation())); }, "120"},
        EndStateCase{"FadeOut", [] { return FadeOut::create(0.5f); },
                     [](Node* n) { return std::to_string(n->getOpacity()); }, "0"},
        EndStateCase{"FadeToThenIn",
                     [] { return Sequence::create(FadeTo::create(0.25f, 100), FadeIn::create(0.25f), nullptr); },
                     [](Node* n) { return std::to_string(n->getOpacity()); }, "255"},
        EndStateCase{"TintTo", [] { return TintTo::create(0.5f, 10, 20, 30); }, color, "10,20,30"},
        EndStateCase{"TintBy", [] { return TintBy::create(0.5f, -100, 50, 0); }, color, "100,150,0"},
        EndStateCase{"Place", [] { return Place::create(Vec2(7, 8)); }, position, "7.00,8.00"},
        EndStateCase{"Hide", [] { return Hide::create(); },
                     [](Node* n) { return std::string(n->isVisible() ? "shown" : "hidden"); }, "hidden"},
        EndStateCase{"Show", [] { return Show::create(); },
                     [](Node* n) { return std::string(n->isVisible() ? "shown" : "hidden"); }, "shown", false},
        EndStateCase{"ToggleVisibility", [] { return ToggleVisibility::create(); },
                     [](Node* n) { return std::string(n->isVisible() ? "shown" : "hidden"); }, "hidden"},
        EndStateCase{"BlinkRestoresShown", [] { return Blink::create(0.5f, 3); },
                     [](Node* n) { return std::string(n->isVisible() ? "shown" : "hidden"); }, "shown"},
        EndStateCase{"BlinkRestoresHidden", [] { return Blink::create(0.5f, 3); },
                     [](Node* n) { return std::string(n->isVisible() ? "shown" : "hidden"); }, "hidden", false}),
    [](const testing::TestParamInfo<EndStateCase>& info) { return info.param.name; });

using PropertyActionTest = ActionTestScene;

TEST_F(PropertyActionTest, JumpPeaksMidJumpAndBlinkToggles)
{
  node->runAction(JumpBy::create(1.0f, Vec2(0, 0), 40, 1));
  node->runAction(Blink::create(1.0f, 1));
  // Uses up the zero-time start, so the next frame lands exactly on progress 0.25.
  frames(1);
  frames(1, 0.25f);
  EXPECT_FLOAT_EQ(node->getPositionY(), 30.0f);  // 40 * 4 * 0.25 * 0.75
  EXPECT_FALSE(node->isVisible());
  // Progress is now 0.75. The arc is symmetric, 40 * 4 * 0.75 * 0.25 = 30, while the single blink
  // has passed from its hidden half into its shown half.
  frames(1, 0.5f);
  EXPECT_FLOAT_EQ(node->getPositionY(), 30.0f);
  EXPECT_TRUE(node->isVisible());
}

// A pop-in from scale 0 ends with a whole transform again: depth too, so touches map back.
TEST_F(PropertyActionTest, ScalingUpFromZeroRestoresDepthAndTouchMapping)
{
  node->setPosition(100, 100);
  node->setScale(0);
  node->runAction(ScaleTo::create(0.5f, 2));
  frames(4);
  EXPECT_FLOAT_EQ(node->getScaleZ(), 2.0f);
  // Mapping back needs an invertible transform, which a depth scale of zero would prevent. With
  // scale 2 at (100, 100) the point gives (110 - 100) / 2 = 5 and (120 - 100) / 2 = 10.
  const Vec2 local = node->convertToNodeSpace(Vec2(110, 120));
  EXPECT_NEAR(local.x, 5.0f, 1e-3f);
  EXPECT_NEAR(local.y, 10.0f, 1e-3f);

  // Back to zero on all axes, so the depth of 1 below cannot be a leftover of the 2 reached above.
  node->setScale(0);
  node->runAction(ScaleTo::create(0.5f, 1, 1));
  frames(4);
  EXPECT_FLOAT_EQ(node->getScaleZ(), 1.0f) << "a two-axis scale leaves depth at 1";
}

// Eased progress of a move from x = 0 to x = 1.
struct EaseCase {
  const char* name;
  std::function<ActionInterval*(ActionInterval*)> make;
  // Progress from 0 to 1 handed to the ease, not seconds; expected is the eased progress, which
  // may fall below 0 or rise above 1.
  float time;
  float expected;
};

void PrintTo(const EaseCase& c, std::ostream* os)
{
  *os << c.name;
}

class EaseCurveTest : public ActionTestScene, public testing::WithParamInterface<EaseCase> {};

TEST_P(EaseCurveTest, ShapesTheProgress)
{
  const EaseCase& c = GetParam();
  ActionInterval* ease = c.make(MoveBy::create(1.0f, Vec2(1, 0)));
  // Driven by hand and not through the manager, so the curve is sampled at an exact fraction with
  // no frame timing involved. Starting comes first because the move takes its origin from the
  // target.
  ease->startWithTarget(node);
  ease->update(c.time);
  // The move is one unit long, so x is the eased progress itself. The tolerance suits expected
  // values rounded to five decimals.
  EXPECT_NEAR(node->getPositionX(), c.expected, 1e-4f);
}

EaseCase easeCase(const char* name, std::function<ActionInterval*(ActionInterval*)> make, float time, float expected)
{
  return EaseCase{name, std::move(make), time, expected};
}

// Samples are worked out from the curves. Rate 2 gives 0.5^2 = 0.25 going in and 0.5^(1/2) =
// 0.70711 going out; in-out at 0.25 gives (2 * 0.25)^2 / 2 = 0.125. BounceIn mirrors BounceOut: 1
// - 0.765625 = 0.234375. The end cases matter for the exponential and elastic curves, whose
// decaying term is still about 0.001 or 0.0005 at progress 1, more than the tolerance, so the end
// has to be exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseCurveTest,
    testing::Values(
        easeCase("InRate2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.5f, 0.25f),
        easeCase("OutRate2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.5f, 0.70711f),
        easeCase("InOutFirstHalf", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.25f, 0.125f),
        easeCase("InOutSecondHalf", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.75f, 0.875f),
        easeCase("SineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.5f, 0.29289f),
        easeCase("SineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.5f, 0.70711f),
        easeCase("SineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.25f, 0.14645f),
        easeCase("ExponentialInStart", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.0f, 0.0f),
        easeCase("ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.5f, 0.03025f),
        easeCase("ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.5f, 0.96875f),
        easeCase("ExponentialOutEnd", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 1.0f, 1.0f),
        easeCase("ExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 0.25f,
                 0.015625f),
        easeCase("BackInPullsBack", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.5f, -0.08770f),
        easeCase("BackOutOvershoots", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.5f, 1.08770f),
        easeCase("ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.5f, 1.015625f),
        easeCase("ElasticOutEnd", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 1.0f, 1.0f),
        easeCase("BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.5f, 0.765625f),
        easeCase("BounceOutEnd", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 1.0f, 1.0f),
        easeCase("BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.5f, 0.234375f)),
    [](const testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

TEST_F(PropertyActionTest, EasesReverseIntoTheirMirror)
{
  // Reversing flips both parts: the ease becomes its opposite curve and the inner move turns into
  // (-1, 0).
  ActionEase* reversed = EaseSineIn::create(MoveBy::create(1.0f, Vec2(1, 0)))->reverse();
  ASSERT_NE(dynamic_cast<EaseSineOut*>(reversed), nullptr);
  // A rate-based ease keeps its type and inverts the rate instead, 4 becoming 1 / 4, since x^(1/4)
  // undoes x^4.
  auto* rateReversed = dynamic_cast<EaseIn*>(EaseIn::create(MoveBy::create(1.0f, Vec2(1, 0)), 4)->reverse());
  ASSERT_NE(rateReversed, nullptr);
  EXPECT_FLOAT_EQ(rateReversed->getRate(), 0.25f);

  node->runAction(reversed);
  // Five frames make exactly 1.0 s after the zero-time start, so the move just completes, at -1.
  frames(5);
  EXPECT_FLOAT_EQ(node->getPositionX(), -1.0f);
}

}  // namespace
