/*
 * Turns frame times into progress: with a duration of 1 and dt 0.25, the steps show 0, 0.25, 0.5,
 * 0.75 and 1, so the fifth one ends it.
 */
#include "cocos2d/action/ActionInterval.h"

#include <algorithm>
#include <cfloat>

NS_CC_BEGIN

bool ActionInterval::initWithDuration(float d)
{
  // With a duration of 0, isDone would already be true before the first step.
  _duration = d > 0.0f ? d : FLT_EPSILON;
  _elapsed = 0.0f;
  _firstTick = true;
  return true;
}

bool ActionInterval::isDone() const
{
  return _elapsed >= _duration;
}

void ActionInterval::step(float dt)
{
  if (_firstTick) {
    _firstTick = false;
    // A zero-length action completes on its first step.
    _elapsed = _duration > FLT_EPSILON ? 0.0f : _duration;
  } else {
    _elapsed += dt;
  }
  const float progress = _elapsed / std::max(_duration, FLT_EPSILON);
  update(std::clamp(progress, 0.0f, 1.0f));
}

void ActionInterval::startWithTarget(Node* target)
{
  FiniteTimeAction::startWithTarget(target);
  _elapsed = 0.0f;
  _firstTick = true;
}

NS_CC_END
