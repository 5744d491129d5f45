/*
 * Drives the shared director frame by frame and checks what scenes, schedules and nodes did in
 * each frame. The life-cycle tests compare the order of the entries that recording nodes append to
 * the fixture's journal, while the frame tests compare delta times, tick counts and frame totals.
 * Running, replacing, pushing, popping and ending only place a request that a later step carries
 * out, so a test makes the request, steps and then looks. Many tests clear the journal first, so
 * that the comparison covers just the calls they are about.
 */
#include "SceneTestSupport.h"

#include "cocos2d/action/MoveBy.h"
#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"
#include "cocos2d/event/EventCustom.h"
#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerCustom.h"

#include <gmock/gmock.h>

USING_NS_CC;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace scene_test;

class LifeCycleTest : public DirectorTest {};

TEST_F(LifeCycleTest, EnteringRunsChildrenFirstAndFinishesAfterAllEntered)
{
  auto* scene = RecordingScene::create("scene", &journal);
  auto* a = RecordingNode::create("a", &journal);
  a->addChild(RecordingNode::create("b", &journal));
  scene->addChild(a);
  // Starts as true so that the check for false also fails if the callback never runs.
  bool parentRunningWhenChildEntered = true;
  a->setOnEnterCallback([&]() { parentRunningWhenChildEntered = scene->isRunning(); });

  director->runWithScene(scene);
  // Running a scene only queues it: nothing is entered and no scene is running until the first
  // step.
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(director->getRunningScene(), nullptr);
  step();
  EXPECT_EQ(director->getRunningScene(), scene);
  // Recording calls the base method before it records, and the base enters the children, so the
  // deepest node comes first. The whole tree finishes "enter" before the first "enterDone".
  EXPECT_THAT(journal, ElementsAre("b:enter", "a:enter", "scene:enter", "b:enterDone", "a:enterDone",
                                   "scene:enterDone"));
  EXPECT_FALSE(parentRunningWhenChildEntered);
  EXPECT_TRUE(a->getChildByName("b")->isRunning());
}

TEST_F(LifeCycleTest, ExitingPausesTheParentBeforeTheChildren)
{
  // The scene itself does not record, so only entries of "a" appear in the journal.
  Scene* scene = runScene();
  auto* a = RecordingNode::create("a", &journal);
  scene->addChild(a);
  bool parentRunningWhenChildExited = true;
  a->setOnExitCallback([&]() { parentRunningWhenChildExited = scene->isRunning(); });
  journal.clear();
  // Called directly instead of through the director, so the scene stays the running scene while
  // its exit is observed.
  scene->onExitTransitionDidStart();
  scene->onExit();
  EXPECT_THAT(journal, ElementsAre("a:exitStart", "a:exit"));
  EXPECT_FALSE(parentRunningWhenChildExited);
  EXPECT_FALSE(a->isRunning());
  // The callback refers to a local of this test. The reset in TearDown exits the scene again after
  // that local is gone, so the callback must be cleared first.
  a->setOnExitCallback(nullptr);
  // Puts the scene back into the entered state before the reset in TearDown exits it once more.
  scene->onEnter();
}

TEST_F(LifeCycleTest, AddingToARunningParentEntersAtOnce)
{
  Scene* scene = runScene();
  scene->addChild(RecordingNode::create("direct", &journal));
  // The scene is already running, so addChild() goes through both enter phases itself, without a
  // step.
  EXPECT_THAT(journal, ElementsAre("direct:enter", "direct:enterDone"));

  journal.clear();
  auto* holder = RecordingNode::create("holder", &journal);
  holder->addChild(RecordingNode::create("inner", &journal));
  // The holder is not running yet, so a child added to it waits and is entered together with it.
  EXPECT_THAT(journal, IsEmpty());
  scene->addChild(holder);
  EXPECT_THAT(journal, ElementsAre("inner:enter", "holder:enter", "inner:enterDone", "holder:enterDone"));
}

TEST_F(LifeCycleTest, RemovingFromARunningParentExitsThenCleansUp)
{
  Scene* scene = runScene();
  scene->addChild(RecordingNode::create("cleaned", &journal));
  auto* kept = RecordingNode::create("kept", &journal);
  scene->addChild(kept);
  // Without this reference the removal below would destroy the node, as the scene would be its
  // last owner.
  kept->retain();
  // Ends a frame to empty the autorelease pool. After that the scene holds the only reference to
  // "cleaned", which is why its removal destroys it at once.
  step();
  journal.clear();

  scene->removeChildByName("cleaned");
  // Passing false skips the cleanup, so "kept" records its exit and nothing more.
  kept->removeFromParentAndCleanup(false);
  EXPECT_THAT(journal, ElementsAre("cleaned:exitStart", "cleaned:exit", "cleaned:cleanup", "cleaned:destroy",
                                   "kept:exitStart", "kept:exit"));
  kept->release();
}

TEST_F(LifeCycleTest, ReplaceSceneSwitchesAtTheNextFrameAfterTheUpdate)
{
  auto* first = RecordingScene::create("first", &journal);
  // Makes the scene record its updates, which shows on which side of the update the switch
  // happens.
  first->scheduleUpdate();
  director->runWithScene(first);
  step();
  auto* second = RecordingScene::create("second", &journal);
  journal.clear();

  director->replaceScene(second);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(director->getRunningScene(), first);
  step();
  // The old scene is updated once more, then exited, cleaned up and destroyed before the new one
  // enters, so the two never run at the same time.
  EXPECT_THAT(journal, ElementsAre("first:update", "first:exitStart", "first:exit", "first:cleanup", "first:destroy",
                                   "second:enter", "second:enterDone"));
  EXPECT_EQ(director->getRunningScene(), second);
  EXPECT_TRUE(second->isRunning());
}

TEST_F(LifeCycleTest, AReplacementStillPendingIsDropped)
{
  runScene();
  auto* dropped = RecordingScene::create("dropped", &journal);
  auto* taken = RecordingScene::create("taken", &journal);
  director->replaceScene(dropped);
  // The second request takes the place of the first before a frame has run. The dropped scene
  // never entered, so it gets a cleanup but no exit calls.
  director->replaceScene(taken);
  step();
  // The dropped scene only dies with the frame's autorelease pool.
  EXPECT_THAT(journal, ElementsAre("dropped:cleanup", "taken:enter", "taken:enterDone", "dropped:destroy"));
  EXPECT_EQ(director->getRunningScene(), taken);
}

TEST_F(LifeCycleTest, RunWithSceneWorksOnlyOnce)
{
  Scene* first = runScene();
  std::vector<std::string> lines;
  // The sink writes to a local vector, so it has to be taken out again before the vector goes out
  // of scope.
  setLogSink([&](const std::string& line) { lines.push_back(line); });
  director->runWithScene(Scene::create());
  setLogSink(nullptr);
  step();
  EXPECT_EQ(director->getRunningScene(), first);
  // The second call is refused with exactly one log line, and the first scene stays on.
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(LifeCycleTest, PushedScenesPauseAndComeBackWithTheirSchedules)
{
  auto* below = RecordingScene::create("below", &journal);
  director->runWithScene(below);
  step();
  int ticks = 0;
  below->schedule([&](float) { ++ticks; }, "tick");
  step(2);
  const int ticksBeforePush = ticks;
  EXPECT_GT(ticksBeforePush, 0);

  auto* above = RecordingScene::create("above", &journal);
  journal.clear();
  // The push takes effect after the update of the next frame, so the scene below still gets one
  // tick in that frame.
  director->pushScene(above);
  step(3);
  // A pushed-over scene is exited without cleanup. This is what keeps its "tick" schedule
  // registered, only paused.
  EXPECT_THAT(journal, ElementsAre("below:exitStart", "below:exit", "above:enter", "above:enterDone"));
  EXPECT_EQ(ticks, ticksBeforePush + 1);  // the frame of the push still updated it
  EXPECT_TRUE(below->isScheduled("tick"));

  journal.clear();
  director->popScene();
  // The first frame switches after its update, so the scene below can tick again only in the
  // second.
  step(2);
  // The popped scene is not coming back, so unlike the pushed-over one it is cleaned up and
  // destroyed.
  EXPECT_THAT(journal, ElementsAre("above:exitStart", "above:exit", "above:cleanup", "above:destroy",
                                   "below:enter", "below:enterDone"));
  EXPECT_EQ(director->getRunningScene(), below);
  EXPECT_GT(ticks, ticksBeforePush + 1);
}

TEST_F(LifeCycleTest, EndExitsTheSceneAtTheNextFrame)
{
  director->runWithScene(RecordingScene::create("scene", &journal));
  step();
  journal.clear();
  // Ending is a request too: the scene is torn down by the next step, not by this call.
  director->end();
  EXPECT_THAT(journal, IsEmpty());
  step();
  EXPECT_THAT(journal, ElementsAre("scene:exitStart", "scene:exit", "scene:cleanup", "scene:destroy"));
  EXPECT_EQ(director->getRunningScene(), nullptr);
}

TEST_F(LifeCycleTest, ResetLeavesACleanDirectorForAFreshRun)
{
  director->runWithScene(RecordingScene::create("old", &journal));
  step();
  int target = 0;
  int stray = 0;
  // Scheduled on the address of a local instead of a node, so no node's cleanup would remove it
  // and the reset itself has to.
  director->getScheduler()->schedule([&](float) { ++stray; }, &target, 0.0f, false, "stray");
  int heard = 0;
  director->getEventDispatcher()->addCustomEventListener("ping", [&](EventCustom*) { ++heard; });
  step(3);
  journal.clear();

  director->reset();
  // Unlike end(), the reset tears the scene down within the call, with no step needed.
  EXPECT_THAT(journal, ElementsAre("old:exitStart", "old:exit", "old:cleanup", "old:destroy"));
  EXPECT_EQ(director->getRunningScene(), nullptr);
  EXPECT_EQ(director->getTotalFrames(), 0u);
  // The stray schedule has ticked during the three frames above, so the later check is against
  // this count and not against zero.
  const int strayBefore = stray;
  director->getEventDispatcher()->dispatchCustomEvent("ping");
  // The event is sent only after the reset, so a listener that had survived would have raised the
  // count to 1.
  EXPECT_EQ(heard, 0);

  // Actions still run after a reset.
  Scene* scene = runScene();
  Node* mover = Node::create();
  scene->addChild(mover);
  mover->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  step(30);
  EXPECT_EQ(stray, strayBefore);
  // 30 frames of 1/60 s are half of the one-second move, so x is near 30. One frame is worth 1
  // point, so the tolerance of 1.5 allows for a frame spent on starting the action.
  EXPECT_NEAR(mover->getPositionX(), 30.0f, 1.5f);
}

namespace {

// Holds a listener it does not retain and removes it when it dies, like many screens do.
class ListeningNode : public Node {
 public:
  // The new node is owned by the autorelease pool alone. Unless the caller retains it, it dies
  // when the pool is next emptied.
  static ListeningNode* create(bool* registeredAtDeath)
  {
    auto* node = new ListeningNode();
    node->init();
    node->autorelease();
    node->_registeredAtDeath = registeredAtDeath;
    node->_listener = node->_eventDispatcher->addCustomEventListener("probe", [](EventCustom*) {});
    return node;
  }
  // Asks whether the listener is still registered before removing it, because afterwards the
  // answer would be no in either case.
  ~ListeningNode() override
  {
    *_registeredAtDeath = _eventDispatcher->hasEventListener("probe");
    _eventDispatcher->removeEventListener(_listener);
  }

 private:
  // Belongs to the test and is written in the destructor, so it must outlive the node.
  bool* _registeredAtDeath = nullptr;
  EventListener* _listener = nullptr;
};

}  // namespace

TEST_F(LifeCycleTest, ResetLetsNodesOfTheLastFrameRemoveTheirListenersBeforeTheyAreDropped)
{
  director->runWithScene(RecordingScene::create("old", &journal));
  step();
  bool registeredAtDeath = false;
  // Never added to a scene, so only the autorelease pool holds it and no frame runs to empty that
  // pool before the reset.
  ListeningNode::create(&registeredAtDeath);
  director->reset();
  // True means that the pool was emptied while the listeners were still in place. In the opposite
  // order the node would have found its listener gone.
  EXPECT_TRUE(registeredAtDeath);
  EXPECT_FALSE(director->getEventDispatcher()->hasEventListener("probe"));
}

// Adds nothing to the fixture and only gives the frame tests a suite name of their own.
class FrameTest : public DirectorTest {};

TEST_F(FrameTest, UpdatesGetTheFrameDtExceptRightAfterAStart)
{
  auto* scene = RecordingScene::create("scene", &journal);
  scene->scheduleUpdate();
  director->runWithScene(scene);
  // This frame enters the scene after its update has passed, so it leaves no entry in the scene's
  // updates.
  step();
  director->mainLoop(0.25f);
  director->mainLoop(0.5f);
  // 0.25 and 0.5 are exact in binary, so these lists can be compared without a tolerance.
  EXPECT_THAT(scene->updates, ElementsAre(0.25f, 0.5f));
  EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.5f);

  director->setNextDeltaTimeZero(true);
  director->mainLoop(0.5f);
  // The frame still updates the scene, but passes 0 in place of the 0.5 it was given.
  EXPECT_THAT(scene->updates, ElementsAre(0.25f, 0.5f, 0.0f));
}

TEST_F(FrameTest, PausingStopsUpdatesAndResumingRestartsTheClock)
{
  auto* scene = RecordingScene::create("scene", &journal);
  scene->scheduleUpdate();
  director->runWithScene(scene);
  step();
  director->pause();
  EXPECT_TRUE(director->isPaused());
  director->mainLoop(0.25f);
  director->mainLoop(0.25f);
  EXPECT_THAT(scene->updates, IsEmpty());
  director->resume();
  director->mainLoop(0.25f);
  director->mainLoop(0.25f);
  // The first frame after resuming passes 0, so time spent in the pause never reaches the scene as
  // one large step. The second passes its own 0.25 again.
  EXPECT_THAT(scene->updates, ElementsAre(0.0f, 0.25f));
}

TEST_F(FrameTest, StoppedAnimationRunsNoFrames)
{
  Scene* scene = runScene();
  int ticks = 0;
  scene->schedule([&](float) { ++ticks; }, "tick");
  step(2);
  director->stopAnimation();
  // Read after the stop, so that any frame that still ran would show as a difference.
  const unsigned frames = director->getTotalFrames();
  step(3);
  EXPECT_EQ(director->getTotalFrames(), frames);
  director->startAnimation();
  step();
  EXPECT_EQ(director->getTotalFrames(), frames + 1);
}

TEST_F(FrameTest, SchedulesAndActionsOfANodeNotRunningWaitUntilItEnters)
{
  Scene* scene = runScene();
  auto* node = RecordingNode::create("node", &journal);
  // The node has no parent during the next five frames, and the autorelease pool would destroy it
  // at the end of the first.
  node->retain();
  node->scheduleUpdate();
  int ticks = 0;
  node->schedule([&](float) { ++ticks; }, "tick");
  node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
  step(5);
  EXPECT_THAT(node->updates, IsEmpty());
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(node->getPositionX(), 0.0f);

  scene->addChild(node);
  step(3);
  // The running scene enters the node as soon as it is added, so all three frames update it.
  EXPECT_EQ(node->updates.size(), 3u);
  EXPECT_EQ(ticks, 2);  // the first frame starts the timer's clock
  EXPECT_GT(node->getPositionX(), 0.0f);

  // Paused again once it leaves the scene, without cleanup.
  node->removeFromParentAndCleanup(false);
  const float x = node->getPositionX();
  step(3);
  EXPECT_EQ(node->updates.size(), 3u);
  EXPECT_EQ(node->getPositionX(), x);
  // Drops the last reference, as the node has left its parent and the pool gave up its share long
  // ago.
  node->release();
}

TEST_F(FrameTest, ScheduleOnceWithZeroDelayRunsAtTheNextFrame)
{
  Scene* scene = runScene();
  std::vector<unsigned> ranAt;
  unsigned scheduledAt = 0;
  // Scheduled from inside a frame: runs in the next one.
  scene->scheduleOnce(
      [&](float) {
        scheduledAt = director->getTotalFrames();
        scene->scheduleOnce([&](float) { ranAt.push_back(director->getTotalFrames()); }, 0.0f, "later");
        // Still inside the outer callback: even a zero delay does not run the new timer on the
        // spot.
        EXPECT_THAT(ranAt, IsEmpty());
      },
      0.0f, "driver");
  // More frames than needed, so that a repeated run of "later" would show as an extra entry.
  step(5);
  EXPECT_THAT(ranAt, ElementsAre(scheduledAt + 1));

  // Scheduled between frames: the first frame starts its clock, the second runs it.
  ranAt.clear();
  const unsigned before = director->getTotalFrames();
  scene->scheduleOnce([&](float) { ranAt.push_back(director->getTotalFrames()); }, 0.0f, "between");
  EXPECT_THAT(ranAt, IsEmpty());
  step(4);
  // The counter still reads "before" during the first frame and goes up after it, so the callback
  // in the second frame sees "before" plus one.
  EXPECT_THAT(ranAt, ElementsAre(before + 1));
}

TEST_F(FrameTest, ANodeMayRemoveItselfFromItsOwnCallback)
{
  Scene* scene = runScene();
  auto* doomed = RecordingNode::create("doomed", &journal);
  scene->addChild(doomed);
  int otherTicks = 0;
  Node* other = Node::create();
  scene->addChild(other);
  // The callback takes away the last reference to its own node, so the node is destroyed while the
  // scheduler is still going through its timers.
  doomed->schedule([doomed](float) { doomed->removeFromParent(); }, "leave");
  other->schedule([&](float) { ++otherTicks; }, "tick");
  step(4);
  EXPECT_THAT(journal, ElementsAre("doomed:enter", "doomed:enterDone", "doomed:exitStart", "doomed:exit",
                                   "doomed:cleanup", "doomed:destroy"));
  // Four frames less the one that starts the clock. The removal during the second frame costs the
  // other node no tick.
  EXPECT_EQ(otherTicks, 3);
}

TEST_F(FrameTest, UnretainedObjectsDieWhenTheFrameEnds)
{
  auto* loose = RecordingNode::create("loose", &journal);
  auto* held = RecordingNode::create("held", &journal);
  Node* parent = Node::create();
  parent->retain();
  parent->addChild(held);
  EXPECT_EQ(loose->getReferenceCount(), 1u);
  EXPECT_TRUE(PoolManager::getInstance()->isObjectInPools(loose));
  // One reference belongs to the autorelease pool and one to the parent.
  EXPECT_EQ(held->getReferenceCount(), 2u);
  step();
  // The end of the frame takes the pool's reference from both nodes: "loose" falls from 1 to 0 and
  // dies, "held" falls from 2 to 1 and stays.
  EXPECT_THAT(journal, ElementsAre("loose:destroy"));
  EXPECT_EQ(held->getReferenceCount(), 1u);

  // Created inside a frame: freed when that frame ends.
  Scene* scene = runScene();
  journal.clear();
  scene->scheduleOnce([&](float) { RecordingNode::create("temporary", &journal); }, 0.0f, "make");
  // The first frame starts the timer's clock. The second runs the callback and then empties the
  // pool that holds the new node.
  step(2);
  EXPECT_THAT(journal, ElementsAre("temporary:destroy"));
  parent->release();
}

TEST_F(FrameTest, DirectorEventsWithoutAView)
{
  int afterUpdate = 0;
  int afterDraw = 0;
  void* sender = nullptr;
  EventDispatcher* dispatcher = director->getEventDispatcher();
  dispatcher->addCustomEventListener(Director::EVENT_AFTER_UPDATE, [&](EventCustom* event) {
    ++afterUpdate;
    sender = event->getUserData();
  });
  dispatcher->addCustomEventListener(Director::EVENT_AFTER_DRAW, [&](EventCustom*) { ++afterDraw; });
  step(3);
  EXPECT_EQ(afterUpdate, 3);
  // The event carries the director as its user data.
  EXPECT_EQ(sender, director);
  // Without a view a frame still updates but does not draw, so this event is never sent.
  EXPECT_EQ(afterDraw, 0);
}

TEST_F(FrameTest, NoViewMeansZeroGeometry)
{
  EXPECT_EQ(director->getOpenGLView(), nullptr);
  EXPECT_EQ(director->getWinSize(), Size::ZERO);
  EXPECT_EQ(director->getVisibleSize(), Size::ZERO);
  EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
  EXPECT_EQ(director->getSafeAreaRect(), Rect::ZERO);
  EXPECT_EQ(Scene::create()->getContentSize(), Size::ZERO);
  // A factor falls back to 1, the value that changes nothing, and not to 0 like the sizes.
  EXPECT_EQ(director->getContentScaleFactor(), 1.0f);
}

TEST_F(FrameTest, MatrixStacksPushPopAndMultiply)
{
  const auto type = MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW;
  Mat4 translate;
  Mat4::createTranslation(1, 2, 3, &translate);
  Mat4 scale;
  Mat4::createScale(2, 2, 2, &scale);
  // Pushed first so that the load and multiply below change a new top entry and leave the identity
  // under it alone.
  director->pushMatrix(type);
  director->loadMatrix(type, translate);
  director->multiplyMatrix(type, scale);
  // The new matrix goes on the right, so a point is scaled first and moved second.
  EXPECT_EQ(director->getMatrix(type), translate * scale);
  director->pushMatrix(type);
  director->loadIdentityMatrix(type);
  EXPECT_EQ(director->getMatrix(type), Mat4::IDENTITY);
  director->popMatrix(type);
  EXPECT_EQ(director->getMatrix(type), translate * scale);
  director->popMatrix(type);
  EXPECT_EQ(director->getMatrix(type), Mat4::IDENTITY);
  // The work above was on the model-view stack, and the projection stack is separate from it.
  EXPECT_EQ(director->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION), Mat4::IDENTITY);
}

TEST_F(FrameTest, DestroyInstanceGivesAFreshDirectorAndOldNodesStaySafe)
{
  Node* survivor = Node::create();
  survivor->retain();
  survivor->scheduleUpdate();
  Director::destroyInstance();
  // The fixture's pointer has to be fetched again, because step() and TearDown go through it and
  // the old director is gone.
  director = Director::getInstance();
  Scene* scene = runScene();
  int ticks = 0;
  scene->schedule([&](float) { ++ticks; }, "tick");
  step(2);
  EXPECT_EQ(ticks, 1);
  // The survivor still refers to the scheduler it was created with, so its release below does not
  // involve the new director's one.
  EXPECT_NE(survivor->getScheduler(), director->getScheduler());
  survivor->release();
}
