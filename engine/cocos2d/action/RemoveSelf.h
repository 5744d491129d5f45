#pragma once

#include "cocos2d/action/ActionInstant.h"

NS_CC_BEGIN

// Removes the target from its parent, cleaning it up (stopping its actions) unless told not to.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool isNeedCleanUp = true);

  RemoveSelf* clone() const override;
  RemoveSelf* reverse() const override;
  void update(float time) override;

  bool init(bool isNeedCleanUp);

 protected:
  bool _isNeedCleanUp = true;
};

NS_CC_END
