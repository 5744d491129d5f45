#pragma once

#include "cocos2d/action/ActionInstant.h"

NS_CC_BEGIN

// Does nothing; pads a Sequence or Spawn made of a single action.
class ExtraAction : public ActionInstant {
 public:
  static ExtraAction* create();

  ExtraAction* clone() const override;
  ExtraAction* reverse() const override;
  void update(float time) override;
};

NS_CC_END
