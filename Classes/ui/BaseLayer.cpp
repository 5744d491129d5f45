/*
 * Registers one keyboard listener per layer, bound to the layer's own place in the scene graph,
 * and routes its events to the virtual key handlers. A subclass thus changes the key behaviour by
 * overriding a handler, without a listener of its own.
 */
#include "ui/BaseLayer.h"

USING_NS_CC;

bool BaseLayer::init()
{
  if (!Layer::init()) {
    return false;
  }
  auto* listener = EventListenerKeyboard::create();
  listener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) { onKeyPressed(code, event); };
  listener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) { onKeyReleased(code, event); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void BaseLayer::onEnter()
{
  Layer::onEnter();
}

void BaseLayer::onExit()
{
  Layer::onExit();
}

void BaseLayer::onKeyPressed(EventKeyboard::KeyCode keyCode, Event* /*event*/)
{
  log("BaseLayer Key with onKeyPressed %d pressed, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
}

void BaseLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("BaseLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK) {
    // Closing is what the key did: the layer beneath does not see it.
    if (event) event->stopPropagation();
    // Kept last: the parent may hold the last reference, so the layer can be destroyed here.
    removeFromParent();
  }
}
