#pragma once

#include "cocos2d/math/Vec2.h"

#include <vector>

class RandomSource;
class MapManager;
class TileData;
struct MapConfig;

// Opens the current floor's hidden back room once: either the plain opening (walls become floor,
// two chests and a second exit inside) or, for rooms reserved with variant 2, the stamped layout
// of a back-room template. Changes the floor record and posts the three floor events; the views
// and the dungeon rules follow from those.
class BackRoomBuilder {
 public:
  BackRoomBuilder(MapManager& manager, RandomSource& random);

  // Opens the room unless it was opened before; returns whether it did (the caller shakes the view
  // and plays the sound). A floor without a back room is only marked opened.
  bool openBackRoom();
  void updateMapDataForBackRoom(bool open);
  void layOutBackRoom();
  // Turns door and entrance into empty ground; returns them and the 3 x 3 block around the entrance.
  std::vector<TileData*> openBackRoomEntrance();

 private:
  void openPlainRoom();
  void placeChestsAndExit(std::vector<TileData*>& changed, std::vector<TileData*>& chests);
  void stampCell(char c, const cocos2d::Vec2& templateCell, TileData* tile, const MapConfig& floorConfig,
                 std::vector<int>& chain, size_t& nextChain, std::vector<TileData*>& changed, std::vector<TileData*>& placed);
  void retileArea(const std::vector<TileData*>& changed);
  void postEvents(std::vector<TileData*>& changed, std::vector<TileData*>& placed);
  const MapConfig* currentFloorConfig() const;

  MapManager& manager;
  RandomSource& random;
};
