/*
 * Reuses ProgressTo for the animation and pins the start to a value stored at creation, which also
 * lets clone() and reverse() rebuild the action from its three numbers.
 */
#include "cocos2d/effects/ProgressFromTo.h"

#include "cocos2d/action/ActionCreate.h"

NS_CC_BEGIN

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
  return createAutoreleased<ProgressFromTo>(
      [&](ProgressFromTo* action) { return action->initWithDuration(duration, fromPercentage, toPercentage); });
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage)
{
  ProgressTo::initWithDuration(duration, toPercentage);
  _fromPercentage = fromPercentage;
  return true;
}

ProgressFromTo* ProgressFromTo::clone() const
{
  return create(_duration, _fromPercentage, _to);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
  return create(_duration, _to, _fromPercentage);
}

void ProgressFromTo::startWithTarget(Node* target)
{
  ProgressTo::startWithTarget(target);
  // Set after the base call so that the stored start is the one that stands.
  _from = _fromPercentage;
}

NS_CC_END
