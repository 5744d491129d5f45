/*
 * Builds the touch event with room reserved for MAX_TOUCHES touches.
 */
#include "cocos2d/event/EventTouch.h"

NS_CC_BEGIN

EventTouch::EventTouch() : Event(Type::TOUCH)
{
  _touches.reserve(MAX_TOUCHES);
}

NS_CC_END
