#pragma once

#include <string>

// Table creation for a first game and the upgrades of an older save, run by the launch loading.
class SaveUpgrade {
 public:
  // A first game is a save without the game-state table, or one whose first-game tables a kill
  // left unfinished. The database decides, not the first-play setting, so a lost settings file
  // never wipes a save; an unreadable save is never recreated either.
  static bool isFirstGame();
  // A first game's tables, in three groups: the old ones dropped and the core made, the hero's
  // and the town's, then the rest; all before any upgrade.
  static void createFirstGameTables(int step);
  // The floor tiles' fishing counters of a save from before 1.8.8, then the managers reset.
  static void upgradeFloorTilesBeforeReset(const std::string& appVersion);
  // The steps of a save older than the application, each for saves below its own version.
  static void upgradeVersions(const std::string& appVersion);
  // The version steps, every feature's tables and the version stamp; runs at every launch.
  static void upgradeSave(const std::string& appVersion);
  // A save given the first-purchase gift under the rule before 2.6.3 counts as having made its
  // first purchase; the gift flag goes back to its new-save value.
  static void settleFirstPurchaseGift();
  // Whether the stored version is lower than the target, number by number.
  static bool checkToVersionUpgrade(const std::string& stored, const std::string& target);
};
