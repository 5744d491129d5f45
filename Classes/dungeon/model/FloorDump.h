#pragma once

#include <string>

class MapData;
class TileData;

// A floor as text: the header, a character picture of the grid (top row first) and one line per
// painted cell with every stored field, then the explored cells. Equal floors give equal texts.
class FloorDump {
 public:
  static std::string dump(const MapData& floorData);
  static std::string picture(const MapData& floorData);
  static char cellCharacter(const TileData& tile);
  static std::string tileLine(const TileData& tile);
};
