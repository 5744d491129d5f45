/*
 * Pins down how GameLogic numbers floors: which floor follows another in each mode, and which
 * number is displayed for the special bands.
 */
#include "dungeon/runtime/GameLogic.h"

#include <gtest/gtest.h>

namespace {

struct NextFloorCase {
  int mode;
  int floor;
  int next;
};

}  // namespace

// Mode 4 simply counts up (7 to 8), while mode 5 goes from 0 to 1 and then to 1001, from 1 as from
// 7.
TEST(FloorNumbers, NextFloorFollowsTheBandsOfEachMode)
{
  // Modes 1 and 2: ... 9, 10, 2002, 11 ... 20, 1001, 2003, 21; mode 3 a special floor after every fifth.
  const NextFloorCase cases[] = {
      {1, 9, 10},    {1, 10, 2002}, {1, 2002, 11},  {1, 19, 20},   {1, 20, 1001},  {1, 1001, 2003}, {1, 2003, 21},
      {1, 40, 1002}, {1, 1002, 2005}, {1, 2001, 1}, {2, 20, 1001}, {3, 4, 5},      {3, 5, 1001},    {3, 1001, 1002},
      {3, 10, 1002}, {4, 7, 8},      {5, 0, 1},     {5, 1, 1001},  {5, 7, 1001},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameLogic::getNextFloor(c.mode, c.floor), c.next) << "mode " << c.mode << " floor " << c.floor;
  }
}

TEST(FloorNumbers, DisplayFloorOfTheSpecialBands)
{
  // In the 2000 band the shown floor fits (floor - 2001) * 10, so 2011 gives 100; 2001 is the
  // exception, showing 1 instead of 0.
  const std::pair<int, int> cases[] = {{1001, 20}, {1002, 40}, {2003, 20}, {2002, 10}, {2001, 1}, {2011, 100}, {15, 15}, {100000, 100000}};
  for (const auto& [floor, shown] : cases) {
    EXPECT_EQ(GameLogic::getDisplayFloor(floor), shown) << floor;
  }
  EXPECT_TRUE(GameLogic::isFloorRange1000(1999));
  EXPECT_FALSE(GameLogic::isFloorRange1000(2000));
  // This band spans two thousands, so testing for a leading digit of 2 would fail here.
  EXPECT_TRUE(GameLogic::isFloorRange2000(3999));
  EXPECT_FALSE(GameLogic::isFloorRange2000(4000));
}
