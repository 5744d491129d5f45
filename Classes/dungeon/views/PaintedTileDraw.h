#pragma once

#include <vector>

class RandomSource;
class TileData;

// Draws the painted tiles of a floor at random without repetition, over the tiles painted when it started.
class PaintedTileDraw {
 public:
  PaintedTileDraw(const std::vector<TileData*>& tiles, RandomSource& random);

  // The next tile, or none when every index has been drawn.
  TileData* next();
  bool empty() const { return _indices.empty(); }

 private:
  const std::vector<TileData*>& _tiles;
  std::vector<int> _indices;
  RandomSource& _random;
};
