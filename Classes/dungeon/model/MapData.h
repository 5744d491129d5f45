#pragma once

#include "dungeon/model/ExploredCells.h"
#include "dungeon/model/TileData.h"

#include "cocos2d/math/Rect.h"
#include "cocos2d/math/Vec2.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The record of one floor: header, cells with lookup, painted and explored cells, grids and cell groups.
class MapData {
 public:
  using CellGroups = std::map<cocos2d::Vec2, std::vector<cocos2d::Vec2>>;

  MapData(int width, int height, int tileWidth, int tileHeight);
  // A new record with the header of another (name, categories, atlas flags, style, sizes); cells start anew.
  static std::unique_ptr<MapData> copyHeaderOf(const MapData& other);
  MapData(const MapData&) = delete;
  MapData& operator=(const MapData&) = delete;
  ~MapData();

  // Whether (x, y) lies inside the grid.
  bool containsCell(int cellX, int cellY) const { return cellX >= 0 && cellY >= 0 && cellX < width && cellY < height; }
  // The tile at (x, y), or none off the grid.
  TileData* tileAt(int cellX, int cellY) const;
  // Puts a fresh tile in place of the one at its cell (in tiles and tileByCell); the old one is
  // kept until the record goes, since paintedTiles may still hold it. A tile off the grid is dropped.
  void replaceTile(std::unique_ptr<TileData> tile);

  // The first exit tile in cell order (row by row), or none. Read from the exit list once it is
  // known, else from every tile.
  const TileData* firstExit() const;
  // The exit tiles in cell order.
  std::vector<const TileData*> exitTiles() const;
  // Lists the exits of every tile: after a floor is built or restored.
  void refreshExitCells();
  // Keeps the exit list right after the tile's type changed.
  void noteTileType(const TileData& tile);

  std::string mapName;
  int terrainCategoryLevel = 1;
  bool useGroundObjectAtlas = false;
  bool useWallObjectAtlas = false;
  int style = 1;
  int backRoomCategory = 1;
  int width = 0;
  int height = 0;
  int tileWidth = 0;
  int tileHeight = 0;
  // Carved area; set to the whole grid until generation measures it.
  int centreX = 0;
  int centreY = 0;
  int minX = 0;
  int minY = 0;
  int maxX = 0;
  int maxY = 0;
  int exploredMinX = 0;
  int exploredMinY = 0;
  int exploredMaxX = 0;
  int exploredMaxY = 0;
  int entranceX = 0;
  int entranceY = 0;
  int exitX = 0;
  int exitY = 0;
  bool isBossDead = false;
  std::vector<TileData*> tiles;  // row by row, y outer; the record owns them (ownedTiles)
  std::vector<TileData*> paintedTiles;
  std::map<cocos2d::Vec2, TileData*> tileByCell;
  ExploredCells exploredCells;
  bool backRoomHasShown = false;
  int backRoomEntranceDirection = -1;
  cocos2d::Vec2 backRoomEntrance;
  cocos2d::Vec2 backRoomDoor;
  cocos2d::Vec2 backRoomAdjustChecking;
  cocos2d::Rect backRoomRect;
  std::vector<std::vector<int>> wallGrid;  // [y][x]
  std::vector<std::vector<int>> maskGrid;  // [y][x]
  CellGroups triggerGroups;
  CellGroups guardZones;
  CellGroups triggerRanges;
  std::map<int, std::vector<cocos2d::Vec2>> cellsByObject;
  std::map<int, std::vector<cocos2d::Vec2>> openedShadows;

 private:
  void createCells();

  std::vector<std::unique_ptr<TileData>> ownedTiles;  // the same order as tiles
  std::vector<std::unique_ptr<TileData>> replacedTiles;
  std::vector<size_t> exitIndices;  // indices into tiles, ascending
  bool exitsKnown = false;
};
