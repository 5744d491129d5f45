#pragma once

#include "cocos2d/math/Rect.h"

#include <string>
#include <vector>

class MapData;
class RandomSource;
class TileData;

// Terrain pieces, wall categories and the blocking and mask grids of one floor record.
class FloorTiling {
 public:
  static int getWallTerrainId(const std::string& mask);
  // The nine-character open-cell mask around a cell (rows y+1, y, y-1); no record reads as all closed.
  static std::string getOpenMask(const MapData* map, int cellX, int cellY);
  static int pickWallCategory(int maxCategory, RandomSource& random);
  // Sets type and category and lists the tile as painted once.
  static void paintTile(MapData& map, TileData* tile, int type, int category);
  // Open tiles get the ground piece; others whose open mask has a wall piece become walls.
  static void brushTiles(MapData& map, const std::vector<TileData*>& tiles, int maxCategory, RandomSource& random);
  static void applyNeighbourMasks(MapData& map, const cocos2d::Rect& cells);
  // The wall grid rule: 1 for a wall, or ground holding a pillar.
  static int wallValueOf(const TileData* tile);
  // Fills wallGrid, maskGrid and every tile's neighbourMask from the tiles.
  static void buildGrids(MapData& map);
  static TileData* pickRandomTile(const std::vector<TileData*>& list, RandomSource& random);
};
