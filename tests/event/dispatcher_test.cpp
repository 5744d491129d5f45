/*
 * Exercises the cocos2d event dispatcher through a shared scene fixture: listeners changed from
 * inside callbacks, registration and retain counts, custom events, keyboard events and the
 * coordinates held by Touch. Callbacks append strings to a log, and the expected sequence proves
 * both who was called and in what order. Dispatch is synchronous, so each expectation can be
 * checked right after the call that sends the event. Taking the log also empties it, and some
 * callbacks look at its size to act only on the first call of a round.
 */
#include "EventTestScene.h"

#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventKeyboard.h"
#include "cocos2d/event/EventListenerCustom.h"
#include "cocos2d/event/EventListenerKeyboard.h"

#include <gmock/gmock.h>

USING_NS_CC;
using testing::ElementsAre;

namespace {

// Changes to the listeners made by the listeners themselves, mid-dispatch.
using DispatchChangeTest = EventTestScene;

// The z-order of 1 puts "self" ahead of "next". Returning true would normally claim the touch, but
// the removal ends that claim, so the move and end sent by tap() reach nobody: "next" saw the
// began and did not claim it.
TEST_F(DispatchChangeTest, ListenerRemovingItselfIsNotCalledAgain)
{
  auto* self = listenTouches(addNode(scene, 1), "self");
  listenTouches(addNode(scene), "next");
  self->onTouchBegan = [&](Touch*, Event*) {
    calls.push_back("self:began");
    dispatcher->removeEventListener(self);
    return true;
  };

  tap();
  EXPECT_THAT(takeCalls(), ElementsAre("self:began", "next:began"));
  EXPECT_FALSE(self->isRegistered());
}

// Removal has to take effect within the running dispatch. "second" is still waiting for its turn
// when "first" removes it, and it must not be called from a list gathered earlier.
TEST_F(DispatchChangeTest, ListenerRemovedByAnEarlierOneIsSkippedAtOnce)
{
  auto* first = listenTouches(addNode(scene, 1), "first");
  auto* second = listenTouches(addNode(scene), "second");
  first->onTouchBegan = [&](Touch*, Event*) {
    calls.push_back("first:began");
    dispatcher->removeEventListener(second);
    return false;
  };

  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("first:began"));
}

TEST_F(DispatchChangeTest, DestroyingTheOwnerDuringItsCallbackIsSafe)
{
  Node* owner = addNode(scene, 1);
  auto* doomed = listenTouches(owner, "doomed");
  listenTouches(addNode(scene), "next");
  // Drops the references that the autorelease pool holds on the nodes and listeners. Without this
  // the pool would keep the owner alive past removeFromParent(), and the callback would not run
  // through the destruction the test is about.
  PoolManager::getInstance()->getCurrentPool()->clear();
  // Keeps the listener object valid for the checks after its owner is gone. It comes after the
  // pool is cleared, so this reference is the only one expected to remain at the end.
  doomed->retain();
  doomed->onTouchBegan = [&](Touch*, Event*) {
    calls.push_back("doomed:began");
    owner->removeFromParent();  // the parent held the last reference
    return true;
  };

  tap();
  EXPECT_THAT(takeCalls(), ElementsAre("doomed:began", "next:began"));
  EXPECT_FALSE(doomed->isRegistered());
  EXPECT_EQ(doomed->getReferenceCount(), 1u) << "only the test still holds it";
  doomed->release();
}

// A listener registered in mid-dispatch sits out the current event even though its priority of -1
// would place it before the one running. From the next event on it takes its sorted place, ahead
// of the scene graph listener.
TEST_F(DispatchChangeTest, ListenerAddedDuringDispatchJoinsTheNextOne)
{
  auto* adder = listenTouches(addNode(scene), "adder");
  adder->onTouchBegan = [&](Touch*, Event*) {
    calls.push_back("adder:began");
    // Registers "late" once only. In the second round "late:began" is already in the log when the
    // adder runs, so the size is 2 and the branch is skipped.
    if (calls.size() == 1) {
      dispatcher->addEventListenerWithFixedPriority(listenTouches(nullptr, "late"), -1);
    }
    return false;
  };

  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("adder:began"));
  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("late:began", "adder:began"));
}

TEST_F(DispatchChangeTest, RemovingAllListenersMidDispatchStopsTheRest)
{
  auto* first = listenTouches(addNode(scene, 1), "first");
  listenTouches(addNode(scene), "second");
  first->onTouchBegan = [&](Touch*, Event*) {
    calls.push_back("first:began");
    dispatcher->removeAllEventListeners();
    return false;
  };

  sendTouch(EventTouch::EventCode::BEGAN);
  EXPECT_THAT(takeCalls(), ElementsAre("first:began"));
  // The removal must also empty the registry for this listener type, not just cut the current
  // dispatch short.
  EXPECT_FALSE(dispatcher->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
}

// Registration bookkeeping.
using ListenerRegistryTest = EventTestScene;

TEST_F(ListenerRegistryTest, DispatcherRetainsListenersWhileRegistered)
{
  auto* listener = listenTouches(nullptr, "fixed");
  // The test's own reference keeps the listener alive after the dispatcher lets go, so the count
  // can still be read. Counts are compared with "before" because the starting value includes
  // references the test does not control.
  listener->retain();
  const unsigned int before = listener->getReferenceCount();
  dispatcher->addEventListenerWithFixedPriority(listener, 1);
  EXPECT_EQ(listener->getReferenceCount(), before + 1);
  dispatcher->removeEventListener(listener);
  EXPECT_EQ(listener->getReferenceCount(), before);
  listener->release();
}

TEST_F(ListenerRegistryTest, RemoveForTargetIsOnlyRecursiveWhenAsked)
{
  Node* parent = addNode(scene);
  Node* child = addNode(parent);
  auto* parentListener = listenTouches(parent, "parent");
  auto* childListener = listenTouches(child, "child");

  dispatcher->removeEventListenersForTarget(parent);
  EXPECT_FALSE(parentListener->isRegistered());
  EXPECT_TRUE(childListener->isRegistered());

  // Gives the parent a listener again, so the recursive call has one to remove at both levels. Its
  // pointer is not kept; the final hasEventListener check covers it.
  listenTouches(parent, "again");
  dispatcher->removeEventListenersForTarget(parent, true);
  EXPECT_FALSE(childListener->isRegistered());
  EXPECT_FALSE(dispatcher->hasEventListener(EventListenerTouchOneByOne::LISTENER_ID));
}

TEST_F(ListenerRegistryTest, SameListenerCannotBeAddedTwiceButItsCloneCan)
{
  // The refused second registration may log, so the sink swallows the lines during that call and
  // is reset straight after.
  setLogSink([](const std::string&) {});
  auto* listener = listenTouches(addNode(scene), "original", false, true);
  dispatcher->addEventListenerWithFixedPriority(listener, 1);
  setLogSink(nullptr);
  // The listener is already registered through its node. The refused call must leave that
  // registration alone, so the priority stays 0 instead of becoming 1.
  EXPECT_EQ(listener->getFixedPriority(), 0);

  auto* copy = listener->clone();
  EXPECT_FALSE(copy->isRegistered());
  EXPECT_TRUE(copy->isSwallowTouches());
  dispatcher->addEventListenerWithFixedPriority(copy, 1);
  EXPECT_TRUE(copy->isRegistered());
  sendTouch(EventTouch::EventCode::BEGAN);
  // The clone copies the callbacks along with the swallow flag, so both record the name
  // "original". Neither claims the touch, which is why swallowing does not stop the second one.
  EXPECT_THAT(takeCalls(), ElementsAre("original:began", "original:began"));
}

// An event sent while the dispatcher is disabled is dropped, not queued: enabling it again
// delivers only the second "ping", so the count is 1 and not 2.
TEST_F(ListenerRegistryTest, DisabledDispatcherDeliversNothing)
{
  int received = 0;
  dispatcher->addCustomEventListener("ping", [&](EventCustom*) { ++received; });
  dispatcher->setEnabled(false);
  dispatcher->dispatchCustomEvent("ping");
  dispatcher->setEnabled(true);
  dispatcher->dispatchCustomEvent("ping");
  EXPECT_EQ(received, 1);
}

// Custom events.
using CustomEventTest = EventTestScene;

TEST_F(CustomEventTest, DeliversNameAndUserDataToListenersOfThatName)
{
  int payload = 42;
  std::vector<std::string> seen;
  dispatcher->addCustomEventListener("hit", [&](EventCustom* event) {
    // User data travels as an untyped pointer, so sender and listener must agree on the type. The
    // payload may be a local variable because the dispatch returns only after the listeners have
    // run.
    seen.push_back(event->getEventName() + "=" + std::to_string(*static_cast<int*>(event->getUserData())));
  });
  dispatcher->addCustomEventListener("miss", [&](EventCustom*) { seen.push_back("miss"); });

  dispatcher->dispatchCustomEvent("hit", &payload);
  EXPECT_THAT(seen, ElementsAre("hit=42"));
}

TEST_F(CustomEventTest, NestedDispatchRunsInsideTheOuterHandler)
{
  dispatcher->addCustomEventListener("outer", [&](EventCustom*) {
    calls.push_back("outer:start");
    dispatcher->dispatchCustomEvent("inner");
    calls.push_back("outer:end");
  });
  dispatcher->addCustomEventListener("inner", [&](EventCustom*) { calls.push_back("inner"); });

  dispatcher->dispatchCustomEvent("outer");
  EXPECT_THAT(takeCalls(), ElementsAre("outer:start", "inner", "outer:end"));
}

TEST_F(CustomEventTest, ListenerRemovedInsideANestedDispatchIsGoneForTheOuterOne)
{
  // Declared ahead of both listeners because the first one captures it by reference and needs its
  // value only when it runs. Registering "later" second is what makes it run second.
  EventListenerCustom* later = nullptr;
  dispatcher->addCustomEventListener("tick", [&](EventCustom*) {
    calls.push_back("first");
    // Guards against endless recursion. The outer call logs "first" (size 1) and dispatches again;
    // the nested call logs "first" (size 2), skips this branch and goes on to "later". Only then
    // is "later" removed, so the outer dispatch has to skip it, leaving first, first, later.
    if (calls.size() == 1) {
      dispatcher->dispatchCustomEvent("tick");  // re-entrant, same name
      dispatcher->removeEventListener(later);
    }
  });
  later = dispatcher->addCustomEventListener("tick", [&](EventCustom*) { calls.push_back("later"); });

  dispatcher->dispatchCustomEvent("tick");
  EXPECT_THAT(takeCalls(), ElementsAre("first", "first", "later"));
  dispatcher->dispatchCustomEvent("tick");
  EXPECT_THAT(takeCalls(), ElementsAre("first", "first"));
}

TEST_F(CustomEventTest, RemoveCustomEventListenersByName)
{
  int kept = 0;
  // FAIL() returns from the lambda only, so a wrong call is reported while the rest of the test
  // still runs.
  dispatcher->addCustomEventListener("drop", [&](EventCustom*) { FAIL() << "removed listener called"; });
  dispatcher->addCustomEventListener("keep", [&](EventCustom*) { ++kept; });
  dispatcher->removeCustomEventListeners("drop");

  dispatcher->dispatchCustomEvent("drop");
  dispatcher->dispatchCustomEvent("keep");
  EXPECT_FALSE(dispatcher->hasEventListener("drop"));
  EXPECT_EQ(kept, 1);
}

// Keyboard.
using KeyboardEventTest = EventTestScene;

// The key log further down prints codes as plain numbers, so the 6 in its expected strings rests
// on this value. Escape and back are one and the same code, so a listener cannot tell them apart.
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK) == 6);
static_assert(EventKeyboard::KeyCode::KEY_ESCAPE == EventKeyboard::KeyCode::KEY_BACK);
static_assert(static_cast<int>(EventKeyboard::KeyCode::KEY_BACKSPACE) == 7);

TEST_F(KeyboardEventTest, EveryActiveListenerGetsTheKey)
{
  std::vector<std::string> seen;
  auto listen = [&](const std::string& name) {
    auto* listener = EventListenerKeyboard::create();
    // The name is captured by copy because the parameter refers to a temporary string that is gone
    // once listen() returns, whereas "seen" outlives the dispatches and can be captured by
    // reference.
    listener->onKeyPressed = [&seen, name](EventKeyboard::KeyCode code, Event*) {
      seen.push_back(name + ":down:" + std::to_string(static_cast<int>(code)));
    };
    listener->onKeyReleased = [&seen, name](EventKeyboard::KeyCode code, Event*) {
      seen.push_back(name + ":up:" + std::to_string(static_cast<int>(code)));
    };
    return listener;
  };
  dispatcher->addEventListenerWithSceneGraphPriority(listen("menu"), addNode(scene));
  dispatcher->addEventListenerWithSceneGraphPriority(listen("game"), addNode(scene));
  dispatcher->addEventListenerWithFixedPriority(listen("global"), 1);
  // This node is never added to the scene, so its listener is registered but must stay silent.
  dispatcher->addEventListenerWithSceneGraphPriority(listen("offstage"), Node::create());

  EventKeyboard press(EventKeyboard::KeyCode::KEY_BACK, true);
  dispatcher->dispatchEvent(&press);
  EventKeyboard release(EventKeyboard::KeyCode::KEY_BACK, false);
  dispatcher->dispatchEvent(&release);

  // "game" comes before "menu" because the sibling added later is drawn on top, and the positive
  // fixed priority puts "global" after the scene graph. Unlike touches, keys have no claiming
  // step: press and release each go to all three.
  EXPECT_THAT(seen, ElementsAre("game:down:6", "menu:down:6", "global:down:6", "game:up:6", "menu:up:6",
                                "global:up:6"));
}

TEST_F(KeyboardEventTest, StopPropagationSkipsTheRest)
{
  int later = 0;
  auto* first = EventListenerKeyboard::create();
  first->onKeyPressed = [](EventKeyboard::KeyCode, Event* event) { event->stopPropagation(); };
  auto* second = EventListenerKeyboard::create();
  second->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { ++later; };
  // Fixed priorities run in ascending order, so -1 guarantees that the stopping listener runs
  // before the counting one.
  dispatcher->addEventListenerWithFixedPriority(first, -1);
  dispatcher->addEventListenerWithFixedPriority(second, 1);

  EventKeyboard press(EventKeyboard::KeyCode::KEY_SPACE, true);
  dispatcher->dispatchEvent(&press);
  EXPECT_EQ(later, 0);
}

// Touch points: kept in view coordinates, converted to GL ones through the director.
TEST(TouchTest, TracksStartAndPreviousPoints)
{
  Touch touch;
  touch.setTouchInfo(3, 10, 20);
  EXPECT_EQ(touch.getID(), 3);
  EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(10, 20));
  touch.setTouchInfo(3, 15, 28);
  // A third point is needed to tell start from previous: the start stays at (10, 20) while the
  // previous point advances to (15, 28). The delta is then taken from the last two points only, 18
  // - 15 and 28 - 30.
  touch.setTouchInfo(3, 18, 30);
  EXPECT_EQ(touch.getStartLocationInView(), Vec2(10, 20));
  EXPECT_EQ(touch.getPreviousLocationInView(), Vec2(15, 28));
  EXPECT_EQ(touch.getLocationInView(), Vec2(18, 30));
  // Y grows downwards in the view and upwards in GL: the delta flips it.
  EXPECT_EQ(touch.getDelta(), Vec2(3, -2));
  EXPECT_EQ(touch.getLocation(), Director::getInstance()->convertToGL(Vec2(18, 30)));
}

}  // namespace
