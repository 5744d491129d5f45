/*
 * Connects a node's four touch handlers to a new one-by-one listener.
 */
#pragma once

#include "cocos2d/event/EventDispatcher.h"
#include "cocos2d/event/EventListenerTouchOneByOne.h"

NS_CC_BEGIN

// A one-by-one listener forwarding to target's onTouch* handlers, added with target's
// scene-graph priority.
template <typename Target>
EventListenerTouchOneByOne* addTouchListenerFor(Target* target, bool swallow)
{
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(swallow);
  // Each lambda keeps target as a raw pointer, so the listener must be removed before target is
  // destroyed.
  listener->onTouchBegan = [target](Touch* touch, Event* event) { return target->onTouchBegan(touch, event); };
  listener->onTouchMoved = [target](Touch* touch, Event* event) { target->onTouchMoved(touch, event); };
  listener->onTouchEnded = [target](Touch* touch, Event* event) { target->onTouchEnded(touch, event); };
  listener->onTouchCancelled = [target](Touch* touch, Event* event) { target->onTouchCancelled(touch, event); };
  target->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
  // Callers keep this pointer to remove the listener later, as Control and ScrollView do in their
  // destructors.
  return listener;
}

NS_CC_END
