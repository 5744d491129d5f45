/*
 * A monster's kind is told by its id alone, through a linear search of a fixed list. An array size
 * larger than its entries would fill the rest with 0, and id 0 would then match.
 */
#pragma once

#include <algorithm>
#include <array>

// Monsters that look like a golden chest until found, and monsters hidden on their cell until they show.
namespace MonsterIdLists {

// The last ten ids are the first ten plus 299000, such as 1009 and 300009.
inline constexpr std::array<int, 20> kChestMonsterIds = {1009,   1023,   1031,   1040,   1055,   1112,   1123,
                                                         1128,   1145,   1151,   300009, 300023, 300031, 300040,
                                                         300055, 300112, 300123, 300128, 300145, 300151};
// 300112 stands in both lists, so both tests accept it.
inline constexpr std::array<int, 19> kHiddenMonsterIds = {1015,   1034,   1047,   1054,   1060,   1103,   1122,
                                                          1125,   1144,   1152,   300015, 300034, 300047, 300054,
                                                          300060, 300063, 300082, 300085, 300112};

inline bool isChestMonster(int id)
{
  return std::find(kChestMonsterIds.begin(), kChestMonsterIds.end(), id) != kChestMonsterIds.end();
}

inline bool isHiddenMonster(int id)
{
  return std::find(kHiddenMonsterIds.begin(), kHiddenMonsterIds.end(), id) != kHiddenMonsterIds.end();
}

} // namespace MonsterIdLists
