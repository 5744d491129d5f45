#pragma once

#include "cocos2d/action/ActionEase.h"

NS_CC_BEGIN

// An elastic ease; the period sets how fast it oscillates (0.3 by default).
class EaseElastic : public ActionEase {
 public:
  float getPeriod() const { return _period; }
  void setPeriod(float period) { _period = period; }

  bool initWithAction(ActionInterval* action, float period = 0.3f);

 protected:
  EaseElastic() = default;
  float parameter() const { return _period; }

  float _period = 0.3f;
};

NS_CC_END
