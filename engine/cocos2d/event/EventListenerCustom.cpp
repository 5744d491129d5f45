/*
 * Adapts a callback taking EventCustom to the generic Event callback that the base class stores,
 * with the event name serving as the listener ID.
 */
#include "cocos2d/event/EventListenerCustom.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/event/EventCustom.h"

NS_CC_BEGIN

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, const Callback& callback)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) EventListenerCustom(), [&](EventListenerCustom* object) { return object->init(eventName, callback); });
}

bool EventListenerCustom::init(const ListenerID& listenerID, const Callback& callback)
{
  _onCustomEvent = callback;
  // The lambda captures this and reads _onCustomEvent at delivery, so it is tied to this one
  // object; clone goes through create to get its own.
  auto dispatchCustom = [this](Event* event) {
    if (_onCustomEvent) {
      _onCustomEvent(static_cast<EventCustom*>(event));
    }
  };
  return EventListener::init(Type::CUSTOM, listenerID, dispatchCustom);
}

bool EventListenerCustom::checkAvailable()
{
  if (!_onCustomEvent) {
    log("EventListenerCustom '%s': no callback set", _listenerID.c_str());
    return false;
  }
  return true;
}

EventListenerCustom* EventListenerCustom::clone()
{
  return create(_listenerID, _onCustomEvent);
}

NS_CC_END
