/*
 * Reverses the inner action under this same two-ended ease; nullptr is passed on.
 */
#include "cocos2d/action/EaseBounceInOut.h"

NS_CC_BEGIN

ActionEase* EaseBounceInOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseBounceInOut::create(reversed) : nullptr;
}

NS_CC_END
