#pragma once

#include "cocos2d/base/Value.h"
#include "dungeon/generation/FloorContentMakers.h"
#include "dungeon/model/MapConfig.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class RandomSource;

// What the event plan reads from the game state, the hero and the event manager.
struct EventPlanInputs {
  int language = 0;
  int mode = 1;
  int difficulty = 1;
  int firstFloor = 1;  // the floor after the current one
  int heroLevel = 1;
  std::vector<int> chainMapKeys;
  std::vector<int> chainMapValues;
  std::vector<int> fulfilledConditions;
};

// Plans a run's rare monsters, dramas, back rooms, room elements and events over its floors.
// A configuration error in a table leaves that plan empty rather than half built.
class FloorContentPlanner {
 public:
  explicit FloorContentPlanner(RandomSource& random);

  void makeRareMonsterMakers(const cocos2d::ValueMap& rareMonsterTable, int mode, int difficulty);
  void makeElementMakers(const cocos2d::ValueMap& mapElementTable, int difficulty);
  void makeEventMakers(const cocos2d::ValueMap& eventCreateTable, const EventPlanInputs& inputs);
  void clear();

  // Copies what the makers planned for one floor into its configuration: rare monsters, dramas,
  // back room and room elements, and the floor's events.
  static void assignFloorContent(const std::vector<RareMonsterMaker>& rareMonsterMakers,
                                 const std::vector<MapElementMaker>& elementMakers,
                                 const std::vector<MapEventMaker>& eventMakers, int difficulty, int floor,
                                 MapConfig& floorConfig);

  // (first floor, last floor) of the floor's group, or (0, 0). ghostFloorCount is mode 4's floor count.
  static std::pair<int, int> getLevelGroup(int mode, int floor, int ghostFloorCount = 0);

  const std::vector<RareMonsterMaker>& getRareMonsterMakers() const { return _rareMonsterMakers; }
  const std::vector<MapElementMaker>& getElementMakers() const { return _elementMakers; }
  const std::vector<MapEventMaker>& getEventMakers() const { return _eventMakers; }
  void setEventMakers(std::vector<MapEventMaker> makers) { _eventMakers = std::move(makers); }

  // The used-event record that lasts across plans of one floor model.
  void setUsedEvents(std::map<std::string, std::string> used, std::map<std::string, std::string> usedChain,
                     bool canReset);
  const std::map<std::string, std::string>& getUsedEventIds() const { return _usedEventIds; }
  const std::map<std::string, std::string>& getUsedChainEventIds() const { return _usedChainEventIds; }
  bool canResetUsedEvents() const { return _canResetUsedEvents; }

 private:
  struct EventRow;
  using EventPool = std::map<int, const EventRow*>;

  bool planEventFloor(int floor, const std::map<int, EventRow>& rows, const EventPlanInputs& inputs,
                      const std::map<int, int>& chainMap);
  void fillPools(int floor, const std::map<int, EventRow>& rows, const EventPlanInputs& inputs,
                 const std::map<int, int>& chainMap, EventPool& first, EventPool& second) const;
  void drawEvents(EventPool& pool, int count, std::map<std::string, std::string>& used, MapEventMaker& plain,
                  MapEventMaker& room);
  bool appendMainDrama(const cocos2d::ValueMap& row, const cocos2d::ValueMap* backRoomRow, int difficulty,
                       std::vector<int>& extraBackRoomFloors);
  bool appendElementRows(const std::string& name, const cocos2d::ValueVector& rows, int difficulty);
  void forgetUsedEvents();

  RandomSource& _random;
  std::vector<RareMonsterMaker> _rareMonsterMakers;
  std::vector<MapElementMaker> _elementMakers;
  std::vector<MapEventMaker> _eventMakers;
  std::map<std::string, std::string> _usedEventIds;
  std::map<std::string, std::string> _usedChainEventIds;
  bool _canResetUsedEvents = true;
};
