/*
 * Loops an interval action without end by driving it through step(): the frame time goes to the
 * inner action, and once that reports done it is restarted on the same target. Leftover time is
 * carried into the new run, so the loop keeps pace with the clock. The inner action is retained
 * here until it is replaced or this object is destroyed.
 */
#include "cocos2d/action/RepeatForever.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/base/Log.h"

#include <cfloat>
#include <cmath>

NS_CC_BEGIN

RepeatForever* RepeatForever::create(ActionInterval* action)
{
  return createAutoreleased<RepeatForever>([&](RepeatForever* repeat) { return repeat->initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action)
{
  if (!action) {
    log("RepeatForever: no action to repeat");
    return false;
  }
  initWithDuration(action->getDuration());
  setInnerAction(action);
  return true;
}

RepeatForever::~RepeatForever()
{
  CC_SAFE_RELEASE(_innerAction);
}

void RepeatForever::setInnerAction(ActionInterval* action)
{
  if (_innerAction == action) {
    return;
  }
  // Retaining before releasing keeps the new action alive if the old one held the last other
  // reference to it.
  CC_SAFE_RETAIN(action);
  CC_SAFE_RELEASE(_innerAction);
  _innerAction = action;
}

RepeatForever* RepeatForever::clone() const
{
  return create(_innerAction->clone());
}

RepeatForever* RepeatForever::reverse() const
{
  ActionInterval* reversed = _innerAction->reverse();
  return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
  _innerAction->step(dt);
  if (!_innerAction->isDone()) {
    return;
  }
  const float innerDuration = _innerAction->getDuration();
  float overshoot = _innerAction->getElapsed() - innerDuration;
  // A 0.5 s action with 1.3 s of overshoot skips two whole runs and keeps 0.3 s.
  if (overshoot > innerDuration) {
    overshoot = fmodf(overshoot, innerDuration);
  }
  _innerAction->startWithTarget(_target);
  if (innerDuration > FLT_EPSILON) {
    // Start the next run at once and carry the time past the end into it.
    _innerAction->step(0.0f);
    _innerAction->step(overshoot);
  }
}

NS_CC_END
