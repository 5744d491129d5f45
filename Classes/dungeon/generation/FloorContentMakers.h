#pragma once

#include <string>
#include <vector>

// Rare monsters of one rarity planned over the run's floors.
struct RareMonsterMaker {
  int difficulty = 0;
  int rarity = 0;
  std::vector<int> levels;
  std::vector<int> counts;
};

// Back rooms, dramas and room elements of one kind planned over the run's floors.
struct MapElementMaker {
  std::string name;
  std::vector<int> levels;
  int difficulty = 0;
  std::vector<bool> eventRoomFlags;
  std::vector<std::string> elements;
};

// Events planned for one floor (or one numbered room of it).
struct MapEventMaker {
  bool isRoomEvent = false;
  int mode = 0;
  int floor = 0;
  int roomNum = 0;
  std::vector<std::string> eventIds;
};
