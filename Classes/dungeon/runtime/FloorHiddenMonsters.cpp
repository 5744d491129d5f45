/*
 * Combines the fixed list of hiding ids with the live state of the monster found on a cell.
 */
#include "dungeon/runtime/FloorHiddenMonsters.h"

#include "actors/MonsterBase.h"
#include "dungeon/runtime/GameLogic.h"
#include "monsters/MonsterIdLists.h"

bool FloorHiddenMonsters::isHiddenMonster(int objectID) const { return MonsterIdLists::isHiddenMonster(objectID); }

bool FloorHiddenMonsters::isMonsterShown(int x, int y) const
{
  const MonsterBase* monster = logic.getMonsterAtCell(cocos2d::Vec2(static_cast<float>(x), static_cast<float>(y)));
  // An empty cell answers false, the same as a monster still hidden.
  return monster && monster->getMonsterState() != MonsterBase::kStateHidden;
}
