/*
 * Reverses the inner action under EaseOut with the reciprocal rate: 4 becomes 0.25.
 */
#include "cocos2d/action/EaseOut.h"

NS_CC_BEGIN

ActionEase* EaseOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseOut::create(reversed, 1.0f / _rate) : nullptr;
}

NS_CC_END
