/*
 * Reverses only the inner action and keeps the same ease, or returns nullptr.
 */
#include "cocos2d/action/EaseBackInOut.h"

NS_CC_BEGIN

ActionEase* EaseBackInOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseBackInOut::create(reversed) : nullptr;
}

NS_CC_END
