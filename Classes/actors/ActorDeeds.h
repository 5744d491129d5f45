#pragma once

#include "actors/InstalledPort.h"

#include <vector>

// What the deeds of the actors, pets, floors and shops count for in the side features
// (achievements, activities, the licence's tasks, the camp's list of beaten bosses). The game
// installs the features' counters at start; until then nothing is counted and no achievement is got.
class ActorDeeds : public InstalledPort<ActorDeeds> {
 public:
  virtual ~ActorDeeds() = default;

  virtual void countAchievement(int /*achievementId*/) {}
  virtual bool isAchievementGot(int /*achievementId*/) const { return false; }
  // A treasure of the kind was opened on the floor.
  virtual void treasureOpened(int /*kind*/) {}
  // The hero left a floor downwards.
  virtual void floorLeft() {}
  // The next floor of a descent is set up.
  virtual void floorReached() {}
  // A boss died: its kill counts (before the payout), it joins the camp's list of beaten bosses,
  // and the run's mode records it (after the hero's refresh).
  virtual void countBossKill(int /*monsterId*/) {}
  virtual void listKilledBoss(int /*monsterId*/) {}
  virtual void recordBossKill(int /*monsterId*/) {}
  // Any monster died; the hero's level became level; the hero died.
  virtual void monsterKilled(int /*monsterId*/) {}
  virtual void heroLevelReached(int /*level*/) {}
  virtual void heroDied() {}
  // The first clear of a difficulty of the main descent.
  virtual void difficultyCleared(int /*difficulty*/) {}
  // The dream land was cleared in a dream difficulty (1 or 2).
  virtual void dreamLandCleared(int /*difficulty*/) {}
  // The hero found the floor's back room and it opened.
  virtual void backRoomOpened() {}
  // A camp event showed the comic page that completes the comic achievement.
  virtual void comicAchievementCompleted() {}
  // Pets left on an expedition, the team's pet ids in order.
  virtual void expeditionStarted(const std::vector<int>& /*petIds*/) {}
  // A store purchase was credited and saved.
  virtual void purchaseSucceeded() {}
};
