#pragma once

#include "cocos2d/action/JumpBy.h"

NS_CC_BEGIN

// Jumps the target to a position.
class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

  JumpTo* clone() const override;
  // Not reversible: logs and returns nullptr.
  JumpTo* reverse() const override;
  void startWithTarget(Node* target) override;

  bool initWithDuration(float duration, const Vec2& position, float height, int jumps);

 protected:
  Vec2 _endPosition;
};

NS_CC_END
