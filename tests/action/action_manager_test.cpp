/*
 * Checks how the action manager holds, steps and drops actions, chiefly when a callback changes
 * the action list while it is being stepped. Each test puts actions on nodes of the fixture's
 * running scene, steps frames by hand and then looks at positions, running-action counts, recorded
 * calls or a destruction flag. The timing rests on one rule: an action's first frame starts it at
 * time zero, so two frames of 0.25 s advance it by only 0.25 s.
 */
#include "ActionTestScene.h"

#include "cocos2d/action/ActionManager.h"
#include "cocos2d/action/CallFunc.h"
#include "cocos2d/action/CallFuncN.h"
#include "cocos2d/action/DelayTime.h"
#include "cocos2d/action/MoveBy.h"
#include "cocos2d/action/RemoveSelf.h"
#include "cocos2d/action/Sequence.h"
#include "cocos2d/base/AutoreleasePool.h"
#include "cocos2d/base/Log.h"

#include <gmock/gmock.h>

USING_NS_CC;
using testing::ElementsAre;

namespace {

using ActionManagerTest = ActionTestScene;

TEST_F(ActionManagerTest, RetainsTheTargetWhileItHasActions)
{
  // SetUp() created the node after its own frame, so an autorelease is still pending. Draining it
  // now keeps it from lowering the count during the frames below and spoiling the comparison.
  PoolManager::getInstance()->getCurrentPool()->clear();
  const unsigned int refs = node->getReferenceCount();
  node->runAction(DelayTime::create(0.5f));
  EXPECT_EQ(node->getReferenceCount(), refs + 1);
  frames(4);
  EXPECT_EQ(node->getReferenceCount(), refs);
}

TEST_F(ActionManagerTest, RemoveSelfDuringUpdateKeepsTheNodeAliveUntilTheFrameEnds)
{
  bool destroyed = false;
  Node* doomed = TrackedNode::create(&destroyed);
  scene->addChild(doomed);
  bool aliveAfterRemoval = false;
  // The delay ends in the second frame, and the two instant actions after it run in that same
  // step. The callback therefore sees a node already detached but not yet destroyed.
  doomed->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(),
                                     CallFuncN::create([&](Node* target) {
                                       aliveAfterRemoval = !destroyed && target->getParent() == nullptr;
                                     }),
                                     nullptr));
  doomed->runAction(MoveBy::create(1.0f, Vec2(10, 0)));  // still listed behind the removed one
  frames(2);
  EXPECT_TRUE(aliveAfterRemoval);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(scene->getChildrenCount(), 1);
}

TEST_F(ActionManagerTest, CallbackRemovingItsOwnNodeIsSafe)
{
  bool destroyed = false;
  Node* doomed = TrackedNode::create(&destroyed);
  scene->addChild(doomed);
  // The instant callback fires in the first frame, dropping the scene's reference while the
  // manager is still stepping this node's list.
  doomed->runAction(CallFunc::create([&] { doomed->removeFromParent(); }));
  doomed->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
  frames(1);
  EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, StopAllActionsCancelsPendingCallbacks)
{
  node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(record("late")), nullptr));
  // Only 0.25 s of the 0.5 s delay has passed, so the callback is still pending when the actions
  // are stopped.
  frames(2);
  node->stopAllActions();
  frames(4);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionManagerTest, StopAllActionsFromACallbackCancelsTheOthers)
{
  // Has to be added first: actions step in the order they were added, so in the second frame this
  // callback runs before the move, which would otherwise reach x = 25.
  node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { node->stopAllActions(); }),
                                   nullptr));
  node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(record("late")), nullptr));
  node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
  frames(6);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(node->getPositionX(), 0.0f) << "the move was stopped in the same frame, before its step";
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionManagerTest, RemoveAllActionsFromACallbackStopsEveryTarget)
{
  Node* other = Node::create();
  scene->addChild(other);
  node->runAction(Sequence::create(DelayTime::create(0.25f),
                                   CallFunc::create([&] { director->getActionManager()->removeAllActions(); }),
                                   nullptr));
  // Belongs to a different target and would fire in the third frame, one frame after the removal.
  other->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(record("late")), nullptr));
  frames(4);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(other->getNumberOfRunningActions(), 0);
}

TEST_F(ActionManagerTest, ActionStoppingItselfMidStepIsSafe)
{
  // Declared ahead of the assignment because the callback captures it by reference; it is set by
  // the time the first frame runs the callback.
  Action* self = nullptr;
  self = node->runAction(Sequence::create(CallFunc::create([&] { node->stopAction(self); }),
                                          CallFunc::create(record("same step")), DelayTime::create(1),
                                          CallFunc::create(record("later")), nullptr));
  // Eight frames give 1.75 s, well past the delay. Stopping does not cut short the step in
  // progress, so the second callback still runs, but the last one never does.
  frames(8);
  EXPECT_THAT(calls, ElementsAre("same step"));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionManagerTest, StopActionByTagRemovesTheFirstWithThatTag)
{
  // One move changes x and the other y, so the final position (0, 10) shows which of the two was
  // removed.
  Action* first = MoveBy::create(0.5f, Vec2(10, 0));
  Action* second = MoveBy::create(0.5f, Vec2(0, 10));
  Action* other = DelayTime::create(0.5f);
  first->setTag(7);
  second->setTag(7);
  other->setTag(8);
  for (Action* action : {first, second, other}) {
    node->runAction(action);
  }

  node->stopActionByTag(7);
  EXPECT_EQ(node->getNumberOfRunningActions(), 2);
  EXPECT_EQ(node->getActionByTag(7), second);
  frames(4);
  EXPECT_EQ(node->getPosition(), Vec2(0, 10));
}

TEST_F(ActionManagerTest, ActionsOfANodeNotRunningWaitUntilItEnters)
{
  Node* offstage = Node::create();
  offstage->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
  // The node has no parent, so through these frames only the manager's reference to its target
  // keeps it alive for addChild() below.
  frames(4);
  EXPECT_EQ(offstage->getPositionX(), 0.0f);

  scene->addChild(offstage);
  frames(4);
  EXPECT_EQ(offstage->getPositionX(), 10.0f);
}

TEST_F(ActionManagerTest, PauseAndResumeTargets)
{
  ActionManager* manager = director->getActionManager();
  Node* other = Node::create();
  scene->addChild(other);
  node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
  other->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
  frames(2);

  manager->pauseTarget(node);
  // Returns just the targets this call paused. The node was paused beforehand, so it is missing
  // from the list and stays at 25 when the list is resumed.
  Vector<Node*> paused = manager->pauseAllRunningActions();
  EXPECT_THAT(std::vector<Node*>(paused.begin(), paused.end()), ElementsAre(other));
  frames(2);
  EXPECT_EQ(node->getPositionX(), 25.0f);
  EXPECT_EQ(other->getPositionX(), 25.0f);

  manager->resumeTargets(paused);
  frames(1);
  EXPECT_EQ(node->getPositionX(), 25.0f);
  EXPECT_EQ(other->getPositionX(), 50.0f);
}

TEST_F(ActionManagerTest, AddingTheSameActionTwiceIsIgnored)
{
  std::vector<std::string> lines;
  // The sink captures a local vector by reference, so it has to be taken off again before the test
  // returns.
  setLogSink([&](const std::string& line) { lines.push_back(line); });
  Action* move = MoveBy::create(1.0f, Vec2(10, 0));
  node->runAction(move);
  node->runAction(move);
  director->getActionManager()->addAction(nullptr, node, false);
  setLogSink(nullptr);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1);
  // One line for the repeated action and one for the null action.
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
