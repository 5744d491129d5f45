/*
 * Moves a progress timer's percentage over time: startWithTarget() records the start value and
 * update() interpolates from it to the end value.
 */
#include "cocos2d/effects/ProgressTo.h"

#include "cocos2d/action/ActionCreate.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/effects/ProgressTimer.h"

NS_CC_BEGIN

ProgressTo* ProgressTo::create(float duration, float percent)
{
  return createAutoreleased<ProgressTo>(
      [&](ProgressTo* action) { return action->initWithDuration(duration, percent); });
}

bool ProgressTo::initWithDuration(float duration, float percent)
{
  ActionInterval::initWithDuration(duration);
  _to = percent;
  return true;
}

ProgressTo* ProgressTo::clone() const
{
  // _from and _timer are not passed on; the copy reads its own when it starts.
  return create(_duration, _to);
}

ProgressTo* ProgressTo::reverse() const
{
  log("ProgressTo: reverse() is not supported");
  return nullptr;
}

void ProgressTo::startWithTarget(Node* target)
{
  ActionInterval::startWithTarget(target);
  _timer = dynamic_cast<ProgressTimer*>(target);
  if (!_timer) {
    log("ProgressTo: the target is not a ProgressTimer");
    return;
  }
  _from = _timer->getPercentage();
}

void ProgressTo::update(float time)
{
  if (_timer) {
    // From 20 to 80, time 0.25 gives 35; setPercentage() clamps results outside 0..100.
    _timer->setPercentage(_from + (_to - _from) * time);
  }
}

NS_CC_END
