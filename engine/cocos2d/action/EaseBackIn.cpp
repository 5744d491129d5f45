/*
 * Reverses the inner action under the mirrored curve, EaseBackOut; an irreversible inner action
 * gives nullptr.
 */
#include "cocos2d/action/EaseBackIn.h"

#include "cocos2d/action/EaseBackOut.h"

NS_CC_BEGIN

ActionEase* EaseBackIn::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseBackOut::create(reversed) : nullptr;
}

NS_CC_END
