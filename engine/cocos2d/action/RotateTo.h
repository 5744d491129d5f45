#pragma once

#include "cocos2d/action/ActionInterval.h"

NS_CC_BEGIN

// Rotates the target to an angle in degrees (clockwise) the short way round. The start angle
// is the current one reduced by fmodf(angle, 360), keeping its sign, so the end rotation may
// differ from dstAngle by whole turns.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float dstAngle);
  // Separate rotation skews for the X and Y axes.
  static RotateTo* create(float duration, float dstAngleX, float dstAngleY);

  RotateTo* clone() const override;
  // Not reversible: logs and returns nullptr.
  RotateTo* reverse() const override;
  void startWithTarget(Node* target) override;
  void update(float time) override;

  bool initWithDuration(float duration, float dstAngleX, float dstAngleY);

  // The reduced start angle and the shortest turn from it to dstAngle, within [-180, 180].
  static void calculateAngles(float& startAngle, float& diffAngle, float dstAngle);

 protected:
  float _dstAngleX = 0.0f;
  float _dstAngleY = 0.0f;
  float _startAngleX = 0.0f;
  float _startAngleY = 0.0f;
  float _diffAngleX = 0.0f;
  float _diffAngleY = 0.0f;
};

NS_CC_END
