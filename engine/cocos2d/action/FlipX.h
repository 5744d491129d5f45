#pragma once

#include "cocos2d/action/ActionInstant.h"

NS_CC_BEGIN

// Sets the horizontal flip of a Sprite target (other nodes are left alone).
class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool x);

  FlipX* clone() const override;
  FlipX* reverse() const override;
  void update(float time) override;

  bool initWithFlipX(bool x);

 protected:
  bool _flipX = false;
};

NS_CC_END
