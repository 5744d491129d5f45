/*
 * Reverses the inner action and keeps the rate unchanged; nullptr is passed on.
 */
#include "cocos2d/action/EaseInOut.h"

NS_CC_BEGIN

ActionEase* EaseInOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseInOut::create(reversed, _rate) : nullptr;
}

NS_CC_END
