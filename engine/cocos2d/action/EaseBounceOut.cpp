/*
 * Reverses the inner action and swaps the ease to EaseBounceIn; nullptr if the inner has no
 * reverse.
 */
#include "cocos2d/action/EaseBounceOut.h"

#include "cocos2d/action/EaseBounceIn.h"

NS_CC_BEGIN

ActionEase* EaseBounceOut::reverse() const
{
  ActionInterval* reversed = _inner->reverse();
  return reversed ? EaseBounceIn::create(reversed) : nullptr;
}

NS_CC_END
