#pragma once

#include "actors/InstalledPort.h"

// The dungeon's HUD as the hero and the pet ask for it: the touch controls, the planned path and
// the item bar. The dungeon screen installs its own while it is the current one; without it each
// call does nothing.
class DungeonHud : public InstalledPort<DungeonHud> {
 public:
  virtual ~DungeonHud() = default;

  virtual void showTouchControls() {}
  virtual void resetTouchControls() {}
  virtual void clearMovePath() {}
  virtual void enableControl() {}
  virtual void disableControl() {}
  virtual void refreshItemBar() {}
  // The item bar laid out again from the bag's choices.
  virtual void reloadItemBar() {}
  // The item bar's bag button: hidden while the hero fights.
  virtual void showItemBarMenu(bool /*shown*/) {}
  // The item bar's pet button (when the bar holds one).
  virtual void showPetButton(bool /*shown*/) {}
  // The floor-exit button's image and menu: hidden while the hero fights, back when it is ready.
  virtual void showExitButton(bool /*shown*/) {}
  virtual void unfoldTaskNotes() {}
  virtual void foldTaskNotes() {}
  // Both minimaps show every monster (forced), or only what the player has seen.
  virtual void setMiniMapsShowAll(bool /*force*/) {}
  // The hero set off walking: on the tavern map and the ghost-island hub an open NPC panel closes.
  virtual void heroStartedWalking() {}
};
