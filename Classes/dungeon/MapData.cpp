/*
 * Holds one floor as a grid of tiles in row order, each cell at y * width + x: with width 10, cell
 * (3, 2) is entry 23. ownedTiles owns the tiles, while tiles, tileByCell and paintedTiles only
 * point to them, so replaceTile() has to update all four together.
 */
#include "dungeon/MapData.h"

#include <algorithm>

MapData::MapData(int width_, int height_, int tileWidth_, int tileHeight_)
    : width(std::max(0, width_)), height(std::max(0, height_)), tileWidth(tileWidth_), tileHeight(tileHeight_)
{
  createCells();
}

std::unique_ptr<MapData> MapData::copyHeaderOf(const MapData& other)
{
  // The copy gets a new grid of fresh tiles; tile contents, entrance and exploration are not
  // carried over.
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
  // The minimums start past the last cell, so the first explored cell is lower than both.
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
  return containsCell(cellX, cellY) ? tiles[static_cast<size_t>(cellY) * width + cellX] : nullptr;
}

void MapData::replaceTile(std::unique_ptr<TileData> fresh)
{
  if (!fresh || !containsCell(fresh->x, fresh->y)) {
    return;
  }
  const size_t index = static_cast<size_t>(fresh->y) * width + fresh->x;
  TileData* tile = fresh.get();
  // The old pointer is needed to find the tile in paintedTiles, so it is read before its slot is
  // overwritten. Pointers to the old tile kept elsewhere end with this call.
  TileData* old = tiles[index];
  tiles[index] = tile;
  tileByCell[tile->getCell()] = tile;
  std::replace(paintedTiles.begin(), paintedTiles.end(), old, tile);
  ownedTiles[index] = std::move(fresh);  // deletes the old tile
}
