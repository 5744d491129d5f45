/*
 * Reverses the inner action under EaseElasticOut with the same period, or returns nullptr if it
 * cannot.
 */
#include "cocos2d/action/EaseElasticIn.h"

#include "cocos2d/action/EaseElasticOut.h"

NS_CC_BEGIN

ActionEase* EaseElasticIn::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseElasticOut::create(reversed, _period) : nullptr;
}

NS_CC_END
