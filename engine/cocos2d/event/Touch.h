#pragma once

#include "cocos2d/base/Ref.h"
#include "cocos2d/math/Vec2.h"

NS_CC_BEGIN

// One finger (or the mouse). Points are kept in view coordinates (top-left origin, design
// units); the getLocation family converts them to GL coordinates through the Director.
class Touch : public Ref {
 public:
  enum class DispatchMode {
    ALL_AT_ONCE,
    ONE_BY_ONE,
  };

  Touch() = default;

  Vec2 getLocation() const;
  Vec2 getPreviousLocation() const;
  Vec2 getStartLocation() const;
  // Movement since the previous location, in GL coordinates.
  Vec2 getDelta() const;
  Vec2 getLocationInView() const { return _point; }
  Vec2 getPreviousLocationInView() const { return _prevPoint; }
  Vec2 getStartLocationInView() const { return _startPoint; }

  // The first call for a touch also sets its start and previous points.
  void setTouchInfo(int id, float x, float y);
  int getID() const { return _id; }

 private:
  int _id = 0;
  bool _startPointCaptured = false;
  Vec2 _startPoint;
  Vec2 _point;
  Vec2 _prevPoint;
};

NS_CC_END
