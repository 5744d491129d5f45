/*
 * Reverses only the inner action and keeps the same ease, or returns nullptr.
 */
#include "cocos2d/action/EaseSineInOut.h"

NS_CC_BEGIN

ActionEase* EaseSineInOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseSineInOut::create(reversed) : nullptr;
}

NS_CC_END
