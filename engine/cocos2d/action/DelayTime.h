#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

// Waits; mostly a spacer inside a Sequence.
class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float d);

  DelayTime* clone() const override;
  DelayTime* reverse() const override;
  void update(float time) override;
};

NS_CC_END
