/*
 * Renders a MapData as plain text without changing it. The dump goes from header lines to the
 * picture, then one line for each tile that has a type, then the explored total and its box. The
 * picture has room for one character per cell, so it shows the strongest fact about a cell, while
 * the tile lines carry the raw field values behind it.
 */
#include "dungeon/model/FloorDump.h"

#include "dungeon/model/MapData.h"

#include "ui/AUtils.h"

#include <sstream>

namespace {

// An occupant without its own letter becomes '*', so an occupy type added later still stands out
// from empty ground. OCCUPY_NONE would give '*' too, which is why callers test for it first.
char occupantCharacter(int occupyType)
{
  switch (occupyType) {
    case OCCUPY_MONSTER: return 'M';
    case OCCUPY_EVENT_MONSTER: return 'm';
    case OCCUPY_BOSS: return 'B';
    case OCCUPY_BOSS_PART: return 'b';
    case OCCUPY_ITEM: return 'i';
    case OCCUPY_COIN: return 'c';
    case OCCUPY_RUNE: return 'r';
    case OCCUPY_ESSENCE: return 'e';
    case OCCUPY_NPC: return 'N';
    case OCCUPY_STORY: return 's';
    case OCCUPY_GUARDED: return 'g';
    case OCCUPY_TRIGGER_RANGE: return 't';
    case OCCUPY_PILLAR: return 'o';
    default: return '*';
  }
}

} // namespace

// The tile type decides first: an occupied entrance still shows '<', and its occupant appears only
// in the tile line. A wall holding a pillar shows 'o', not '#'.
char FloorDump::cellCharacter(const TileData& tile)
{
  switch (tile.type) {
    case TILE_WALL: return tile.occupyType == OCCUPY_NONE ? '#' : occupantCharacter(tile.occupyType);
    case TILE_ENTRANCE: return '<';
    case TILE_EXIT: return '>';
    case TILE_GROUND:
      if (tile.occupyType != OCCUPY_NONE) {
        return occupantCharacter(tile.occupyType);
      }
      // The trigger mark is for free ground only; a monster on a trigger cell shows 'M'.
      return tile.triggerObjectID.empty() ? '.' : '^';
    default: return ' ';
  }
}

std::string FloorDump::picture(const MapData& floorData)
{
  std::string text;
  // With height 3 the rows come out as 2, 1, 0, so cell (x, y) lands at text position (height - 1
  // - y) * (width + 1) + x. Each cell inside width and height must have a tile, as tileAt is
  // dereferenced directly.
  for (int y = floorData.height - 1; y >= 0; --y) {
    for (int x = 0; x < floorData.width; ++x) {
      text.push_back(cellCharacter(*floorData.tileAt(x, y)));
    }
    text.push_back('\n');
  }
  return text;
}

std::string FloorDump::tileLine(const TileData& tile)
{
  std::ostringstream line;
  // Brackets and quotes keep empty lists and an empty expandField visible in the line.
  line << AUtils::vec2String(tile.getCell()) << " type " << tile.type << " occupy " << tile.occupyType << " object " << tile.objectID
       << " category " << tile.category << " backRoom " << tile.backRoomType << " rare " << tile.rare << " triggered "
       << tile.isTriggered << " needBack " << tile.needBack << " fishing " << tile.fishingNumber << "/" << tile.fishPondRefreshNumber
       << " transmit " << tile.transmitNPCObject << "/" << tile.transmitEventObject << " mapObjects ["
       << AUtils::intVecToString(tile.mapObjectID) << "] triggers [" << AUtils::intVecToString(tile.triggerObjectID) << "] related ["
       << AUtils::vec2VectorToString(tile.relatedCoordinates) << "] terrain [" << AUtils::intVecToString(tile.terrainIds) << "] mask ["
       << AUtils::intVecToString(tile.neighbourMask) << "] extra '" << tile.expandField << "'";
  return line.str();
}

std::string FloorDump::dump(const MapData& floorData)
{
  std::ostringstream text;
  text << "map " << floorData.mapName << " style " << floorData.style << " size " << floorData.width << "x" << floorData.height
       << " tile " << floorData.tileWidth << "x" << floorData.tileHeight << " categories " << floorData.terrainCategoryLevel << "/"
       << floorData.backRoomCategory << "\n";
  text << "entrance (" << floorData.entranceX << "," << floorData.entranceY << ") exit (" << floorData.exitX << "," << floorData.exitY
       << ") bossDead " << floorData.isBossDead << "\n";
  text << "backRoom shown " << floorData.backRoomHasShown << " direction " << floorData.backRoomEntranceDirection << " entrance "
       << AUtils::vec2String(floorData.backRoomEntrance) << " door " << AUtils::vec2String(floorData.backRoomDoor) << " check "
       << AUtils::vec2String(floorData.backRoomAdjustChecking) << " rect " << AUtils::rect2String(floorData.backRoomRect) << "\n";
  text << picture(floorData);
  // Lines follow the stored order of tiles, so that order is part of the text when two dumps are
  // compared.
  for (const TileData* tile : floorData.tiles) {
    if (tile->type != TILE_NONE) {
      text << tileLine(*tile) << "\n";
    }
  }
  // The walk includes explored cells beyond the floor, so the total can exceed width times height.
  int explored = 0;
  for (const auto& entry : floorData.exploredCells) {
    explored += entry.second ? 1 : 0;
  }
  text << "explored " << explored << " box (" << floorData.exploredMinX << "," << floorData.exploredMinY << ")-(" << floorData.exploredMaxX
       << "," << floorData.exploredMaxY << ")\n";
  return text.str();
}
