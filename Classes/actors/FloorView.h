#pragma once

#include "actors/InstalledPort.h"

#include "cocos2d/math/Vec2.h"

// The dungeon's map view as the hero's moves ask for it: the map follows the hero or centres a
// fight, the haze flashes, the camera shakes, the screen switches floors or is left.
// The dungeon screen installs its own while it is the current one; without it each call does
// nothing.
class FloorView : public InstalledPort<FloorView> {
 public:
  virtual ~FloorView() = default;

  // The map scrolls to the hero's cell.
  virtual void followHero() {}
  virtual void focusOnCell(const cocos2d::Vec2& /*cell*/, const cocos2d::Vec2& /*offset*/) {}
  virtual void flashHaze() {}
  virtual void shakeCamera(float /*seconds*/, float /*amplitude*/) {}
  // The black bars above and below of a boss's end.
  virtual void showCinemaBars() {}
  virtual void dismissCinemaBars() {}
  // The floor change's curtain.
  virtual void showSceneSwitch() {}
  // The mini map shows the floor as it is now.
  virtual void updateMiniMap() {}
  // The screen stops taking part (the return to town leaves it before the next scene).
  virtual void leaveScreen() {}
};
