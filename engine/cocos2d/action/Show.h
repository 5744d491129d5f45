#pragma once

#include "cocos2d/action/ActionInstant.h"

NS_CC_BEGIN

// Makes the target visible.
class Show : public ActionInstant {
 public:
  static Show* create();

  Show* clone() const override;
  // A Hide.
  ActionInstant* reverse() const override;
  void update(float time) override;
};

NS_CC_END
