#pragma once

#include "cocos2d/base/Value.h"

// The monster AI sheets and monster skills kept in their stated ranges as the game state reads them.
class MonsterAITables {
 public:
  // Turn chances 0 to 100 and condition numbers 0 to 100000; a refused number becomes 0 (a turn
  // that tries no skill, a condition that never holds).
  static cocos2d::ValueMap checkedSheets(cocos2d::ValueMap sheets);
  // A skill whose buff ids are no ids is left out (a sheet skips skills the table lacks); a
  // cooldown outside 0 to an hour becomes an hour.
  static cocos2d::ValueMap checkedSkills(cocos2d::ValueMap skills);
};
