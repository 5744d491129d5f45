/*
 * Stores the type by which the dispatcher later chooses the listeners.
 */
#include "cocos2d/event/Event.h"

NS_CC_BEGIN

Event::Event(Type type) : _type(type) {}

NS_CC_END
