#pragma once

#include "dungeon/model/FloorPathGrid.h"

class GameLogic;

// The hidden monsters of the running floor as the path search asks about them: the monster ids
// that hide, and whether the monster on a cell has shown itself.
class FloorHiddenMonsters : public HiddenMonsterQuery {
 public:
  explicit FloorHiddenMonsters(const GameLogic& floorLogic) : logic(floorLogic) {}

  bool isHiddenMonster(int objectID) const override;
  bool isMonsterShown(int x, int y) const override;

 private:
  const GameLogic& logic;
};
