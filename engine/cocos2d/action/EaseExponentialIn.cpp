/*
 * Reverses the inner action and swaps the ease to EaseExponentialOut; an inner action without a
 * reverse gives nullptr.
 */
#include "cocos2d/action/EaseExponentialIn.h"

#include "cocos2d/action/EaseExponentialOut.h"

NS_CC_BEGIN

ActionEase* EaseExponentialIn::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseExponentialOut::create(reversed) : nullptr;
}

NS_CC_END
