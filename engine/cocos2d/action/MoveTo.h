#pragma once

#include "cocos2d/action/MoveBy.h"

NS_CC_BEGIN

// Moves the target to a position.
class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Vec2& position);

  MoveTo* clone() const override;
  // Not reversible: logs and returns nullptr.
  MoveTo* reverse() const override;
  void startWithTarget(Node* target) override;

  bool initWithDuration(float duration, const Vec2& position);

 protected:
  Vec2 _endPosition;
};

NS_CC_END
