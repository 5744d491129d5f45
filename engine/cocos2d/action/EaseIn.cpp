/*
 * Reverses the inner action under EaseIn with the reciprocal rate: 2 becomes 0.5.
 */
#include "cocos2d/action/EaseIn.h"

NS_CC_BEGIN

ActionEase* EaseIn::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseIn::create(reversed, 1.0f / _rate) : nullptr;
}

NS_CC_END
