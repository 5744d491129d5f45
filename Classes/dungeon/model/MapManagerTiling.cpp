// Terrain pieces of walls and ground, and the painted-cell register.
#include "dungeon/model/MapManager.h"

#include "data/RandomSource.h"

#include <algorithm>

namespace {

constexpr int kGroundPiece = 5;

struct WallPiece {
  int terrainId;
  const char* pattern;  // nine characters NW N NE / W C E / SW S SE; '?' matches either
};

// Wall pieces in the order of the tile set.
constexpr WallPiece kWallPieces[] = {
    {1, "000000001"},  {2, "000000?1?"},  {3, "000000100"},  {4, "00?00100?"},  {6, "?00100?00"},  {7, "001000000"},
    {8, "?1?000000"},  {9, "100000000"},  {10, "00?001?1?"}, {11, "?00100?1?"}, {12, "?1?00100?"}, {13, "?1?100?00"},
    {15, "?1?100?01"}, {16, "?1?000100"}, {17, "?1?00110?"}, {18, "?01100?01"}, {19, "101000101"}, {20, "10?00110?"},
    {21, "?01100?1?"}, {22, "101000?1?"}, {23, "10?001?1?"}, {24, "?1?101?0?"}, {25, "?1?100?1?"}, {26, "?1?001?1?"},
    {27, "?0?101?1?"}, {28, "?0?101?0?"}, {29, "?1?000?1?"}, {30, "?1?101?1?"}, {31, "?1?000101"}, {32, "101000000"},
    {33, "?1?000001"}, {34, "100000100"}, {35, "001000001"}, {36, "100000?1?"}, {37, "000000101"}, {38, "001000?1?"},
    {39, "?01100?00"}, {40, "10?00100?"}, {41, "?00100?01"}, {42, "00?00110?"}, {43, "100000001"}, {44, "001000100"},
    {45, "001000101"}, {46, "100000101"}, {47, "101000001"}, {48, "101000100"},
};

bool matches(const char* pattern, const std::string& mask)
{
  for (size_t i = 0; i < 9; ++i) {
    if (pattern[i] != '?' && pattern[i] != mask[i]) {
      return false;
    }
  }
  return true;
}

bool isOpenType(int type) { return type == TILE_GROUND || type == TILE_ENTRANCE || type == TILE_EXIT; }

} // namespace

int MapManager::getWallTerrainId(const std::string& mask)
{
  if (mask.size() != 9) {
    return 0;
  }
  for (const WallPiece& piece : kWallPieces) {
    if (matches(piece.pattern, mask)) {
      return piece.terrainId;
    }
  }
  return 0;
}

std::string MapManager::getOpenMask(int cellX, int cellY) const
{
  std::string mask;
  mask.reserve(9);
  for (int dy = 1; dy >= -1; --dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const TileData* tile = current.mapData ? current.mapData->tileAt(cellX + dx, cellY + dy) : nullptr;
      mask.push_back(tile && isOpenType(tile->type) ? '1' : '0');
    }
  }
  return mask;
}

int MapManager::pickWallCategory(int maxCategory)
{
  if (maxCategory <= 1) {
    return maxCategory;
  }
  RandomSource* random = RandomSource::getInstance();
  return random->getRandomNum(0, 99) >= 80 ? random->getRandomNum(1, maxCategory) : 1;
}

void MapManager::paintTile(TileData* tile, int type, int category)
{
  tile->type = type;
  tile->category = category;
  if (std::find(current.mapData->paintedTiles.begin(), current.mapData->paintedTiles.end(), tile) == current.mapData->paintedTiles.end()) {
    current.mapData->paintedTiles.push_back(tile);
  }
}

void MapManager::brushTiles(const std::vector<TileData*>& tiles, int maxCategory)
{
  if (current.mapData && current.mapData->terrainCategoryLevel > 0) {
    maxCategory = current.mapData->terrainCategoryLevel;
  }
  for (TileData* tile : tiles) {
    tile->terrainIds.clear();
    if (isOpenType(tile->type)) {
      tile->terrainIds.push_back(kGroundPiece);
      continue;
    }
    const int id = getWallTerrainId(getOpenMask(tile->x, tile->y));
    if (id != 0) {
      tile->terrainIds.push_back(id);
      paintTile(tile, TILE_WALL, pickWallCategory(maxCategory));
    }
  }
}

void MapManager::applyNeighbourMasks(const cocos2d::Rect& cells)
{
  if (!current.mapData) {
    return;
  }
  for (int y = static_cast<int>(cells.getMinY()); y < static_cast<int>(cells.getMaxY()); ++y) {
    for (int x = static_cast<int>(cells.getMinX()); x < static_cast<int>(cells.getMaxX()); ++x) {
      TileData* tile = current.mapData->tileAt(x, y);
      if (tile) {
        tile->neighbourMask.assign(1, current.mapData->maskGrid[y][x]);
      }
    }
  }
}
