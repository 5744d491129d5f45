/*
 * Shuffles indices rather than tiles, removing each index as it is drawn.
 */
#include "dungeon/views/PaintedTileDraw.h"

#include "data/RandomSource.h"

PaintedTileDraw::PaintedTileDraw(const std::vector<TileData*>& tiles, RandomSource& random)
    : _tiles(tiles), _random(random)
{
  _indices.reserve(tiles.size());
  for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
    _indices.push_back(i);
  }
}

TileData* PaintedTileDraw::next()
{
  if (_indices.empty()) {
    return nullptr;
  }
  const int r = _random.getRandomNum(0, static_cast<int>(_indices.size()) - 1);
  const int k = _indices[r];
  _indices.erase(_indices.begin() + r);
  // The list is held by reference, so it must outlive this object and not shrink meanwhile.
  return _tiles[k];
}
