/*
 * Reverses the inner action and swaps the ease to EaseBounceOut; nullptr if the inner has no
 * reverse.
 */
#include "cocos2d/action/EaseBounceIn.h"

#include "cocos2d/action/EaseBounceOut.h"

NS_CC_BEGIN

ActionEase* EaseBounceIn::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseBounceOut::create(reversed) : nullptr;
}

NS_CC_END
