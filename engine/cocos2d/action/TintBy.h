/*
 * Declares a relative tint that can raise one channel while lowering another.
 */
#pragma once

#include "cocos2d/action/ActionInterval.h"

#include <cstdint>

NS_CC_BEGIN

// Adds a (signed) delta to each channel of the target's colour.
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

  TintBy* clone() const override;
  TintBy* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float time) override;

  bool initWithDuration(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

 protected:
  // Full change over the duration; signed and wider than a channel, since a change can span -255
  // to 255.
  int16_t _deltaR = 0;
  int16_t _deltaG = 0;
  int16_t _deltaB = 0;
  // Channel values read at the start.
  int16_t _fromR = 0;
  int16_t _fromG = 0;
  int16_t _fromB = 0;
};

NS_CC_END
