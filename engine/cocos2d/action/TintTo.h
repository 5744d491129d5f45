#pragma once

#include "cocos2d/action/ActionInterval.h"
#include "cocos2d/base/Types.h"

NS_CC_BEGIN

// Changes the target's colour to a value.
class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  static TintTo* create(float duration, const Color3B& color);

  TintTo* clone() const override;
  // Not reversible: logs and returns nullptr.
  TintTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float time) override;

  bool initWithDuration(float duration, uint8_t red, uint8_t green, uint8_t blue);

 protected:
  Color3B _to;
  Color3B _from;
};

NS_CC_END
