#pragma once

#include "actors/DungeonHud.h"
#include "actors/FloorView.h"

// The current dungeon screen's HUD and map view as the actors reach them; each call finds the
// current screen (none: nothing happens). Installed once the first dungeon screen is made.
class GameLayerForActors : public DungeonHud, public FloorView {
 public:
  void showTouchControls() override;
  void resetTouchControls() override;
  void clearMovePath() override;
  void enableControl() override;
  void disableControl() override;
  void refreshItemBar() override;
  void reloadItemBar() override;
  void showItemBarMenu(bool shown) override;
  void showPetButton(bool shown) override;
  void showExitButton(bool shown) override;
  void unfoldTaskNotes() override;
  void foldTaskNotes() override;
  void setMiniMapsShowAll(bool force) override;
  void heroStartedWalking() override;

  void followHero() override;
  void focusOnCell(const cocos2d::Vec2& cell, const cocos2d::Vec2& offset) override;
  void flashHaze() override;
  void shakeCamera(float seconds, float amplitude) override;
  void showCinemaBars() override;
  void dismissCinemaBars() override;
  void showSceneSwitch() override;
  void updateMiniMap() override;
  void leaveScreen() override;

  static void install();
};
