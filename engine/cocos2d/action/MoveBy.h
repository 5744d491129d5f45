#pragma once

#include "cocos2d/action/ActionInterval.h"
#include "cocos2d/math/Vec2.h"

NS_CC_BEGIN

// Moves the target by a delta. Stacks with other moves: changes made to the position meanwhile
// are kept.
class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& deltaPosition);

  MoveBy* clone() const override;
  MoveBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float time) override;

  bool initWithDuration(float duration, const Vec2& deltaPosition);

 protected:
  Vec2 _positionDelta;
  Vec2 _startPosition;
  Vec2 _previousPosition;
};

NS_CC_END
