#pragma once

#include "cocos2d/action/ActionInterval.h"

#include <cstdint>

NS_CC_BEGIN

// Changes the target's opacity to a value in 0..255.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);

  FadeTo* clone() const override;
  // Not reversible: logs and returns nullptr.
  FadeTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float time) override;

  bool initWithDuration(float duration, uint8_t opacity);

 protected:
  uint8_t _toOpacity = 0;
  uint8_t _fromOpacity = 0;
};

NS_CC_END
