/*
 * Shared setup for listeners: stores the subclass's values and leaves the listener unregistered,
 * paused and enabled.
 */
#include "cocos2d/event/EventListener.h"

NS_CC_BEGIN

bool EventListener::init(Type type, const ListenerID& listenerID, const std::function<void(Event*)>& callback)
{
  _onEvent = callback;
  _type = type;
  _listenerID = listenerID;
  _isRegistered = false;
  _paused = true;
  _isEnabled = true;
  return true;
}

NS_CC_END
