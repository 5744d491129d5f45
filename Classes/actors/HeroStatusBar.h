#pragma once

#include "actors/InstalledPort.h"

#include "cocos2d/math/Vec2.h"

// The hero's status bar as the actors and pets refresh it after a change of the hero's values.
// The bar installs its own when it is made; until then each refresh does nothing.
class HeroStatusBar : public InstalledPort<HeroStatusBar> {
 public:
  virtual ~HeroStatusBar() = default;

  virtual void refreshHp() {}
  virtual void refreshMp() {}
  virtual void refreshXp() {}
  virtual void refreshMoney() {}
  virtual void refreshAll() {}
  // The fight's end: every line again, the bar's listeners registered anew first.
  virtual void refreshAfterFight() {}
  // The world point between the health and mana bars that the low-health guide points at.
  virtual cocos2d::Vec2 guidePoint() const { return cocos2d::Vec2::ZERO; }
};
