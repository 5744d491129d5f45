#pragma once

#include "cocos2d.h"

#include <functional>

// A screen's own back key: its release runs the action and goes no further, so the screens
// beneath (the town's leave question among them) never see it. With anyKey every key's release
// does so. The listener lives with the owner.
class BackKey {
 public:
  static cocos2d::EventListenerKeyboard* bind(cocos2d::Node* owner, std::function<void()> action, bool anyKey = false);
};
