/*
 * Reverses the inner action under the mirrored curve, EaseSineOut; an irreversible inner action
 * gives nullptr.
 */
#include "cocos2d/action/EaseSineIn.h"

#include "cocos2d/action/EaseSineOut.h"

NS_CC_BEGIN

ActionEase* EaseSineIn::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseSineOut::create(reversed) : nullptr;
}

NS_CC_END
