/*
 * Chooses the terrain piece of floor cells and fills the blocking grids of a floor record.
 * Brushing reads the open cells around a tile as a nine-character mask, finds the wall piece whose
 * pattern fits and paints the tile as a wall of a drawn category. buildGrids derives the wall grid
 * from the tiles first, then the mask grid from that and the tiles' own masks last, so it has to
 * run again for the grids to follow changed types.
 */
#include "dungeon/model/FloorTiling.h"

#include "data/RandomSource.h"
#include "dungeon/generation/CellMasks.h"
#include "dungeon/model/MapData.h"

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

int FloorTiling::getWallTerrainId(const std::string& mask)
{
  if (mask.size() != 9) {
    return 0;
  }
  // The first fitting pattern wins. Mask 000000010 fails piece 1, whose last character must be 1,
  // and gives 2. A mask with an open centre or with no open cell fits nothing, so it ends at 0.
  for (const WallPiece& piece : kWallPieces) {
    if (matches(piece.pattern, mask)) {
      return piece.terrainId;
    }
  }
  return 0;
}

std::string FloorTiling::getOpenMask(const MapData* map, int cellX, int cellY)
{
  std::string mask;
  mask.reserve(9);
  // Rows run from y+1 down to y-1 to give the patterns' NW-first order; cells off the grid read as
  // closed.
  for (int dy = 1; dy >= -1; --dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const TileData* tile = map ? map->tileAt(cellX + dx, cellY + dy) : nullptr;
      mask.push_back(tile && isOpenType(tile->type) ? '1' : '0');
    }
  }
  return mask;
}

int FloorTiling::pickWallCategory(int maxCategory, RandomSource& random)
{
  if (maxCategory <= 1) {
    return maxCategory;
  }
  // Rolls below 80 give category 1; the others draw from 1 to maxCategory, where 1 can come up
  // again.
  return random.getRandomNum(0, 99) >= 80 ? random.getRandomNum(1, maxCategory) : 1;
}

void FloorTiling::paintTile(MapData& map, TileData* tile, int type, int category)
{
  tile->type = type;
  tile->category = category;
  if (std::find(map.paintedTiles.begin(), map.paintedTiles.end(), tile) == map.paintedTiles.end()) {
    map.paintedTiles.push_back(tile);
  }
}

void FloorTiling::brushTiles(MapData& map, const std::vector<TileData*>& tiles, int maxCategory, RandomSource& random)
{
  // A positive level on the map overrides the caller's maxCategory.
  if (map.terrainCategoryLevel > 0) {
    maxCategory = map.terrainCategoryLevel;
  }
  for (TileData* tile : tiles) {
    tile->terrainIds.clear();
    if (isOpenType(tile->type)) {
      tile->terrainIds.push_back(kGroundPiece);
      continue;
    }
    // Painting turns closed tiles into walls, which stay closed in the mask, so the order of the
    // tiles does not change the pieces. A tile without a fitting piece keeps its type and has no
    // terrain id.
    const int id = getWallTerrainId(getOpenMask(&map, tile->x, tile->y));
    if (id != 0) {
      tile->terrainIds.push_back(id);
      paintTile(map, tile, TILE_WALL, pickWallCategory(maxCategory, random));
    }
  }
}

void FloorTiling::applyNeighbourMasks(MapData& map, const cocos2d::Rect& cells)
{
  // The maximum edges are excluded, so Rect(0, 0, 50, 50) covers cells 0 to 49.
  for (int y = static_cast<int>(cells.getMinY()); y < static_cast<int>(cells.getMaxY()); ++y) {
    for (int x = static_cast<int>(cells.getMinX()); x < static_cast<int>(cells.getMaxX()); ++x) {
      TileData* tile = map.tileAt(x, y);
      if (tile) {
        tile->neighbourMask.assign(1, map.maskGrid[y][x]);
      }
    }
  }
}

int FloorTiling::wallValueOf(const TileData* tile)
{
  if (!tile) {
    return 0;
  }
  // Pillars block on plain ground; an entrance or exit gives 0 whatever occupies it.
  return tile->type == TILE_WALL || (tile->type == TILE_GROUND && tile->occupyType == OCCUPY_PILLAR) ? 1 : 0;
}

void FloorTiling::buildGrids(MapData& map)
{
  for (const TileData* tile : map.tiles) {
    map.wallGrid[tile->y][tile->x] = wallValueOf(tile);
  }
  fillMaskGrid(map.wallGrid, map.width, map.height, map.maskGrid);
  map.refreshExitCells();
  applyNeighbourMasks(map, cocos2d::Rect(0, 0, static_cast<float>(map.width), static_cast<float>(map.height)));
}

TileData* FloorTiling::pickRandomTile(const std::vector<TileData*>& list, RandomSource& random)
{
  if (list.empty()) {
    return nullptr;
  }
  return list[random.getRandomNum(0, static_cast<int>(list.size()) - 1)];
}
