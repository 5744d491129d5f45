/*
 * Lets an action run on its own fixed node while the wrapper is started on another one. Start,
 * stop and progress are passed on, but the inner action is started with _forcedTarget instead of
 * the node given to startWithTarget(). The wrapper lasts as long as the inner action.
 */
#include "cocos2d/action/TargetedAction.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/scene/Node.h"

NS_CC_BEGIN

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action)
{
  return createAutoreleased<TargetedAction>(
      [&](TargetedAction* targeted) { return targeted->initWithTarget(target, action); });
}

bool TargetedAction::initWithTarget(Node* target, FiniteTimeAction* action)
{
  if (!target || !action) {
    log("TargetedAction: a target and an action are required");
    return false;
  }
  initWithDuration(action->getDuration());
  // Uses the setter so that the node is retained, matching the release in the destructor.
  setForcedTarget(target);
  action->retain();
  _action = action;
  return true;
}

TargetedAction::~TargetedAction()
{
  CC_SAFE_RELEASE(_forcedTarget);
  CC_SAFE_RELEASE(_action);
}

void TargetedAction::setForcedTarget(Node* forcedTarget)
{
  if (_forcedTarget == forcedTarget) {
    return;
  }
  // Retain first, in case the old node holds the last other reference to the new one.
  CC_SAFE_RETAIN(forcedTarget);
  CC_SAFE_RELEASE(_forcedTarget);
  _forcedTarget = forcedTarget;
}

TargetedAction* TargetedAction::clone() const
{
  // The action is cloned, but the copy works on the same node.
  return create(_forcedTarget, _action->clone());
}

TargetedAction* TargetedAction::reverse() const
{
  FiniteTimeAction* reversed = _action->reverse();
  return reversed ? create(_forcedTarget, reversed) : nullptr;
}

void TargetedAction::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _action->startWithTarget(_forcedTarget);
}

void TargetedAction::stop()
{
  _action->stop();
  ActionInterval::stop();
}

void TargetedAction::update(float time)
{
  _action->update(time);
}

NS_CC_END
