#include "dungeon/model/MapConfig.h"

#include "dungeon/model/FloorTables.h"

#include <algorithm>

namespace {

struct ElementRange {
  int first;
  int last;
  int list;
  int occupyType;
};

// Id ranges in the order they are tested; list -1 takes the rule into no list.
const ElementRange kElementRanges[] = {
    {1000, 1999, 0, 1},    {300000, 2147483647, 0, 1}, {2000, 2999, 1, 3},     {3000, 3999, 2, 4},
    {4000, 4099, 3, 5},    {4100, 4999, 4, 100},       {5000, 5999, 5, 10},    {6000, 6999, 6, 7},
    {7000, 7999, 7, 54},   {8000, 8499, 8, 55},        {9000, 9099, 9, 7},     {8500, 8999, 10, 56},
    {9100, 9199, 10, 57},  {11000, 109999, 11, 60},    {110000, 299999, -1, 61},
};

const ElementRange* rangeOf(int elementId)
{
  for (const auto& range : kElementRanges) {
    if (elementId >= range.first && elementId <= range.last) {
      return &range;
    }
  }
  return nullptr;
}

void readElements(const cocos2d::ValueMap& elements, MapConfig& result)
{
  for (const auto& key : FloorTables::sortedKeys(elements)) {
    const auto& entry = elements.at(key);
    if (entry.getType() != cocos2d::Value::Type::MAP) {
      continue;
    }
    const auto& rule = entry.asValueMap();
    const int id = std::atoi(key.c_str());
    int min = 0;
    int max = 0;
    if (id <= 0 || !FloorTables::readInt(rule, "min", min) || !FloorTables::readInt(rule, "max", max)) {
      continue;
    }
    if (min <= 0 && max <= 0) {
      continue;
    }
    const OccupyConfig occupy{id, min, max};
    const int list = MapConfig::elementListOf(id);
    if (list >= 0) {
      result.elementLists[list].push_back(occupy);
    }
    result.elementRules[MapConfig::occupyTypeOf(id)].push_back(occupy);
  }
}

void readMapBlock(const cocos2d::ValueMap& block, MapConfig& result)
{
  FloorTables::readInt(block, "basicTurningChance", result.basicTurningChance);
  FloorTables::readInt(block, "increasingTurningChance", result.increasingTurningChance);
  FloorTables::readInt(block, "extendingTime", result.extendingTime);
  FloorTables::readInt(block, "min", result.pathLengthMin);
  FloorTables::readInt(block, "max", result.pathLengthMax);
  FloorTables::readInt(block, "categoryLevel", result.categoryLevel);
  FloorTables::readInt(block, "backRoomCategory", result.backRoomCategory);
}

} // namespace

int MapConfig::elementListOf(int elementId)
{
  const ElementRange* range = rangeOf(elementId);
  return range ? range->list : -1;
}

int MapConfig::occupyTypeOf(int elementId)
{
  const ElementRange* range = rangeOf(elementId);
  return range ? range->occupyType : 0;
}

MapConfig MapConfig::parseLevelRow(const cocos2d::ValueMap& row)
{
  MapConfig result;
  if (const cocos2d::ValueMap* elements = FloorTables::findMap(row, "element")) {
    readElements(*elements, result);
  }
  if (const cocos2d::ValueMap* block = FloorTables::findMap(row, "map")) {
    readMapBlock(*block, result);
  }
  return result;
}
