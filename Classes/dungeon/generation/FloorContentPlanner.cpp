/*
 * Plans which floors of a run get rare monsters, room elements and events, and later copies one
 * floor's share of the plan into its MapConfig. The make functions read ValueMap tables, draw from
 * one shared RandomSource and replace their own list of makers; an incomplete table leaves that
 * list empty. makeEventMakers has to run before makeElementMakers, which turns planned room events
 * into back rooms. The order of the draws is part of the result, so adding or moving one changes
 * what the same seed plans afterwards.
 */
#include "dungeon/generation/FloorContentPlanner.h"
#include "dungeon/model/FloorConstants.h"

#include "cocos2d/base/Log.h"
#include "data/RandomSource.h"

#include <algorithm>
#include <cstdlib>
#include <set>

using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::ValueVector;

namespace {

constexpr int kLastPlannedFloor = 100;
// Upper bounds for the number of events planEventFloor draws from each pool on one floor.
constexpr int kFirstPoolMax = 2;
constexpr int kSecondPoolMax = 0;

// A key holding a null value counts as missing. The pointer leads into the map and is good only
// while that entry exists.
const Value* find(const ValueMap& map, const std::string& key)
{
  const auto it = map.find(key);
  return it == map.end() || it->second.isNull() ? nullptr : &it->second;
}

// On a missing key out keeps the value the caller gave it.
bool readInt(const ValueMap& map, const std::string& key, int& out)
{
  const Value* value = find(map, key);
  if (value == nullptr) {
    return false;
  }
  out = value->asInt();
  return true;
}

// A value of another type is reported like a missing one, so callers need a single null test.
const ValueVector* readVector(const ValueMap& map, const std::string& key)
{
  const Value* value = find(map, key);
  return value != nullptr && value->getType() == Value::Type::VECTOR ? &value->asValueVector() : nullptr;
}

const ValueMap* readMap(const ValueMap& map, const std::string& key)
{
  const Value* value = find(map, key);
  return value != nullptr && value->getType() == Value::Type::MAP ? &value->asValueMap() : nullptr;
}

// Keys of a table in numeric order, so that a seed always walks it the same way.
std::vector<std::string> numericKeys(const ValueMap& map)
{
  std::vector<std::string> keys;
  for (const auto& entry : map) {
    keys.push_back(entry.first);
  }
  // Keys with equal numbers, such as "7" and "07", are ordered by their text, which keeps the
  // order fixed. A key that is not a number counts as 0.
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    const int na = std::atoi(a.c_str());
    const int nb = std::atoi(b.c_str());
    return na != nb ? na < nb : a < b;
  });
  return keys;
}

// Plain text order, meant for names: "10" would come before "9".
std::vector<std::string> sortedKeys(const ValueMap& map)
{
  std::vector<std::string> keys;
  for (const auto& entry : map) {
    keys.push_back(entry.first);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The ids of a text joined by ","; empty pieces name nothing.
std::vector<std::string> splitIds(const std::string& text)
{
  std::vector<std::string> ids;
  size_t start = 0;
  // The bound includes text.size() so that a trailing comma ends in one last empty piece, which is
  // dropped. "12,,7" gives 12 and 7.
  while (start <= text.size()) {
    const size_t end = text.find(',', start);
    const std::string id = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!id.empty()) ids.push_back(id);
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  return ids;
}

// "a-b" gives (a, b, true); "n" gives (n, n, false).
struct CountText {
  int low = 0;
  int high = 0;
  bool isRange = false;
};

CountText parseCount(const std::string& text)
{
  // The first dash splits the text: "3-6" gives 3 and 6. A leading minus is taken for the dash as
  // well, so "-3" reads as the range 0 to 3.
  const size_t dash = text.find('-');
  if (dash == std::string::npos) {
    const int n = std::atoi(text.c_str());
    return {n, n, false};
  }
  return {std::atoi(text.substr(0, dash).c_str()), std::atoi(text.substr(dash + 1).c_str()), true};
}

bool contains(const std::vector<int>& list, int value)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// One parsed row of the event table. The pools hold pointers to these rows, so the map built in
// makeEventMakers must stay alive and unchanged while floors are planned.
struct FloorContentPlanner::EventRow {
  std::string id;
  int firstFloor = 0;
  // Inclusive, like firstFloor.
  int lastFloor = 0;
  int needLevel = 0;
  // Bit 0 stands for difficulty 1, bit 1 for difficulty 2 and so on.
  int difficultyBits = 0;
  int eventType = 0;
  // 0 means that no condition has to be fulfilled.
  int condition = 0;
  int weight = 0;
  // 0 marks an ordinary floor event; another value makes it a room event.
  int roomNum = 0;
  std::vector<std::string> eventList;
};

FloorContentPlanner::FloorContentPlanner(RandomSource& random) : _random(random) {}

void FloorContentPlanner::setUsedEvents(std::map<std::string, std::string> used,
                                        std::map<std::string, std::string> usedChain, bool canReset)
{
  _usedEventIds = std::move(used);
  _usedChainEventIds = std::move(usedChain);
  _canResetUsedEvents = canReset;
}

// Drops the plans only; the used-event maps and the reset flag stay.
void FloorContentPlanner::clear()
{
  _rareMonsterMakers.clear();
  _elementMakers.clear();
  _eventMakers.clear();
}

// Makes one maker per table row, so a rarity can own several. levels and counts run in parallel:
// counts[i] belongs to levels[i]. A single bad row discards the makers of all rarities.
void FloorContentPlanner::makeRareMonsterMakers(const ValueMap& table, int mode, int difficulty)
{
  _rareMonsterMakers.clear();
  for (const auto& rarityKey : numericKeys(table)) {
    const Value& rows = table.at(rarityKey);
    if (rows.getType() != Value::Type::VECTOR) {
      cocos2d::log("rare monster table: rarity %s is not a list", rarityKey.c_str());
      _rareMonsterMakers.clear();
      return;
    }
    for (const auto& rowValue : rows.asValueVector()) {
      const ValueMap empty;
      // A row that is no map is read as an empty one and so fails the check for required keys
      // below.
      const ValueMap& row = rowValue.getType() == Value::Type::MAP ? rowValue.asValueMap() : empty;
      int start = 0;
      int end = 0;
      const Value* makeText = find(row, "makeLevelCount");
      const Value* perLevelText = find(row, "countPerLevel");
      if (!readInt(row, "startLevel", start) || !readInt(row, "endLevel", end) || makeText == nullptr ||
          perLevelText == nullptr) {
        cocos2d::log("rare monster table: incomplete row under rarity %s", rarityKey.c_str());
        _rareMonsterMakers.clear();
        return;
      }
      const CountText make = parseCount(makeText->asString());
      // Drawn before the mode is tested, so a range advances the random sequence in mode 5 too.
      const int makeCount = make.isRange ? _random.getRandomNum(make.low, make.high) : make.low;
      const CountText perLevel = parseCount(perLevelText->asString());

      RareMonsterMaker maker;
      maker.difficulty = difficulty;
      maker.rarity = std::atoi(rarityKey.c_str());
      if (mode == 5) {
        // Mode 5 covers each floor of the range instead of drawing floors. Floors 1 to 3 with "2"
        // per level give levels 1, 1, 2, 2, 3, 3 with count 2 each; assignRareMonsters overwrites
        // equal entries, so each floor ends up with 2.
        for (int floor = start; floor <= end; ++floor) {
          maker.levels.insert(maker.levels.end(), std::max(perLevel.low, 0), floor);
        }
      } else {
        maker.levels = _random.getRandomNums(start, end, makeCount);
      }
      for (size_t i = 0; i < maker.levels.size(); ++i) {
        // A range with a 0 at either end is not drawn and yields its low end: "0-3" gives 0, which
        // assignRareMonsters skips.
        const bool drawn = perLevel.isRange && perLevel.low != 0 && perLevel.high != 0;
        maker.counts.push_back(drawn ? _random.getRandomNum(perLevel.low, perLevel.high) : perLevel.low);
      }
      _rareMonsterMakers.push_back(std::move(maker));
    }
  }
}

// Reads the event makers already planned, so those have to be current. Any bad row discards the
// whole element plan, including the makers appended before it.
void FloorContentPlanner::makeElementMakers(const ValueMap& mapElementTable, int difficulty)
{
  _elementMakers.clear();
  const ValueMap* elements = readMap(mapElementTable, std::to_string(difficulty));
  const ValueVector* backRoomRows = elements != nullptr ? readVector(*elements, "backRoom") : nullptr;
  if (backRoomRows == nullptr) {
    cocos2d::log("element table: no back-room rows for difficulty %d", difficulty);
    return;
  }
  std::vector<int> extraBackRoomFloors;
  for (const auto& name : sortedKeys(*elements)) {
    // These rows make no makers of their own; they supply the room counts for the mainDrama rows
    // with the same index.
    if (name == "backRoom") {
      continue;
    }
    const ValueVector* rows = readVector(*elements, name);
    bool ok = rows != nullptr;
    if (ok && name == "mainDrama") {
      for (size_t i = 0; ok && i < rows->size(); ++i) {
        const ValueMap* backRoomRow = i < backRoomRows->size() && (*backRoomRows)[i].getType() == Value::Type::MAP
                                          ? &(*backRoomRows)[i].asValueMap()
                                          : nullptr;
        ok = (*rows)[i].getType() == Value::Type::MAP &&
             appendMainDrama((*rows)[i].asValueMap(), backRoomRow, difficulty, extraBackRoomFloors);
      }
    } else if (ok) {
      ok = appendElementRows(name, *rows, difficulty);
    }
    if (!ok) {
      cocos2d::log("element table: bad rows under %s for difficulty %d", name.c_str(), difficulty);
      _elementMakers.clear();
      return;
    }
  }
  MapElementMaker eventRooms;
  eventRooms.name = "backRoom";
  eventRooms.difficulty = difficulty;
  for (const auto& maker : _eventMakers) {
    // A floor that got an extra back room is not listed again and does not receive the event flag
    // from here. Levels and flags grow together because assignElement reads both with one index.
    if (maker.mode == 1 && maker.isRoomEvent && !contains(extraBackRoomFloors, maker.floor)) {
      eventRooms.levels.push_back(maker.floor);
      eventRooms.eventRoomFlags.push_back(true);
    }
  }
  _elementMakers.push_back(std::move(eventRooms));
}

// Splits the row's floors into one block per entry and draws a floor in that block for each id of
// the entry. On false, makers of earlier blocks may already be in the list; the caller clears
// them.
bool FloorContentPlanner::appendMainDrama(const ValueMap& row, const ValueMap* backRoomRow, int difficulty,
                                          std::vector<int>& extraBackRoomFloors)
{
  int start = 0;
  int end = 0;
  const ValueVector* entries = readVector(row, "elements");
  const ValueVector* counts = backRoomRow != nullptr ? readVector(*backRoomRow, "elementCounts") : nullptr;
  if (!readInt(row, "startLevel", start) || !readInt(row, "endLevel", end) || entries == nullptr ||
      counts == nullptr || counts->size() < entries->size()) {
    return false;
  }
  const int n = static_cast<int>(entries->size());
  if (n == 0) {
    return true;
  }
  // Floors 1 to 30 with 3 entries give a step of 10 and the blocks 1 to 10, 11 to 20 and 21 to 30.
  // The division drops any remainder.
  const int step = (end - start + 1) / n;
  for (int k = 0; k < n; ++k) {
    const int lo = start + k * step;
    const int hi = (k + 1) * step;  // not offset by start
    const auto ids = splitIds((*entries)[k].asString());
    const int m = static_cast<int>(ids.size());
    // A block needs at least as many floors as it has ids.
    if (hi < lo || hi - lo + 1 < m) {
      return false;
    }
    MapElementMaker drama;
    drama.name = "mainDrama";
    drama.difficulty = difficulty;
    drama.elements = ids;
    drama.levels = _random.getRandomNums(lo, hi, m);
    const int roomCount = (*counts)[k].asInt();
    // The count includes the back rooms that come with the dramas, since assignElement gives each
    // drama floor one. With 2 ids and a count of 5, 3 more rooms are drawn from the floors without
    // a drama.
    if (roomCount > m) {
      std::vector<int> candidates;
      for (int floor = lo; floor <= hi; ++floor) {
        if (!contains(drama.levels, floor)) {
          candidates.push_back(floor);
        }
      }
      MapElementMaker rooms;
      rooms.name = "backRoom";
      rooms.difficulty = difficulty;
      rooms.levels = _random.pickRandom(std::move(candidates), roomCount - m);
      extraBackRoomFloors.insert(extraBackRoomFloors.end(), rooms.levels.begin(), rooms.levels.end());
      _elementMakers.push_back(std::move(rooms));
    }
    _elementMakers.push_back(std::move(drama));
  }
  return true;
}

bool FloorContentPlanner::appendElementRows(const std::string& name, const ValueVector& rows, int difficulty)
{
  for (const auto& rowValue : rows) {
    if (rowValue.getType() != Value::Type::MAP) {
      return false;
    }
    const ValueMap& row = rowValue.asValueMap();
    int start = 0;
    int end = 0;
    const ValueVector* elements = readVector(row, "elements");
    // "elements" takes precedence and lists ids, whose number decides how many floors are drawn.
    // "elementCounts" gives that number directly and leaves the maker without ids, which
    // assignElement reads as 0.
    const ValueVector* entries = elements != nullptr ? elements : readVector(row, "elementCounts");
    if (!readInt(row, "startLevel", start) || !readInt(row, "endLevel", end) || entries == nullptr) {
      return false;
    }
    const int n = static_cast<int>(entries->size());
    const int step = n > 0 ? (end - start + 1) / n : 0;
    for (int k = 0; k < n; ++k) {
      const int lo = start + k * step;
      const int hi = start + (k + 1) * step;
      MapElementMaker maker;
      maker.name = name;
      maker.difficulty = difficulty;
      int count = (*entries)[k].asInt();
      if (elements != nullptr) {
        maker.elements = splitIds((*entries)[k].asString());
        count = static_cast<int>(maker.elements.size());
      }
      if (hi < lo || hi - lo + 1 < count) {
        return false;
      }
      maker.levels = _random.getRandomNums(lo, hi, count);
      _elementMakers.push_back(std::move(maker));
    }
  }
  return true;
}

void FloorContentPlanner::makeEventMakers(const ValueMap& table, const EventPlanInputs& inputs)
{
  // An unsupported language leaves the earlier plan and the used events untouched.
  if (inputs.language < 0 || inputs.language > 2) {
    return;
  }
  // Planning starts with no event counted as used, whatever setUsedEvents stored before.
  _usedChainEventIds.clear();
  _usedEventIds.clear();
  _eventMakers.clear();

  std::map<int, EventRow> rows;
  for (const auto& id : numericKeys(table)) {
    const ValueMap* row = table.at(id).getType() == Value::Type::MAP ? &table.at(id).asValueMap() : nullptr;
    EventRow parsed;
    parsed.id = id;
    const ValueVector* floors = row != nullptr ? readVector(*row, "floor") : nullptr;
    const ValueVector* list = row != nullptr ? readVector(*row, "event_list") : nullptr;
    if (floors == nullptr || floors->size() < 2 || list == nullptr || !readInt(*row, "needLevel", parsed.needLevel) ||
        !readInt(*row, "difficulty", parsed.difficultyBits) || !readInt(*row, "event_type", parsed.eventType) ||
        !readInt(*row, "condition", parsed.condition) || !readInt(*row, "weight", parsed.weight) ||
        !readInt(*row, "room_num", parsed.roomNum)) {
      cocos2d::log("event creation table: incomplete row %s", id.c_str());
      // The old plan is already cleared here, so one incomplete row means no planned events at
      // all.
      return;
    }
    parsed.firstFloor = (*floors)[0].asInt();
    parsed.lastFloor = (*floors)[1].asInt();
    for (const auto& entry : *list) {
      parsed.eventList.push_back(entry.asString());
    }
    // Of two keys with the same number the first in order stays, because emplace does not replace.
    rows.emplace(std::atoi(id.c_str()), std::move(parsed));
  }

  std::map<int, int> chainMap;
  // Keys without a matching value are ignored.
  const size_t chainCount = std::min(inputs.chainMapKeys.size(), inputs.chainMapValues.size());
  for (size_t i = 0; i < chainCount; ++i) {
    chainMap.emplace(inputs.chainMapKeys[i], inputs.chainMapValues[i]);
  }
  // The floor advances only when it is done. After a reset the same floor is tried again, and the
  // cleared reset flag limits this to one repetition.
  for (int floor = inputs.firstFloor; floor <= kLastPlannedFloor;) {
    if (!planEventFloor(floor, rows, inputs, chainMap)) {
      ++floor;
    }
  }
}

// Plans one floor; false when the floor is done, true when it has to be drawn again after a reset.
bool FloorContentPlanner::planEventFloor(int floor, const std::map<int, EventRow>& rows,
                                         const EventPlanInputs& inputs, const std::map<int, int>& chainMap)
{
  EventPool first;
  EventPool second;
  fillPools(floor, rows, inputs, chainMap, first, second);
  const auto mayReset = [this] {
    if (!_canResetUsedEvents) {
      return false;
    }
    forgetUsedEvents();
    return true;
  };
  // If a reset is not allowed or did not help, the floor ends without events, and resets stay off
  // until a later floor gets past these checks.
  if (first.empty() && second.empty()) {
    return mayReset();
  }
  // Both counts are drawn before the pools are judged, so a repeated floor draws new ones and may
  // want a different number.
  const int firstCount = _random.getRandomNum(0, kFirstPoolMax);
  const int secondCount = _random.getRandomNum(0, kSecondPoolMax);
  if (static_cast<int>(first.size()) < firstCount && mayReset()) {
    return true;
  }
  // drawEvents cannot pick a row without a positive weight, so such rows do not count towards what
  // a pool can deliver.
  const auto weighted = [](const EventPool& pool) {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](const auto& e) { return e.second->weight > 0; }));
  };
  if (!first.empty() && firstCount > 0 && weighted(first) < firstCount && mayReset()) {
    return true;
  }
  if (!second.empty() && secondCount > 0 && weighted(second) < secondCount && mayReset()) {
    return true;
  }
  // The floor is certain to finish now, so the next one may reset again.
  _canResetUsedEvents = true;
  MapEventMaker plain;
  plain.mode = inputs.mode;
  plain.floor = floor;
  // Ordinary and room events of a floor go into separate makers, and each is stored only if it
  // received events.
  MapEventMaker room = plain;
  room.isRoomEvent = true;
  if (!first.empty() && firstCount > 0) {
    drawEvents(first, firstCount, _usedEventIds, plain, room);
  }
  if (!second.empty() && secondCount > 0) {
    drawEvents(second, secondCount, _usedChainEventIds, plain, room);
  }
  if (!plain.eventIds.empty()) {
    _eventMakers.push_back(std::move(plain));
  }
  if (!room.eventIds.empty()) {
    _eventMakers.push_back(std::move(room));
  }
  return false;
}

void FloorContentPlanner::fillPools(int floor, const std::map<int, EventRow>& rows, const EventPlanInputs& inputs,
                                    const std::map<int, int>& chainMap, EventPool& first, EventPool& second) const
{
  // Difficulty 3 gives 1 << 2 = 4, which matches a row with bits 5 (difficulties 1 and 3). Outside
  // 1 to 31 the bit is 0 and no row is eligible; the limit also keeps the shift within int.
  const int difficultyBit = inputs.difficulty >= 1 && inputs.difficulty <= 31 ? 1 << (inputs.difficulty - 1) : 0;
  for (const auto& [id, row] : rows) {
    const bool eligible = (row.difficultyBits & difficultyBit) != 0 && row.firstFloor <= floor &&
                          floor <= row.lastFloor && row.needLevel <= inputs.heroLevel &&
                          !_usedEventIds.count(row.id) && !_usedChainEventIds.count(row.id) &&
                          (row.condition == 0 || contains(inputs.fulfilledConditions, row.condition));
    if (!eligible) {
      continue;
    }
    if (row.eventType == 1) {
      first.emplace(id, &row);
      continue;
    }
    if (row.eventType != 2 && row.eventType != 8) {
      continue;
    }
    // Types 2 and 8 can be replaced by a successor from the chain map. The eligibility test above
    // applies to the row itself, not to the successor taken in its place.
    EventPool& pool = row.eventType == 2 ? second : first;
    const auto chained = chainMap.find(id);
    if (chained == chainMap.end()) {
      pool.emplace(id, &row);
    } else if (chained->second != 0 && rows.count(chained->second)) {
      pool.emplace(chained->second, &rows.at(chained->second));
    }
  }
}

// Draws up to count rows by weight without putting them back. With weights 3, 5 and 2 the total is
// 10; r = 6 passes the sum 3 and stops at 8, the second row. That row leaves the pool and the next
// r comes from 1 to 5.
void FloorContentPlanner::drawEvents(EventPool& pool, int count, std::map<std::string, std::string>& used,
                                     MapEventMaker& plain, MapEventMaker& room)
{
  int total = 0;
  for (const auto& entry : pool) {
    total += entry.second->weight;
  }
  int r = _random.getRandomNum(1, total);
  while (count > 0) {
    int sum = 0;
    auto drawn = pool.end();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
      sum += it->second->weight;
      if (sum >= r && it->second->weight > 0) {
        drawn = it;
        break;
      }
    }
    // Reached when no remaining row with a positive weight brings the sum up to r.
    if (drawn == pool.end()) {
      return;
    }
    const EventRow& row = *drawn->second;
    // A floor keeps the events of one room row. A further room row adds nothing but still uses up
    // a draw and is marked as used.
    if (row.roomNum != 0 && room.eventIds.empty()) {
      room.roomNum = row.roomNum;
      room.eventIds = row.eventList;
    } else if (row.roomNum == 0) {
      plain.eventIds.insert(plain.eventIds.end(), row.eventList.begin(), row.eventList.end());
    }
    --count;
    total -= row.weight;
    r = _random.getRandomNum(1, total);
    // For a chained event this is the successor's id, since the pool holds the successor's row.
    used[row.id] = row.id;
    pool.erase(drawn);
    if (pool.empty() || total < 1) {
      return;
    }
  }
}

// Ids of the second pool stay used. Clearing the flag keeps planEventFloor from resetting again
// for the same floor.
void FloorContentPlanner::forgetUsedEvents()
{
  _canResetUsedEvents = false;
  _usedEventIds.clear();
}

// Returns the first and last floor of the group that floor belongs to, both inclusive, or {0, 0}
// if it is in none. The mode sets how many floors the first three ranges have; a size of 0 makes a
// range that matches nothing. The ranges are tested in order, so an earlier match wins.
std::pair<int, int> FloorContentPlanner::getLevelGroup(int mode, int floor, int ghostFloorCount)
{
  int normal = 100;
  int firstSpecial = 5;
  int secondSpecial = 10;
  if (mode == 3) {
    normal = 5, firstSpecial = 1, secondSpecial = 0;
  } else if (mode == 5) {
    normal = 1, firstSpecial = 1, secondSpecial = 0;
  } else if (mode == 4) {
    normal = ghostFloorCount, firstSpecial = ghostFloorCount, secondSpecial = 0;
  }
  if (floor >= 1 && floor <= normal) {
    // Floor 27 gives block 2 and the group 21 to 30; subtracting 1 first keeps floor 30 in it. The
    // group is not cut to the mode's length: in mode 3, floor 4 still gives 1 to 10.
    const int block = (floor - 1) / 10;
    return {block * 10 + 1, block * 10 + 10};
  }
  const int lastBoss = FloorConstants::kFirstBossFloor - 1 + firstSpecial;
  if (floor >= FloorConstants::kFirstBossFloor && floor <= lastBoss) {
    return {FloorConstants::kFirstBossFloor, lastBoss};
  }
  const int lastRest = FloorConstants::kFirstRestFloor - 1 + secondSpecial;
  if (floor >= FloorConstants::kFirstRestFloor && floor <= lastRest) {
    return {FloorConstants::kFirstRestFloor, lastRest};
  }
  if (floor >= FloorConstants::kFirstSpecialRandomFloor && floor <= FloorConstants::kLastSpecialRandomFloor) {
    return {FloorConstants::kFirstSpecialRandomFloor, FloorConstants::kLastSpecialRandomFloor};
  }
  if (floor == FloorConstants::kFixedFloor || floor == FloorConstants::kTavernFloor) {
    return {floor, floor};
  }
  return {0, 0};
}

namespace {

void assignRareMonsters(const std::vector<RareMonsterMaker>& makers, int difficulty, int floor, MapConfig& c)
{
  c.rareMonsters.clear();
  for (const auto& maker : makers) {
    for (size_t i = 0; maker.difficulty == difficulty && i < maker.levels.size(); ++i) {
      if (maker.levels[i] == floor && i < maker.counts.size() && maker.counts[i] != 0) {
        // Assigned, not added: if several entries name the same rarity and floor, the last one
        // with a count other than 0 stands.
        c.rareMonsters[maker.rarity] = maker.counts[i];
      }
    }
  }
}

// i is the position in maker.levels and selects the matching id and flag. A maker without ids
// gives element 0, and an unknown name changes nothing.
void assignElement(const MapElementMaker& maker, size_t i, MapConfig& c)
{
  const int element = i < maker.elements.size() ? std::atoi(maker.elements[i].c_str()) : 0;
  if (maker.name == "subDrama") {
    c.subDramaID.push_back(element);
  } else if (maker.name == "mainDrama") {
    c.mainDramaID.push_back(element);
    // appendMainDrama relies on this when it subtracts the dramas from the number of back rooms.
    c.hasBackRoom = true;
  } else if (maker.name == "backRoom") {
    c.hasBackRoom = true;
    if (i < maker.eventRoomFlags.size() && maker.eventRoomFlags[i]) {
      c.isEventBackRoom = true;
    }
  } else if (maker.name == "goldenTouch") {
    c.hasGoldenTouch = true;
  } else if (maker.name == "explorer") {
    c.hasExplorer = true;
  } else if (maker.name == "fishpond") {
    c.hasFishPond = true;
  }
}

void assignEvents(const std::vector<MapEventMaker>& makers, int floor, MapConfig& c)
{
  for (const auto& maker : makers) {
    // Plans of other modes are passed over, as makeElementMakers also does for event back rooms.
    if (maker.mode != 1 || maker.floor != floor) {
      continue;
    }
    for (const auto& text : maker.eventIds) {
      const int id = std::atoi(text.c_str());
      if (id >= FloorConstants::kFirstDialogueEventId && id <= FloorConstants::kLastDialogueEventId) {
        if (maker.isRoomEvent) {
          // The order matters, because BackRoomBuilder hands these ids to the room's dialogue
          // cells one after another.
          c.eventChainDialogueIDs.push_back(id);
          c.eventBackRoomAndCarpet = maker.roomNum;
        } else {
          c.eventDialogueIDs.push_back(id);
        }
      } else {
        // Ids outside the dialogue range count as monsters, for room events as well.
        c.eventMonsterIDs.push_back(id);
      }
    }
  }
}

} // namespace

// Rare monsters are replaced, but drama and event ids are appended and flags are only switched on.
// A config passed in twice would therefore hold those ids twice, so start from a fresh one.
void FloorContentPlanner::assignFloorContent(const std::vector<RareMonsterMaker>& rareMonsterMakers,
                                             const std::vector<MapElementMaker>& elementMakers,
                                             const std::vector<MapEventMaker>& eventMakers, int difficulty, int floor,
                                             MapConfig& floorConfig)
{
  assignRareMonsters(rareMonsterMakers, difficulty, floor, floorConfig);
  for (const auto& maker : elementMakers) {
    for (size_t i = 0; maker.difficulty == difficulty && i < maker.levels.size(); ++i) {
      if (maker.levels[i] == floor) {
        assignElement(maker, i, floorConfig);
      }
    }
  }
  assignEvents(eventMakers, floor, floorConfig);
}
