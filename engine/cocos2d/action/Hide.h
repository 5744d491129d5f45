#pragma once

#include "cocos2d/action/ActionInstant.h"

NS_CC_BEGIN

// Makes the target invisible.
class Hide : public ActionInstant {
 public:
  static Hide* create();

  Hide* clone() const override;
  // A Show.
  ActionInstant* reverse() const override;
  void update(float time) override;
};

NS_CC_END
