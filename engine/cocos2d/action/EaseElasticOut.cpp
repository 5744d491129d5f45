/*
 * Reverses the inner action under EaseElasticIn with the same period, or returns nullptr if it
 * cannot.
 */
#include "cocos2d/action/EaseElasticOut.h"

#include "cocos2d/action/EaseElasticIn.h"

NS_CC_BEGIN

ActionEase* EaseElasticOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseElasticIn::create(reversed, _period) : nullptr;
}

NS_CC_END
