/*
 * Checks which touch listeners get a touch and in what order. Nodes are built under a running
 * scene, recording listeners are attached to them, and touches are sent either as a single phase
 * or as a whole tap of began, moved and ended. The order comes from fixed priorities and from the
 * draw order of the scene graph. The answer to began then decides who owns the touch for its later
 * phases, and swallowing decides whether listeners further down see it at all. The last group
 * covers nodes that are off stage, paused or hidden.
 */
#include "EventTestScene.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventListenerTouchAllAtOnce.h"

#include <gmock/gmock.h>

USING_NS_CC;
using testing::ElementsAre;

namespace {

using TouchPriorityTest = EventTestScene;

TEST_F(TouchPriorityTest, FollowsDrawOrderTopmostFirst)
{
  // Drawing goes background, under, layer, first, second, top, button: children with a negative z
  // are drawn before their parent, the others after it, and equal z follows the order of adding.
  // Touches walk that list backwards. "top" stays behind "button" despite its z of 5, since z only
  // ranks siblings inside "layer".
  Node* background = addNode(scene, -1);
  Node* layer = addNode(scene);
  Node* top = addNode(layer, 5);
  Node* under = addNode(layer, -1);
  Node* first = addNode(layer);
  Node* second = addNode(layer);
  Node* button = addNode(scene);
  // Listener order must not depend on registration order.
  for (auto [node, name] : {std::pair{layer, "layer"}, {under, "under"}, {button, "button"}, {first, "first"},
                            {background, "background"}, {second, "second"}, {top, "top"}}) {
    listenTouches(node, name);
  }

  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("button:began", "top:began", "second:began", "first:began", "layer:began",
                                       "under:began", "background:began"));

  // A z-order change is picked up at the next dispatch.
  first->setLocalZOrder(10);
  // With z 10 "first" now passes "top" at 5 but still cannot leave its parent's place, so "button"
  // keeps the lead.
  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("button:began", "first:began", "top:began", "second:began", "layer:began",
                                       "under:began", "background:began"));
}

// Both listeners claim and swallow, so only the order decides. The button is asked first and takes
// the touch, and the layer does not even get a began.
TEST_F(TouchPriorityTest, ButtonAboveFullScreenLayerClaimsFirst)
{
  Node* layer = addNode(scene);
  Node* button = addNode(scene, 1);
  listenTouches(layer, "layer", true, true);
  listenTouches(button, "button", true, true);

  tap();
  EXPECT_THAT(takeCalls(), ElementsAre("button:began", "button:moved", "button:ended"));
}

// Negative priorities run before the scene graph listeners and positive ones after them, ascending
// on both sides. The values are registered out of order to show that the dispatcher sorts them.
TEST_F(TouchPriorityTest, FixedPrioritiesSurroundTheSceneGraph)
{
  listenTouches(addNode(scene), "graph");
  for (int priority : {3, -1, 10, -5}) {
    auto* listener = listenTouches(nullptr, "fixed" + std::to_string(priority));
    dispatcher->addEventListenerWithFixedPriority(listener, priority);
  }

  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(),
              ElementsAre("fixed-5:began", "fixed-1:began", "graph:began", "fixed3:began", "fixed10:began"));
}

TEST_F(TouchPriorityTest, SetPriorityReordersFixedListeners)
{
  auto* a = listenTouches(nullptr, "a");
  auto* b = listenTouches(nullptr, "b");
  dispatcher->addEventListenerWithFixedPriority(a, 1);
  dispatcher->addEventListenerWithFixedPriority(b, 2);
  // Moves "a" from 1 to 3, past "b" at 2, without removing and adding it again.
  dispatcher->setPriority(a, 3);

  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("b:began", "a:began"));
}

// Zero is the priority that scene graph listeners carry, so it cannot be given as a fixed one. The
// call is refused with exactly one log line and the listener stays unregistered.
TEST_F(TouchPriorityTest, FixedPriorityZeroIsRejectedWithALog)
{
  std::vector<std::string> lines;
  setLogSink([&](const std::string& line) { lines.push_back(line); });
  auto* listener = listenTouches(nullptr, "zero");
  dispatcher->addEventListenerWithFixedPriority(listener, 0);
  // The sink refers to the local "lines", so it has to be reset before the test ends.
  setLogSink(nullptr);

  EXPECT_FALSE(listener->isRegistered());
  EXPECT_EQ(lines.size(), 1u);
  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_TRUE(calls.empty());
}

// Claiming and swallowing: "upper" is drawn above "lower", which always claims.
struct ClaimCase {
  const char* name;
  bool upperClaims;
  // Counts only together with a claim: a listener that returns false from began lets the touch
  // pass whatever this says.
  bool upperSwallows;
  // Leaves the flag off at registration and turns it on from inside the began callback.
  bool swallowSetInBegan;
  // The full log of one tap, in call order across both listeners.
  std::vector<std::string> expected;
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const ClaimCase& c, std::ostream* os)
{
  *os << c.name;
}

class TouchClaimTest : public EventTestScene, public testing::WithParamInterface<ClaimCase> {};

TEST_P(TouchClaimTest, DeliversMovesAndEndsOnlyToClaimers)
{
  const ClaimCase& c = GetParam();
  // Both nodes have the same z, so the one added second is on top. Swapping these two
  // registrations would turn "upper" into the lower one.
  listenTouches(addNode(scene), "lower", true);
  auto* upper = listenTouches(addNode(scene), "upper", c.upperClaims, c.upperSwallows);
  if (c.swallowSetInBegan) {
    // Keeps a copy of the recording callback, since the assignment below replaces it. The wrapper
    // calls the copy, so the began is still logged and the claim answer is unchanged.
    auto began = upper->onTouchBegan;
    upper->onTouchBegan = [upper, began](Touch* touch, Event* event) {
      // Set before the callback returns, so the case passes only if the dispatcher reads the flag
      // after began has answered and not before calling it.
      upper->setSwallowTouches(true);
      return began(touch, event);
    };
  }

  tap();
  EXPECT_EQ(takeCalls(), c.expected);
}

// The lambda turns each case name into part of the test name, so names must be unique and made of
// letters, digits or underscores. When both listeners claim and nothing is swallowed, every phase
// visits upper and then lower, giving six entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchClaimTest,
    testing::Values(
        ClaimCase{"SwallowingClaimerHidesTheTouch", true, true, false, {"upper:began", "upper:moved", "upper:ended"}},
        ClaimCase{"ClaimerWithoutSwallowShares",
                  true,
                  false,
                  false,
                  {"upper:began", "lower:began", "upper:moved", "lower:moved", "upper:ended", "lower:ended"}},
        ClaimCase{"NonClaimerLetsTheTouchPass",
                  false,
                  true,
                  false,
                  {"upper:began", "lower:began", "lower:moved", "lower:ended"}},
        ClaimCase{"SwallowSetInsideBeganApplies", true, false, true, {"upper:began", "upper:moved", "upper:ended"}}),
    [](const testing::TestParamInfo<ClaimCase>& info) { return info.param.name; });

using TouchTrackingTest = EventTestScene;

TEST_F(TouchTrackingTest, EachTouchIsClaimedSeparately)
{
  Touch left;
  Touch right;
  left.setTouchInfo(0, 10, 10);
  right.setTouchInfo(1, 300, 10);
  auto* listener = listenTouches(addNode(scene), "pad");
  // Replaces the recording callback with one that claims by address: "left" is taken and "right"
  // is refused, although both arrive in one event.
  listener->onTouchBegan = [&](Touch* touch, Event*) { return touch == &left; };

  EventTouch event;
  event.setTouches({&left, &right});
  event.setEventCode(EventTouch::EventCode::BEGAN);
  dispatcher->dispatchEvent(&event);
  // The same event object is sent again with both touches in it. Only the claimed one may reach
  // the cancel callback, so the result holds ID 0 and not 1.
  event.setEventCode(EventTouch::EventCode::CANCELLED);
  std::vector<int> cancelled;
  listener->onTouchCancelled = [&](Touch* touch, Event*) { cancelled.push_back(touch->getID()); };
  dispatcher->dispatchEvent(&event);

  EXPECT_THAT(cancelled, ElementsAre(0));
}

TEST_F(TouchTrackingTest, AllAtOnceListenersGetTheTouchesNotSwallowed)
{
  Touch kept;
  Touch swallowed;
  // Swallows per touch, not per event: it claims just one of the two, so the listener below
  // receives a vector holding only the other.
  auto* oneByOne = listenTouches(addNode(scene), "button", false, true);
  oneByOne->onTouchBegan = [&](Touch* touch, Event*) { return touch == &swallowed; };
  std::vector<Touch*> received;
  auto* allAtOnce = EventListenerTouchAllAtOnce::create();
  allAtOnce->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) { received = touches; };
  dispatcher->addEventListenerWithSceneGraphPriority(allAtOnce, addNode(scene, -1));

  EventTouch event;
  event.setTouches({&kept, &swallowed});
  event.setEventCode(EventTouch::EventCode::BEGAN);
  dispatcher->dispatchEvent(&event);

  EXPECT_THAT(received, ElementsAre(&kept));
}

// A one-by-one listener cannot claim anything without a began callback, so the dispatcher refuses
// to register it. The sink keeps the refusal out of the test output.
TEST_F(TouchTrackingTest, ListenerWithoutBeganCallbackIsRejected)
{
  setLogSink([](const std::string&) {});
  auto* listener = EventListenerTouchOneByOne::create();
  dispatcher->addEventListenerWithSceneGraphPriority(listener, addNode(scene));
  setLogSink(nullptr);

  EXPECT_FALSE(listener->isRegistered());
  EXPECT_FALSE(dispatcher->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
}

// Listeners of nodes that are not running, or paused, receive nothing.
using TouchPauseTest = EventTestScene;

TEST_F(TouchPauseTest, NodeOutsideTheRunningSceneGetsNothingUntilAdded)
{
  Node* detached = Node::create();
  listenTouches(detached, "node");
  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_TRUE(takeCalls().empty());

  // Entering the running scene is enough to wake the listener registered earlier; nothing is
  // registered again.
  scene->addChild(detached);
  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("node:began"));

  // Leaving the parent drops the parent's reference, so the test holds its own until the last
  // touch has been sent.
  detached->retain();
  detached->removeFromParentAndCleanup(false);
  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_TRUE(takeCalls().empty());
  detached->release();
}

TEST_F(TouchPauseTest, PausedTargetsAndDisabledListenersAreSkipped)
{
  Node* parent = addNode(scene);
  Node* child = addNode(parent);
  listenTouches(parent, "parent");
  auto* childListener = listenTouches(child, "child");

  dispatcher->pauseEventListenersForTarget(parent, true);
  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_TRUE(takeCalls().empty());

  dispatcher->resumeEventListenersForTarget(parent);
  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("parent:began")) << "non-recursive resume leaves the child paused";

  // The child is resumed first, so that being disabled is the only reason left for its silence.
  dispatcher->resumeEventListenersForTarget(child);
  childListener->setEnabled(false);
  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("parent:began"));
}

// The claim must be dropped even though the ENDED cannot be delivered. If it were kept, the
// resumed listener would get the later MOVED and ENDED for a touch whose began belonged to an
// earlier gesture.
TEST_F(TouchPauseTest, TouchEndingWhilePausedIsForgottenByItsClaimer)
{
  Node* node = addNode(scene);
  listenTouches(node, "node", /*claim=*/true);
  sendTouch(EventTouch::EventCode::BEGAN);
  dispatcher->pauseEventListenersForTarget(node);
  sendTouch(EventTouch::EventCode::ENDED);
  dispatcher->resumeEventListenersForTarget(node);
  EXPECT_THAT(takeCalls(), ElementsAre("node:began"));

  // The same touch object comes back without a new BEGAN: the listener no longer owns it.
  sendTouch(EventTouch::EventCode::MOVED);
  sendTouch(EventTouch::EventCode::ENDED);
  EXPECT_TRUE(takeCalls().empty());
}

// Visibility plays no part in dispatch. Code that hides a node and wants it to ignore touches has
// to pause or disable its listener, or test visibility in began.
TEST_F(TouchPauseTest, InvisibleNodesStillReceiveTouches)
{
  Node* hidden = addNode(scene);
  hidden->setVisible(false);
  listenTouches(hidden, "hidden");

  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("hidden:began"));
}

}  // namespace
