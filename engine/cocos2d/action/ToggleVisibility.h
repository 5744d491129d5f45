/*
 * Declares an instant action whose result depends on the node's state when it runs.
 */
#pragma once

#include "cocos2d/action/ActionInstant.h"

NS_CC_BEGIN

// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();

  ToggleVisibility* clone() const override;
  ToggleVisibility* reverse() const override;
  void update(float time) override;
};

NS_CC_END
