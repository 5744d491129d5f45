/*
 * Reverses the inner action and wraps it in this same ease, or returns nullptr.
 */
#include "cocos2d/action/EaseExponentialInOut.h"

NS_CC_BEGIN

ActionEase* EaseExponentialInOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseExponentialInOut::create(reversed) : nullptr;
}

NS_CC_END
