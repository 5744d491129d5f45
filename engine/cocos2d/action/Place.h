/*
 * An instant action that holds one position and applies it on update().
 */
#pragma once

#include "cocos2d/action/ActionInstant.h"
#include "cocos2d/math/Vec2.h"

NS_CC_BEGIN

// Puts the target at a position.
class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& pos);

  Place* clone() const override;
  Place* reverse() const override;
  void update(float time) override;

  bool initWithPosition(const Vec2& pos);

 protected:
  // Set by initWithPosition() and passed on by clone().
  Vec2 _position;
};

NS_CC_END
