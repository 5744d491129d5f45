/*
 * Reverses the inner action and swaps the ease to EaseExponentialIn; an inner action without a
 * reverse gives nullptr.
 */
#include "cocos2d/action/EaseExponentialOut.h"

#include "cocos2d/action/EaseExponentialIn.h"

NS_CC_BEGIN

ActionEase* EaseExponentialOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseExponentialIn::create(reversed) : nullptr;
}

NS_CC_END
