/*
 * Plays cocos2d actions on a node of a test scene and checks where the node stands and which
 * callbacks have run after a known number of frames. Each test starts an action, steps the scene
 * with frames() and compares positions or the recorded calls. The first frame after runAction
 * shows time 0 and a default frame lasts 0.25 s, so n frames show the state at (n - 1) * 0.25 s.
 * Durations and rotations are parameter tables, each run through one test body.
 */
#include "ActionTestScene.h"

#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/EaseIn.h"
#include "cocos2d/action/MoveBy.h"
#include "cocos2d/action/MoveTo.h"
#include "cocos2d/action/Repeat.h"
#include "cocos2d/action/RepeatForever.h"
#include "cocos2d/action/RotateTo.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/action/Spawn.h"
#include "cocos2d/action/TargetedAction.h"
#include "cocos2d/base/Log.h"

#include <gmock/gmock.h>

#include <cfloat>

USING_NS_CC;
using testing::ElementsAre;

namespace {

using TimelineTest = ActionTestScene;

TEST_F(TimelineTest, FirstStepShowsTheStartStateThenTimeAdvances)
{
  node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    frames(1);
    xs.push_back(node->getPositionX());
  }
  // A frame adds 25 of the 100 units, that is 0.25 s of the 1 s move. The sixth frame comes after
  // the end and must not overshoot.
  EXPECT_THAT(xs, ElementsAre(0.0f, 25.0f, 50.0f, 75.0f, 100.0f, 100.0f));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(TimelineTest, SequenceRunsCallbacksInOrderAtTheirTimes)
{
  node->runAction(Sequence::create(CallFunc::create(record("a")), DelayTime::create(0.5f),
                                   CallFunc::create(record("b")), CallFunc::create(record("c")), nullptr));
  frames(1);
  EXPECT_THAT(calls, ElementsAre("a"));
  // Frame 2 is at 0.25 s, inside the delay. Frame 3 reaches 0.5 s, and both callbacks behind the
  // delay run in that same frame, in list order.
  frames(1);
  EXPECT_THAT(calls, ElementsAre("a"));
  frames(1);
  EXPECT_THAT(calls, ElementsAre("a", "b", "c"));
  frames(3);
  EXPECT_THAT(calls, ElementsAre("a", "b", "c")) << "each callback runs once";
}

TEST_F(TimelineTest, SpawnStartsEverythingTogether)
{
  node->runAction(Spawn::create(CallFunc::create(record("a")),
                                Sequence::create(DelayTime::create(0.5f), CallFunc::create(record("late")), nullptr),
                                CallFunc::create(record("c")), nullptr));
  frames(1);
  EXPECT_THAT(calls, ElementsAre("a", "c"));
  // "late" is due at 0.5 s, in the third frame overall. The two frames after it show that nothing
  // runs again.
  frames(4);
  EXPECT_THAT(calls, ElementsAre("a", "c", "late"));
}

TEST_F(TimelineTest, SequenceAndSpawnFromVectorsAndSingleActions)
{
  Vector<FiniteTimeAction*> steps;
  steps.pushBack(MoveBy::create(0.5f, Vec2(10, 0)));
  steps.pushBack(MoveBy::create(0.5f, Vec2(0, 10)));
  node->runAction(Sequence::create(steps));
  // Runs beside the sequence on the same node. Both are relative moves, so their offsets add up on
  // each axis: 10 + 1 = 11.
  node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(1, 1)), nullptr));
  EXPECT_EQ(Sequence::create(Vector<FiniteTimeAction*>()), nullptr);

  frames(6);
  EXPECT_EQ(node->getPosition(), Vec2(11, 11));
}

struct DurationCase {
  const char* name;
  // A factory rather than an action, so that the action is created inside the running test and not
  // while the parameter table is built.
  std::function<FiniteTimeAction*()> make;
  float duration;
};

// gtest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const DurationCase& c, std::ostream* os)
{
  *os << c.name;
}

class ActionDurationTest : public testing::TestWithParam<DurationCase> {};

TEST_P(ActionDurationTest, ComposedDurations)
{
  // The tolerance also admits a tiny positive duration where the table says 0.
  EXPECT_NEAR(GetParam().make()->getDuration(), GetParam().duration, 1e-6f);
}

// The last argument turns the case name into the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionDurationTest,
    testing::Values(
        DurationCase{"SequenceAdds",
                     [] { return Sequence::create(MoveBy::create(1, Vec2()), DelayTime::create(0.5f), nullptr); }, 1.5f},
        DurationCase{"SpawnTakesTheLongest",
                     [] { return Spawn::create(DelayTime::create(0.5f), MoveBy::create(1, Vec2()), nullptr); }, 1.0f},
        DurationCase{"RepeatMultiplies", [] { return Repeat::create(DelayTime::create(0.5f), 3); }, 1.5f},
        DurationCase{"EaseKeepsTheInner", [] { return EaseIn::create(MoveBy::create(2, Vec2()), 2); }, 2.0f},
        DurationCase{"InstantsTakeNoTime",
                     [] { return Sequence::create(CallFunc::create([] {}), CallFunc::create([] {}), nullptr); }, 0.0f},
        DurationCase{"TargetedKeepsTheInner",
                     [] { return TargetedAction::create(Node::create(), DelayTime::create(0.75f)); }, 0.75f}),
    [](const testing::TestParamInfo<DurationCase>& info) { return info.param.name; });

TEST_F(TimelineTest, RepeatRunsTheInnerActionExactlyTimes)
{
  int instant = 0;
  int delayed = 0;
  node->runAction(Repeat::create(CallFunc::create([&] { ++instant; }), 3));
  node->runAction(Repeat::create(
      Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++delayed; }), nullptr), 4));
  node->runAction(Repeat::create(MoveBy::create(0.5f, Vec2(10, 0)), 3));

  // Instant actions need no time, so all three repeats fit into the first frame.
  frames(1);
  EXPECT_EQ(instant, 3);
  // Now at 0.75 s: the 0.25 s delay has ended three times, and the 0.5 s move is one and a half
  // rounds in, 10 + 5 = 15.
  frames(3);
  EXPECT_EQ(delayed, 3);
  EXPECT_FLOAT_EQ(node->getPositionX(), 15.0f);
  frames(10);
  EXPECT_EQ(instant, 3);
  EXPECT_EQ(delayed, 4);
  EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(TimelineTest, RepeatForeverRestartsWithoutLosingTime)
{
  int ticks = 0;
  node->runAction(
      RepeatForever::create(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++ticks; }), nullptr)));
  // Uses up the step at time 0, so the eight frames below count in full.
  frames(1);
  frames(8, 0.375f);  // 3 s: one tick per half second, whatever the frame length
  // 0.375 does not divide 0.5, so each round must pass its overshoot on to the next. If it were
  // dropped, a round would take two frames and only 4 ticks would come.
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(TimelineTest, TargetedActionMovesItsOwnTarget)
{
  Node* other = Node::create();
  scene->addChild(other);
  // The sequence is run by node, but its first step acts on other; the callback still waits for
  // that move to end.
  node->runAction(Sequence::create(TargetedAction::create(other, MoveBy::create(0.5f, Vec2(10, 0))),
                                   CallFunc::create(record("done")), nullptr));
  frames(4);
  EXPECT_EQ(other->getPosition(), Vec2(10, 0));
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
  EXPECT_THAT(calls, ElementsAre("done"));
}

TEST_F(TimelineTest, ReversedSequencePlaysBackwards)
{
  auto* forward = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 5)), nullptr);
  node->setPosition(10, 5);
  // Reversing swaps the order as well as the directions: first 5 down in y, then 10 back in x.
  // Hence y is 0 at 0.5 s while x is still 10.
  node->runAction(forward->reverse());
  frames(3);
  EXPECT_EQ(node->getPosition(), Vec2(10, 0));
  frames(2);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));

  setLogSink([](const std::string&) {});
  EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
  // One step that cannot be reversed makes the whole sequence irreversible.
  EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2()), MoveTo::create(1, Vec2()), nullptr)->reverse(), nullptr);
  // The sink is global state and would stay in force for later tests.
  setLogSink(nullptr);
}

TEST_F(TimelineTest, CloneStartsFromScratch)
{
  auto* original = MoveBy::create(0.5f, Vec2(20, 0));
  node->runAction(original);
  frames(2);
  Node* other = Node::create();
  scene->addChild(other);
  // The original is 0.25 s into its move here. The clone must copy the offset and duration but not
  // the elapsed time, so other starts at 0.
  other->runAction(original->clone());
  frames(1);
  EXPECT_EQ(other->getPositionX(), 0.0f);
  frames(3);
  EXPECT_EQ(other->getPositionX(), 20.0f);
}

// RotateTo: from start to dst the short way, the start taken fmodf(start, 360).
struct RotateCase {
  float start;
  float dst;
  float half;
  // Not brought back into 0 to 360: from 350 to 10 the turn is +20, giving 360 halfway and 370 at
  // the end.
  float end;
};

void PrintTo(const RotateCase& c, std::ostream* os)
{
  *os << c.start << " to " << c.dst;
}

// ActionTestScene is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RotateToTest : public ActionTestScene, public testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToTest, TakesTheShortestWay)
{
  const RotateCase& c = GetParam();
  node->setRotation(c.start);
  node->runAction(RotateTo::create(1.0f, c.dst));
  frames(1);
  frames(1, 0.5f);
  EXPECT_FLOAT_EQ(node->getRotation(), c.half);
  frames(1, 0.5f);
  EXPECT_FLOAT_EQ(node->getRotation(), c.end);
  EXPECT_FLOAT_EQ(node->getRotationSkewY(), c.end);
}

// A difference above 180 turns the other way: 0 to 270 becomes -90. Exactly 180 stays positive, as
// in 0 to 180. 750 is first reduced to 30, so it passes 15 on its way to 0.
INSTANTIATE_TEST_SUITE_P(Cases, RotateToTest,
                         testing::Values(RotateCase{350, 10, 360, 370}, RotateCase{10, 350, 0, -10},
                                         RotateCase{-270, 90, -270, -270}, RotateCase{750, 0, 15, 0},
                                         RotateCase{-350, 0, -355, -360}, RotateCase{0, 270, -45, -90},
                                         RotateCase{0, 180, 90, 180}, RotateCase{-10, 170, 80, 170}));

// Actions run before the other updates of a frame.
TEST_F(TimelineTest, ActionsRunBeforeScheduledUpdates)
{
  auto* tracked = TrackedNode::create();
  scene->addChild(tracked);
  tracked->scheduleUpdate();
  tracked->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
  frames(3);
  // If updates ran before the actions, each would see the position of the previous frame: 0, 0,
  // 25.
  EXPECT_THAT(tracked->seenInUpdate, ElementsAre(0.0f, 25.0f, 50.0f));
}

}  // namespace
