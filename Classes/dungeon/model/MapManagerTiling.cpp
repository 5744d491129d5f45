// Terrain pieces of walls and ground on the current floor.
#include "dungeon/model/MapManager.h"

#include "data/RandomSource.h"
#include "dungeon/model/FloorTiling.h"

// Hands terrain work to FloorTiling and supplies what it needs from the manager: the current
// floor's map data and the shared random source.
int MapManager::getWallTerrainId(const std::string& mask) { return FloorTiling::getWallTerrainId(mask); }

std::string MapManager::getOpenMask(int cellX, int cellY) const
{
  return FloorTiling::getOpenMask(current.mapData.get(), cellX, cellY);
}

int MapManager::pickWallCategory(int maxCategory)
{
  return FloorTiling::pickWallCategory(maxCategory, *RandomSource::getInstance());
}

// Needs a current floor, because the map data is dereferenced here.
void MapManager::paintTile(TileData* tile, int type, int category)
{
  FloorTiling::paintTile(*current.mapData, tile, type, category);
}

// Without map data nothing is brushed and the random source is not touched.
void MapManager::brushTiles(const std::vector<TileData*>& tiles, int maxCategory)
{
  if (current.mapData) {
    FloorTiling::brushTiles(*current.mapData, tiles, maxCategory, *RandomSource::getInstance());
  }
}

void MapManager::applyNeighbourMasks(const cocos2d::Rect& cells)
{
  if (current.mapData) {
    FloorTiling::applyNeighbourMasks(*current.mapData, cells);
  }
}
