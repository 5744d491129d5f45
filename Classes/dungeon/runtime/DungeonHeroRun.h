#pragma once

#include "hero/HeroSources.h"

// The hero manager's view of the dungeon: the scene, the floor hero and the item bar. Installed
// by the game's wiring; it answers "no dungeon" wherever no dungeon screen or hero exists.
class DungeonHeroRun : public HeroRunSource {
 public:
  bool isDungeonScene() const override;
  bool isQuittingRun() const override;
  bool hasDungeonHero() const override;
  int getHeroStatus() const override;
  int getDreamEssenceType() const override;
  void onLevelReached(int level) override;
  void onLevelUp() override;
  void refreshItemBar() override;
  void saveCanGetWings() override;
};
