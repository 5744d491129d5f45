/*
 * Turns a level row into a MapConfig, starting from the defaults and overwriting what the row
 * gives in usable form. Element rules are sorted by id range into a numbered list and, by occupy
 * type, into elementRules; the map block sets turning chances, path lengths and categories. The
 * table and row names travel along for log messages. Bad entries are skipped one at a time, so the
 * rest of the row still counts.
 */
#include "dungeon/model/MapConfig.h"

#include "data/TableRange.h"
#include "dungeon/model/FloorTables.h"

#include "cocos2d/base/Log.h"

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

// The first range that holds the id wins. 8600 gives list 10 and type 56, 150000 gives type 61 but
// no list, and 10000 lies in a gap and gives null.
const ElementRange* rangeOf(int elementId)
{
  for (const auto& range : kElementRanges) {
    if (elementId >= range.first && elementId <= range.last) {
      return &range;
    }
  }
  return nullptr;
}

// Sane bounds of a level row: percent chances, a count of corridors, and lengths and counts no
// larger than the cells of the biggest floor.
constexpr int kMostCells = 200 * 200;
constexpr TableRange kChanceRange{0, 100, 0};
constexpr TableRange kCorridorsRange{1, 100, 5};
constexpr TableRange kLengthRange{1, kMostCells, 0};
constexpr TableRange kCountRange{0, kMostCells, 0};

void readElements(const cocos2d::ValueMap& elements, MapConfig& result, const std::string& table, const std::string& rowKey)
{
  // sortedKeys fixes the order in which rules are appended to the lists.
  for (const auto& key : FloorTables::sortedKeys(elements)) {
    const auto& entry = elements.at(key);
    if (entry.getType() != cocos2d::Value::Type::MAP) {
      continue;
    }
    const auto& rule = entry.asValueMap();
    const int id = std::atoi(key.c_str());
    int min = 0;
    int max = 0;
    // atoi gives 0 for a key that does not start with a number, so such keys are dropped here with
    // the incomplete rules.
    if (id <= 0 || !FloorTables::readInt(rule, "min", min) || !FloorTables::readInt(rule, "max", max)) {
      continue;
    }
    if (!kCountRange.contains(min) || !kCountRange.contains(max)) {
      cocos2d::log("table %s, row %s, key element.%s: min %d, max %d outside %d..%d; the rule is left out",
                   table.c_str(), rowKey.c_str(), key.c_str(), min, max, kCountRange.min, kCountRange.max);
      continue;
    }
    // A rule of 0 to 0 asks for nothing; 0 to 3 is kept.
    if (min <= 0 && max <= 0) {
      continue;
    }
    const OccupyConfig occupy{id, min, max};
    const int list = MapConfig::elementListOf(id);
    if (list >= 0) {
      result.elementLists[list].push_back(occupy);
    }
    // Ids outside the ranges still land here, under type 0.
    result.elementRules[MapConfig::occupyTypeOf(id)].push_back(occupy);
  }
}

// Reads key into target when it holds a value in range; otherwise target keeps its default.
void readInRange(const cocos2d::ValueMap& block, const char* key, TableRange range, int& target,
                 const std::string& table, const std::string& rowKey)
{
  int value = target;
  if (FloorTables::readInt(block, key, value)) {
    // The fallback is set on a copy of the range, so the shared constants keep theirs. A
    // basicTurningChance of 150 falls outside 0 to 100 and leaves 20.
    range.fallback = target;
    target = range.apply(value, table, rowKey, std::string("map.") + key);
  }
}

void readMapBlock(const cocos2d::ValueMap& block, MapConfig& result, const std::string& table, const std::string& rowKey)
{
  readInRange(block, "basicTurningChance", kChanceRange, result.basicTurningChance, table, rowKey);
  readInRange(block, "increasingTurningChance", kChanceRange, result.increasingTurningChance, table, rowKey);
  readInRange(block, "extendingTime", kCorridorsRange, result.extendingTime, table, rowKey);
  const MapConfig defaults;
  readInRange(block, "min", kLengthRange, result.pathLengthMin, table, rowKey);
  readInRange(block, "max", kLengthRange, result.pathLengthMax, table, rowKey);
  // Both values can be in range and the pair still be crossed: min 60 without a max meets the
  // default 50, and the two go back to 30 and 50.
  if (result.pathLengthMin > result.pathLengthMax) {
    cocos2d::log("table %s, row %s, key map.min: %d is above map.max %d; both keep their defaults", table.c_str(),
                 rowKey.c_str(), result.pathLengthMin, result.pathLengthMax);
    result.pathLengthMin = defaults.pathLengthMin;
    result.pathLengthMax = defaults.pathLengthMax;
  }
  // No range applies to these two; what readInt accepts is stored.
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

MapConfig MapConfig::parseLevelRow(const cocos2d::ValueMap& row, const std::string& table, const std::string& rowKey)
{
  MapConfig result;
  if (const cocos2d::ValueMap* elements = FloorTables::findMap(row, "element")) {
    readElements(*elements, result, table, rowKey);
  }
  if (const cocos2d::ValueMap* block = FloorTables::findMap(row, "map")) {
    readMapBlock(*block, result, table, rowKey);
  }
  return result;
}
