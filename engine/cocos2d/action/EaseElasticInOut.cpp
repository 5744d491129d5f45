/*
 * Reverses the inner action, keeping both ease and period; nullptr is passed on.
 */
#include "cocos2d/action/EaseElasticInOut.h"

NS_CC_BEGIN

ActionEase* EaseElasticInOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseElasticInOut::create(reversed, _period) : nullptr;
}

NS_CC_END
