#pragma once

#include "cocos2d/math/Vec2.h"

#include <map>
#include <string>
#include <vector>

// Where a legend character takes the object id of its cell from.
enum class LegendObject {
  Keep,         // objectID unchanged
  Fixed,        // LegendEntry::objectId
  BossMonster,  // BOSS_MAP_MONSTERS at the cell, 0 when absent
  LastBoss,     // last id of the floor's boss list; the cell stays unchanged when the list is empty
  LastNpc,      // last id of the floor's NPC list
  Treasure,     // the floor's treasure draw
};

// Which extra cells a character writes.
enum class LegendFootprint {
  Always,
  TallPillarRule,  // "b": only when the floor, mode and difficulty allow the upper cell
  NpcShop,         // "N": only for NPC ids 6001..6999
};

// What one template character does to its cell; -2 means "leave the field as it is".
struct LegendEntry {
  static constexpr int kKeep = -2;
  int type = kKeep;
  int occupyType = kKeep;
  LegendObject object = LegendObject::Keep;
  int objectId = 0;
  bool isEntrance = false;
  bool isExit = false;
  std::vector<cocos2d::Vec2> footprint;  // offsets of the linked cells
  int footprintOccupyType = 0;
  LegendFootprint footprintRule = LegendFootprint::Always;
};

// The fixed character maps of boss, NPC, special and back-room floors and the rules that pick them.
class FloorTemplates {
 public:
  static const std::string BOSS_MAP_BASIC;
  static const std::string BOSS_MAP_NPC;
  static const std::string BOSS_MAP_GUARDED;
  static const std::string BOSS_MAP_GUARDED_NPC;
  static const std::string BOSS_MAP_LONG;
  static const std::string BOSS_MAP_LONG_NPC;
  static const std::string BOSS_MAP_PORTAL;
  static const std::string BOSS_MAP_OPEN;
  static const std::string BOSS_MAP_OPEN_PORTAL;
  static const std::string NPC_MAP;
  static const std::string NPC_MAP_MODE2;
  static const std::string FLOOR_100000_MAP;
  static const std::string FLOOR_200000_MAP;
  static const std::string BACK_ROOM_MAP_A;
  static const std::string BACK_ROOM_MAP_B;
  static const std::string BACK_ROOM_MAP_C;
  static const std::string SMALL_ROOM_MAP;

  using CellTable = std::map<cocos2d::Vec2, int>;
  using LinkTable = std::map<cocos2d::Vec2, cocos2d::Vec2>;
  static const CellTable BOSS_MAP_MONSTERS;
  static const CellTable BACK_ROOM_OBJECTS;
  static const CellTable BACK_ROOM_OBJECTS_MODE2;
  static const CellTable SMALL_ROOM_OBJECTS;
  static const LinkTable BACK_ROOM_LINKS_A;
  static const LinkTable BACK_ROOM_LINKS_B;
  static const LinkTable BACK_ROOM_LINKS_C;

  // The last boss floor of a difficulty: 1005 for 1 to 4, else 0 (every boss floor is then the last).
  static int getLastBossFloor(int difficulty);
  // ghostLastFloor: the largest floor of the ghost-island floor list (mode 4 only).
  static const std::string& getBossFloorTemplate(int mode, int difficulty, int floor, int ghostLastFloor);
  static const std::string& getRestFloorTemplate(int mode);
  static const std::string& getBackRoomTemplate(bool isEventRoom, int difficulty, int style);
  static const LinkTable& getBackRoomLinks(int difficulty, int style);
  static const CellTable& getBackRoomObjects(bool isEventRoom, int mode);
  // Whether a "b" writes its upper cell too.
  static bool allowsTallPillar(int mode, int difficulty, int floor);

  // Legend of template floors in the normal scene and in the special floor-200000 scene; none for
  // characters that change nothing.
  static const LegendEntry* floorLegend(char c);
  static const LegendEntry* specialSceneLegend(char c);

  // Rows top to bottom; the last row is y = 0.
  static std::vector<std::string> rows(const std::string& text);
  // (width of the longest row, number of rows).
  static cocos2d::Vec2 measure(const std::string& text);
};
