#pragma once

#include "cocos2d/math/Vec2.h"

#include <cstdint>

// The revealed state of one fog cell: which of the four map cells around its corner are open.
struct ShadowTileData {
  cocos2d::Vec2 pos;
  std::int32_t bottomLeft = 0;   // 2 when open
  std::int32_t bottomRight = 0;  // 1 when open
  std::int32_t topLeft = 0;      // 8 when open
  std::int32_t topRight = 0;     // 4 when open

  void reset() { bottomLeft = bottomRight = topLeft = topRight = 0; }
  // 0 fully fogged .. 15 fully open.
  int getTotal() const { return bottomLeft + bottomRight + topLeft + topRight; }
};
