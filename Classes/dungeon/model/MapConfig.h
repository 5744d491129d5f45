#pragma once

#include "cocos2d/base/Value.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// One element rule of a level row: how many of element id the floor gets.
struct OccupyConfig {
  int id = 0;
  int min = 0;
  int max = 0;
};

// The configuration of one floor: level row, map block, content plans and map-object lists.
struct MapConfig {
  static constexpr int kElementListCount = 12;

  // Element list index of an id (-1 for none) and its occupy type (0 for ids outside every range).
  static int elementListOf(int elementId);
  static int occupyTypeOf(int elementId);
  // The defaults, then the row's "element" and "map" blocks; a malformed row keeps what it could read.
  // Values outside their stated ranges are refused with the table, the row and the key named:
  // an element rule is left out, a map-block value keeps its default.
  static MapConfig parseLevelRow(const cocos2d::ValueMap& row, const std::string& table = "level table",
                                 const std::string& rowKey = "?");

  int style = 1;
  int floor = -1;
  std::string name = "map1";
  bool hasBackRoom = false;
  bool isEventBackRoom = false;
  bool hasGoldenTouch = false;
  bool hasEnchantNpc = false;
  bool hasSmithNpc = false;
  bool hasExplorer = false;
  bool hasFishPond = false;
  std::vector<int> mainDramaID;
  std::vector<int> subDramaID;
  std::map<int, int> rareMonsters;
  std::vector<int> eventDialogueIDs;
  std::vector<int> eventMonsterIDs;
  std::vector<int> eventChainDialogueIDs;
  int eventBackRoomAndCarpet = 0;
  int widthMin = 50;
  int widthMax = 50;
  int heightMin = 50;
  int heightMax = 50;
  int widthMargin = 0;
  int heightMargin = 0;
  int tileWidth = 80;
  int tileHeight = 80;
  int basicTurningChance = 20;
  int increasingTurningChance = 10;
  int extendingTime = 5;
  int pathLengthMin = 30;
  int pathLengthMax = 50;
  int categoryLevel = 1;
  int backRoomCategory = 1;
  int deadEndItemChance = 80;
  std::map<int, std::vector<OccupyConfig>> elementRules;  // by occupy type
  std::array<std::vector<OccupyConfig>, kElementListCount> elementLists;
  std::map<int, std::vector<int>> mapObjectIdsByType;  // by tile type
  bool useGroundObjectAtlas = false;
  bool useWallObjectAtlas = false;
  std::map<int, std::vector<int>> mapObjectIdsByTypeDl;
  std::map<int, std::vector<int>> mapObjectIdsByTypeRole;
};
