#pragma once

#include "cocos2d/math/Vec2.h"
#include "cocos2d/testing/TestDriver.h"

namespace test_support {

// Holds past the long press (held frames), then moves in two steps and lets go.
inline void heldDrag(cocos2d::testing::TestDriver& driver, const cocos2d::Vec2& from, const cocos2d::Vec2& to, int held = 12)
{
  driver.touchDown(from);
  driver.step(held);
  driver.touchMove((from + to) / 2);
  driver.step(1);
  driver.touchMove(to);
  driver.step(1);
  driver.touchUp(to);
  driver.step(2);
}

}  // namespace test_support
