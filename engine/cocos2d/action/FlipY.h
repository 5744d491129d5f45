#pragma once

#include "cocos2d/action/ActionInstant.h"

NS_CC_BEGIN

// Sets the vertical flip of a Sprite target (other nodes are left alone).
class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool y);

  FlipY* clone() const override;
  FlipY* reverse() const override;
  void update(float time) override;

  bool initWithFlipY(bool y);

 protected:
  bool _flipY = false;
};

NS_CC_END
