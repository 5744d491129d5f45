#pragma once

#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/model/MapManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The four floor tables, every row with its row id, in row id order.
inline std::vector<SqlRow> floorTableRows()
{
  std::vector<SqlRow> all;
  for (const char* table : {"map", "tile_data", "open_shadow", "map_config"}) {
    const std::string sql = std::string("select rowid as rid, * from ") + table + " order by rowid;";
    for (SqlRow row : DataController::selectExc({sql, {}}, "VornMaster.db")) {
      row["table"] = table;
      all.push_back(std::move(row));
    }
  }
  return all;
}

// A floor model over plain game-state values, with a seeded random source.
class FloorModelTest : public testing::Test {
 protected:
  void SetUp() override
  {
    // Each case starts without a save, as in a process of its own.
    std::filesystem::remove(DataController::getWritableFilePath("VornMaster.db"));
    RandomSource::getInstance()->seed(7);
    manager = std::make_unique<MapManager>(&state);
  }

  // A blank floor of the given size whose cells are all of one kind.
  MapData* makeFloor(int width, int height, int type = TILE_NONE)
  {
    auto owned = std::make_unique<MapData>(width, height, 80, 80);
    MapData* data = owned.get();
    for (TileData* tile : data->tiles) {
      tile->type = type;
    }
    manager->replaceMapData(std::move(owned));
    return data;
  }

  // Lays out a picture (top row first): '#' wall, '.' ground, ' ' none, '<' entrance, '>' exit.
  MapData* makeFloor(const std::vector<std::string>& rows)
  {
    const int height = static_cast<int>(rows.size());
    MapData* data = makeFloor(static_cast<int>(rows.front().size()), height);
    for (int row = 0; row < height; ++row) {
      for (size_t x = 0; x < rows[row].size(); ++x) {
        const char c = rows[row][x];
        const int type = c == '#' ? TILE_WALL : c == '.' ? TILE_GROUND : c == '<' ? TILE_ENTRANCE : c == '>' ? TILE_EXIT : TILE_NONE;
        data->tileAt(static_cast<int>(x), height - 1 - row)->type = type;
      }
    }
    manager->buildGrids();
    return data;
  }

  TileData& tile(int x, int y) { return *manager->getMapData()->tileAt(x, y); }

  FloorStateValues state;
  std::unique_ptr<MapManager> manager;
};
