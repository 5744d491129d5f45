/*
 * Reverses the inner action under the mirrored curve, EaseSineIn; an irreversible inner action
 * gives nullptr.
 */
#include "cocos2d/action/EaseSineOut.h"

#include "cocos2d/action/EaseSineIn.h"

NS_CC_BEGIN

ActionEase* EaseSineOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseSineIn::create(reversed) : nullptr;
}

NS_CC_END
