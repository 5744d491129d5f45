/*
 * Hooks a key-release listener to the owner's place in the scene graph. The event is stopped
 * before the action runs, since the action may remove the owner.
 */
#include "ui/BackKey.h"

USING_NS_CC;

EventListenerKeyboard* BackKey::bind(Node* owner, std::function<void()> action, bool anyKey)
{
  auto* keys = EventListenerKeyboard::create();
  keys->onKeyReleased = [action = std::move(action), anyKey](EventKeyboard::KeyCode code, Event* event) {
    if (!anyKey && code != EventKeyboard::KeyCode::KEY_BACK) return;
    if (event) event->stopPropagation();
    if (action) action();
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, owner);
  return keys;
}
