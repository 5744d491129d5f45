/*
 * Builds a MapData from rows of characters, so that a test can show its floor as a picture; the
 * first row gets the highest y.
 */
#pragma once

#include "dungeon/model/MapData.h"
#include "dungeon/model/MapObjectData.h"
#include "dungeon/model/TriggerObjectData.h"

#include <memory>
#include <string>
#include <vector>

// A floor record drawn as text, top row first: "x" wall, "." ground, "-" no cell, "E" exit.
inline std::unique_ptr<MapData> makeFixtureFloor(const std::vector<std::string>& rows)
{
  const int height = static_cast<int>(rows.size());
  // The first row sets the width, so rows must hold at least one.
  const int width = static_cast<int>(rows.front().size());
  auto map = std::make_unique<MapData>(width, height, 80, 80);
  for (int i = 0; i < height; ++i) {
    const int y = height - 1 - i;
    for (int x = 0; x < width; ++x) {
      TileData* tile = map->tileAt(x, y);
      switch (rows[i][x]) {
      case 'x':
        tile->type = TILE_WALL;
        break;
      case '.':
        tile->type = TILE_GROUND;
        break;
      case 'E':
        tile->type = TILE_EXIT;
        break;
      default:
        // A cell with another letter stays out of paintedTiles.
        continue;
      }
      map->paintedTiles.push_back(tile);
    }
  }
  return map;
}
