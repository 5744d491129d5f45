#pragma once

#include "actors/InstalledPort.h"

#include <functional>

// The time of day as the hero reads it (the werewolf's form). The game installs the day cycle at
// start; until then it is always day and no second tick comes.
class DayCycle : public InstalledPort<DayCycle> {
 public:
  virtual ~DayCycle() = default;

  virtual bool isNight() const { return false; }
  // Called once a second of the cycle's ticks while the dungeon has a hero; replaces the last hook.
  virtual void setSecondHook(std::function<void()> /*hook*/) {}
};
