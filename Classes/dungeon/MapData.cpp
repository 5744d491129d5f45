#include "dungeon/MapData.h"

#include <algorithm>

MapData::MapData(int width_, int height_, int tileWidth_, int tileHeight_)
    : width(std::max(0, width_)), height(std::max(0, height_)), tileWidth(tileWidth_), tileHeight(tileHeight_)
{
  createCells();
}

MapData::MapData(const MapData& other)
    : mapName(other.mapName), terrainCategoryLevel(other.terrainCategoryLevel),
      useGroundObjectAtlas(other.useGroundObjectAtlas), useWallObjectAtlas(other.useWallObjectAtlas), style(other.style),
      backRoomCategory(other.backRoomCategory), width(other.width), height(other.height), tileWidth(other.tileWidth),
      tileHeight(other.tileHeight)
{
  createCells();
}

MapData::~MapData()
{
  for (TileData* tile : tiles) {
    delete tile;
  }
}

void MapData::createCells()
{
  maxX = width;
  maxY = height;
  centreX = width / 2;
  centreY = height / 2;
  exploredMinX = width;
  exploredMinY = height;
  wallGrid.assign(height, std::vector<int>(width, 0));
  maskGrid.assign(height, std::vector<int>(width, 0));
  tiles.reserve(static_cast<size_t>(width) * height);
  exploredCells.reset(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      auto* tile = new TileData(x, y);
      tiles.push_back(tile);
      tileByCell.emplace(tile->getCell(), tile);
    }
  }
}

TileData* MapData::tileAt(int cellX, int cellY) const
{
  return containsCell(cellX, cellY) ? tiles[static_cast<size_t>(cellY) * width + cellX] : nullptr;
}

void MapData::replaceTile(TileData* tile)
{
  if (!containsCell(tile->x, tile->y)) {
    delete tile;
    return;
  }
  TileData*& slot = tiles[static_cast<size_t>(tile->y) * width + tile->x];
  TileData* old = slot;
  if (old == tile) {
    return;
  }
  slot = tile;
  tileByCell[tile->getCell()] = tile;
  std::replace(paintedTiles.begin(), paintedTiles.end(), old, tile);
  delete old;
}
