#pragma once

// How deep a floor number lies: boss floor 1000 + n stands at depth 20 n, rest floor 2000 + n at
// depth 10 n - 9 (the floor after the boss); ordinary floors are their own depth.
inline int floorDepth(int floor)
{
  if (floor >= 1000 && floor <= 1999) {
    return (floor % 1000) * 20;
  }
  if (floor >= 2000 && floor <= 3999) {
    return (floor % 2000) * 10 - 9;
  }
  return floor;
}
