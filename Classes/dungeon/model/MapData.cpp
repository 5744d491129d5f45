/*
 * Builds the cells of one floor and keeps three views of them in step: the row-by-row tiles, the
 * lookup by cell and the owning pointers. Exits have an index list of their own, unused until
 * refreshExitCells has run; before that, exit queries scan the tiles. After that, code that
 * changes a tile's type has to call noteTileType, or a new exit stays unlisted.
 */
#include "dungeon/model/MapData.h"

#include <algorithm>
#include <iterator>

// Negative sizes become 0, giving an empty grid; the vectors in createCells could not take a
// negative count.
MapData::MapData(int width_, int height_, int tileWidth_, int tileHeight_)
    : width(std::max(0, width_)), height(std::max(0, height_)), tileWidth(tileWidth_), tileHeight(tileHeight_)
{
  createCells();
}

std::unique_ptr<MapData> MapData::copyHeaderOf(const MapData& other)
{
  auto copy = std::make_unique<MapData>(other.width, other.height, other.tileWidth, other.tileHeight);
  copy->mapName = other.mapName;
  copy->terrainCategoryLevel = other.terrainCategoryLevel;
  copy->useGroundObjectAtlas = other.useGroundObjectAtlas;
  copy->useWallObjectAtlas = other.useWallObjectAtlas;
  copy->style = other.style;
  copy->backRoomCategory = other.backRoomCategory;
  return copy;
}

MapData::~MapData() = default;

void MapData::createCells()
{
  maxX = width;
  maxY = height;
  centreX = width / 2;
  centreY = height / 2;
  // The explored minimum starts at the far edge and the maximum at 0, so the box begins empty.
  exploredMinX = width;
  exploredMinY = height;
  wallGrid.assign(height, std::vector<int>(width, 0));
  maskGrid.assign(height, std::vector<int>(width, 0));
  tiles.reserve(static_cast<size_t>(width) * height);
  exploredCells.reset(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ownedTiles.push_back(std::make_unique<TileData>(x, y));
      TileData* tile = ownedTiles.back().get();
      tiles.push_back(tile);
      tileByCell.emplace(tile->getCell(), tile);
    }
  }
}

TileData* MapData::tileAt(int cellX, int cellY) const
{
  // In a grid 50 wide, cell (3, 2) is tiles[103].
  return containsCell(cellX, cellY) ? tiles[static_cast<size_t>(cellY) * width + cellX] : nullptr;
}

void MapData::replaceTile(std::unique_ptr<TileData> fresh)
{
  if (!fresh || !containsCell(fresh->x, fresh->y)) {
    return;
  }
  const size_t index = static_cast<size_t>(fresh->y) * width + fresh->x;
  TileData* tile = fresh.get();
  tiles[index] = tile;
  tileByCell[tile->getCell()] = tile;
  // The old tile has to move out before its slot is refilled, or the assignment would delete it.
  replacedTiles.push_back(std::move(ownedTiles[index]));
  ownedTiles[index] = std::move(fresh);
  noteTileType(*tile);
}

const TileData* MapData::firstExit() const
{
  if (!exitsKnown) {
    const auto found = std::find_if(tiles.begin(), tiles.end(), [](const TileData* tile) { return tile->type == TILE_EXIT; });
    return found == tiles.end() ? nullptr : *found;
  }
  for (const size_t index : exitIndices) {
    // An indexed tile can have changed type since it was listed, so the type is checked again.
    if (tiles[index]->type == TILE_EXIT) {
      return tiles[index];
    }
  }
  return nullptr;
}

std::vector<const TileData*> MapData::exitTiles() const
{
  std::vector<const TileData*> exits;
  if (!exitsKnown) {
    std::copy_if(tiles.begin(), tiles.end(), std::back_inserter(exits), [](const TileData* tile) { return tile->type == TILE_EXIT; });
    return exits;
  }
  for (const size_t index : exitIndices) {
    if (tiles[index]->type == TILE_EXIT) {
      exits.push_back(tiles[index]);
    }
  }
  return exits;
}

void MapData::refreshExitCells()
{
  exitIndices.clear();
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i]->type == TILE_EXIT) {
      exitIndices.push_back(i);
    }
  }
  exitsKnown = true;
}

void MapData::noteTileType(const TileData& tile)
{
  if (!exitsKnown || !containsCell(tile.x, tile.y)) {
    return;
  }
  const size_t index = static_cast<size_t>(tile.y) * width + tile.x;
  // The binary search relies on ascending indices, and inserting at its result keeps them so: 50
  // goes between 7 and 103. A second call for the same tile changes nothing.
  const auto at = std::lower_bound(exitIndices.begin(), exitIndices.end(), index);
  const bool listed = at != exitIndices.end() && *at == index;
  if (tile.type == TILE_EXIT && !listed) {
    exitIndices.insert(at, index);
  } else if (tile.type != TILE_EXIT && listed) {
    exitIndices.erase(at);
  }
}
