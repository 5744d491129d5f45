/*
 * Reverses the inner action under the mirrored curve, EaseBackIn, passing on nullptr if that
 * fails.
 */
#include "cocos2d/action/EaseBackOut.h"

#include "cocos2d/action/EaseBackIn.h"

NS_CC_BEGIN

ActionEase* EaseBackOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseBackIn::create(reversed) : nullptr;
}

NS_CC_END
