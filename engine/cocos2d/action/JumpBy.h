#pragma once

#include "cocos2d/action/ActionInterval.h"
#include "cocos2d/math/Vec2.h"

NS_CC_BEGIN

// Moves the target by a delta in parabolic jumps of the given height. Stacks like MoveBy.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& position, float height, int jumps);

  JumpBy* clone() const override;
  JumpBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float time) override;

  bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

 protected:
  Vec2 _startPosition;
  Vec2 _delta;
  float _height = 0.0f;
  int _jumps = 0;
  Vec2 _previousPosition;
};

NS_CC_END
