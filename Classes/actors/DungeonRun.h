#pragma once

#include "actors/InstalledPort.h"

class Hero;
class MonsterBase;

// The dungeon run as the actors ask for it: saving the run, leaving the dungeon, the killed
// monster's trigger objects and the treasures the explorer brings back. The dungeon's rules
// install their own when they are made; until then nothing is saved, left or drawn.
class DungeonRun : public InstalledPort<DungeonRun> {
 public:
  virtual ~DungeonRun() = default;

  // The run's data saved (what 1 also saves an unbeaten boss floor after a crash); false when
  // it was not.
  [[nodiscard]] virtual bool reloadAllData(int /*what*/) { return false; }
  virtual void leaveDungeon() {}
  // The trigger objects bound to a killed monster leave its cell.
  virtual void removeMonsterTriggers(MonsterBase* /*monster*/) {}
  // A treasure's goods id drawn from a pool of the mode, luck counted; 0 when none was drawn.
  virtual int rollTreasureGoods(int /*mode*/, int /*poolId*/) { return 0; }
  // The hero the rules hold: the camp's figure in town, the play hero on a floor; none before either.
  virtual Hero* heldHero() const { return nullptr; }
};
