/*
 * Copies the name, which the dispatcher uses as listener ID.
 */
#include "cocos2d/event/EventCustom.h"

NS_CC_BEGIN

EventCustom::EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}

NS_CC_END
