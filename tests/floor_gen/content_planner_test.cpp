/*
 * Feeds hand-built tables to FloorContentPlanner and checks the makers it plans for rare monsters,
 * elements and events. Small builders turn plain numbers and texts into the cocos2d values the
 * planner reads. Many tests run a range of seeds, with a new RandomSource and planner for each,
 * and check what must hold whatever is drawn. Two event tests repeat the planner's draws on a
 * second source of the same seed and predict the exact plan, so they depend on the order and
 * ranges of those draws.
 */
#include "data/RandomSource.h"
#include "dungeon/generation/FloorContentPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using cocos2d::Value;
using cocos2d::ValueMap;
using cocos2d::ValueVector;

namespace {

Value ints(std::initializer_list<int> values)
{
  ValueVector list;
  for (int v : values) {
    list.emplace_back(v);
  }
  return Value(list);
}

Value texts(std::initializer_list<const char*> values)
{
  ValueVector list;
  for (const char* v : values) {
    list.emplace_back(v);
  }
  return Value(list);
}

ValueMap row(std::initializer_list<std::pair<const std::string, Value>> entries) { return ValueMap(entries); }

// A floor maps to the first and last floor of its group, and {0, 0} stands for no group. In mode
// 1, floor 7 falls in 1 to 10 and 1003 in 1001 to 1005, while 9999 and 100000 are groups of one
// floor.
TEST(LevelGroups, GroupOfAFloorByMode)
{
  const struct {
    int mode;
    int floor;
    std::pair<int, int> group;
  } cases[] = {{1, 7, {1, 10}},       {1, 10, {1, 10}},      {1, 11, {11, 20}},     {1, 20, {11, 20}},
               {1, 1003, {1001, 1005}}, {1, 2010, {2001, 2010}}, {1, 2011, {0, 0}},   {3, 4, {1, 10}},
               {3, 6, {0, 0}},        {1, 9999, {9999, 9999}}, {1, 10002, {10000, 10004}}, {5, 2, {0, 0}},
               {1, 100000, {100000, 100000}}, {1, 0, {0, 0}}};
  for (const auto& c : cases) {
    EXPECT_EQ(FloorContentPlanner::getLevelGroup(c.mode, c.floor), c.group) << c.mode << "/" << c.floor;
  }
  EXPECT_EQ(FloorContentPlanner::getLevelGroup(4, 3, 4), std::make_pair(1, 10));
  EXPECT_EQ(FloorContentPlanner::getLevelGroup(4, 1005, 4), std::make_pair(0, 0));
}

TEST(RareMonsterPlan, RangesAndTheMode5Spread)
{
  ValueMap table;
  // The key is the rarity, so the maker read below must carry rarity 2. Ranges are texts: "2-4"
  // asks for two to four floors and "1-3" for one to three monsters on each.
  table["2"] = Value(ValueVector{Value(row({{"startLevel", Value(1)}, {"endLevel", Value(10)},
                                           {"makeLevelCount", Value("2-4")}, {"countPerLevel", Value("1-3")}}))});
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    RandomSource random(seed);
    FloorContentPlanner planner(random);
    planner.makeRareMonsterMakers(table, 1, 1);
    ASSERT_EQ(planner.getRareMonsterMakers().size(), 1u);
    const auto& maker = planner.getRareMonsterMakers()[0];
    EXPECT_EQ(maker.rarity, 2);
    EXPECT_GE(maker.levels.size(), 2u);
    EXPECT_LE(maker.levels.size(), 4u);
    // A set drops repeats, so equal sizes mean that no floor was drawn twice.
    EXPECT_EQ(std::set<int>(maker.levels.begin(), maker.levels.end()).size(), maker.levels.size());
    for (size_t i = 0; i < maker.levels.size(); ++i) {
      EXPECT_GE(maker.levels[i], 1);
      EXPECT_LE(maker.levels[i], 9);  // the last floor of the range is never drawn
      EXPECT_GE(maker.counts[i], 1);
      EXPECT_LE(maker.counts[i], 3);
    }
  }

  // Mode 5 covers the whole range 3 to 5, the last floor included, and gives each floor twice with
  // a count of 2, although makeLevelCount is 1.
  ValueMap spread;
  spread["1"] = Value(ValueVector{Value(row({{"startLevel", Value(3)}, {"endLevel", Value(5)},
                                            {"makeLevelCount", Value("1")}, {"countPerLevel", Value("2")}}))});
  RandomSource random(1);
  FloorContentPlanner planner(random);
  planner.makeRareMonsterMakers(spread, 5, 1);
  EXPECT_EQ(planner.getRareMonsterMakers()[0].levels, (std::vector<int>{3, 3, 4, 4, 5, 5}));
  EXPECT_EQ(planner.getRareMonsterMakers()[0].counts, (std::vector<int>{2, 2, 2, 2, 2, 2}));

  ValueMap broken;
  // endLevel and both ranges are missing. The planner still holds the six entries of the spread,
  // so an empty list also shows that a failed plan does not leave the previous one standing.
  broken["1"] = Value(ValueVector{Value(row({{"startLevel", Value(1)}}))});
  planner.makeRareMonsterMakers(broken, 1, 1);
  EXPECT_TRUE(planner.getRareMonsterMakers().empty());
}

ValueMap elementTable(ValueMap elements)
{
  ValueMap table;
  table["1"] = Value(std::move(elements));
  return table;
}

// The number of entries in a row cuts its floor range into equal segments. Five drama entries over
// 1 to 100 give segments of 20 floors, and two golden touch counts give halves of 50.
TEST(ElementPlan, SegmentsOfOrdinaryElementsAndDramas)
{
  ValueMap elements;
  // Each drama uses up one back room of its segment's count. The first four segments have a count
  // of 1 and one drama id, so nothing is left; the fifth has 3 for the ids 15 and 16 and leaves
  // one extra room.
  elements["backRoom"] = Value(ValueVector{Value(row({{"elementCounts", ints({1, 1, 1, 1, 3})}}))});
  elements["mainDrama"] = Value(ValueVector{Value(row(
      {{"startLevel", Value(1)}, {"endLevel", Value(100)}, {"elements", texts({"11", "12", "13", "14", "15,16"})}}))});
  elements["goldenTouch"] = Value(ValueVector{
      Value(row({{"startLevel", Value(1)}, {"endLevel", Value(100)}, {"elementCounts", ints({1, 1})}}))});
  const ValueMap table = elementTable(elements);
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    RandomSource random(seed);
    FloorContentPlanner planner(random);
    planner.makeElementMakers(table, 1);
    // These pointers lead into the planner's list, so they are good only until the next
    // makeElementMakers call or the end of this pass.
    std::vector<const MapElementMaker*> golden;
    std::vector<const MapElementMaker*> extraRooms;
    std::set<int> dramaFloors;
    for (const auto& maker : planner.getElementMakers()) {
      if (maker.name == "goldenTouch") {
        golden.push_back(&maker);
      } else if (maker.name == "backRoom" && !maker.levels.empty()) {
        extraRooms.push_back(&maker);
      } else if (maker.name == "mainDrama") {
        EXPECT_EQ(maker.elements.size(), maker.levels.size());
        dramaFloors.insert(maker.levels.begin(), maker.levels.end());
      }
    }
    ASSERT_EQ(golden.size(), 2u);
    EXPECT_LE(golden[0]->levels[0], 50);
    EXPECT_GE(golden[1]->levels[0], 51);
    // The last floor of a segment stays free of dramas.
    for (int segmentEnd : {20, 40, 60, 80, 100}) {
      EXPECT_FALSE(dramaFloors.count(segmentEnd)) << segmentEnd;
    }
    ASSERT_EQ(extraRooms.size(), 1u);  // the two-id entry with a back-room count of 3
    ASSERT_EQ(extraRooms[0]->levels.size(), 1u);
    const int room = extraRooms[0]->levels[0];
    EXPECT_GE(room, 81);
    EXPECT_LE(room, 100);
    EXPECT_FALSE(dramaFloors.count(room));
  }
}

TEST(ElementPlan, RoomEventsAddEventBackRoomsAndBadTablesPlanNothing)
{
  ValueMap elements;
  elements["backRoom"] = Value(ValueVector{});
  RandomSource random(1);
  FloorContentPlanner planner(random);
  MapEventMaker roomEvent;
  roomEvent.isRoomEvent = true;
  roomEvent.mode = 1;
  roomEvent.floor = 37;
  // The copy differs in mode as well as floor, so if the mode were ignored, floor 38 would turn up
  // beside 37.
  MapEventMaker otherMode = roomEvent;
  otherMode.mode = 2;
  otherMode.floor = 38;
  planner.setEventMakers({roomEvent, otherMode});
  planner.makeElementMakers(elementTable(elements), 1);
  ASSERT_EQ(planner.getElementMakers().size(), 1u);
  EXPECT_EQ(planner.getElementMakers()[0].levels, std::vector<int>{37});
  EXPECT_EQ(planner.getElementMakers()[0].eventRoomFlags, std::vector<bool>{true});

  elements["mainDrama"] = Value(ValueVector{Value(row(
      {{"startLevel", Value(1)}, {"endLevel", Value(20)}, {"elements", texts({"11"})}}))});  // no back-room row
  // A drama row needs a back-room row to count against. Without one the whole plan is dropped,
  // even the event's room on floor 37 that the call before still gave.
  planner.makeElementMakers(elementTable(elements), 1);
  EXPECT_TRUE(planner.getElementMakers().empty());
  planner.makeElementMakers(elementTable(elements), 2);  // no such difficulty
  EXPECT_TRUE(planner.getElementMakers().empty());
}

// Builds one event row. difficulty is a set of bits, where bit d - 1 stands for difficulty d: 5
// has bits 0 and 2, so the row serves difficulties 1 and 3 but not 2. The defaults give a row
// without a condition, open from hero level 1; a room other than 0 makes it a room event.
ValueMap eventRow(int first, int last, int weight, std::initializer_list<const char*> list, int room = 0,
                  int type = 1, int difficulty = 1, int need = 1, int condition = 0)
{
  return row({{"floor", ints({first, last})}, {"needLevel", Value(need)}, {"difficulty", Value(difficulty)},
              {"event_type", Value(type)}, {"condition", Value(condition)}, {"weight", Value(weight)},
              {"event_list", texts(list)}, {"room_num", Value(room)}});
}

// Collects, sorted and without repeats, the ids planned for at least one of the seeds. A single
// plan shows only a random part of the eligible rows, so the union over many seeds is compared
// instead.
std::vector<std::string> plannedIds(const ValueMap& table, EventPlanInputs inputs, uint64_t seeds = 30)
{
  std::set<std::string> ids;
  for (uint64_t seed = 1; seed <= seeds; ++seed) {
    RandomSource random(seed);
    FloorContentPlanner planner(random);
    planner.makeEventMakers(table, inputs);
    for (const auto& maker : planner.getEventMakers()) {
      ids.insert(maker.eventIds.begin(), maker.eventIds.end());
    }
  }
  return {ids.begin(), ids.end()};
}

TEST(EventPlan, Eligibility)
{
  EventPlanInputs inputs;
  inputs.difficulty = 2;
  inputs.firstFloor = 1;
  inputs.heroLevel = 5;
  // Keys and values pair up by position: 2000007 leads to 0 and 2000008 to 2000099, which is not
  // in the table at first. Neither of the two rows is planned then.
  inputs.chainMapKeys = {2000007, 2000008};
  inputs.chainMapValues = {0, 2000099};
  inputs.fulfilledConditions = {9};
  ValueMap table;
  table["2000001"] = Value(eventRow(1, 100, 10, {"a-bits5"}, 0, 1, 5));    // bits 0 and 2: not difficulty 2
  table["2000002"] = Value(eventRow(1, 100, 10, {"b-bits6"}, 0, 1, 6));    // bits 1 and 2
  table["2000003"] = Value(eventRow(1, 100, 0, {"c-weight0"}, 0, 1, 2));   // never drawn
  table["2000004"] = Value(eventRow(1, 100, 10, {"d-level"}, 0, 1, 2, 6)); // hero level too low
  table["2000005"] = Value(eventRow(1, 100, 10, {"e-cond"}, 0, 1, 2, 1, 9));
  table["2000006"] = Value(eventRow(1, 100, 10, {"f-cond"}, 0, 1, 2, 1, 8));
  table["2000007"] = Value(eventRow(1, 100, 10, {"g-chained-to-0"}, 0, 8, 2));
  table["2000008"] = Value(eventRow(1, 100, 10, {"h-chained-missing"}, 0, 8, 2));
  table["2000009"] = Value(eventRow(1, 100, 10, {"i-type3"}, 0, 3, 2));
  table["2000010"] = Value(eventRow(200, 300, 10, {"j-floors"}, 0, 1, 2));
  EXPECT_EQ(plannedIds(table, inputs), (std::vector<std::string>{"b-bits6", "e-cond"}));

  // Once the target exists, row 2000008 brings the target's events into the plan in place of its
  // own. The target's own range, floor 500 alone, does not hold it back.
  table["2000099"] = Value(eventRow(500, 500, 10, {"k-chain-target"}, 0, 1, 2));
  const auto withChain = plannedIds(table, inputs);
  EXPECT_NE(std::find(withChain.begin(), withChain.end(), "k-chain-target"), withChain.end());
  EXPECT_EQ(std::find(withChain.begin(), withChain.end(), "h-chained-missing"), withChain.end());

  inputs.language = 5;
  EXPECT_TRUE(plannedIds(table, inputs).empty());
  // Back to 0, so that the next check turns on the first floor alone. Floor 101 lies past the rows
  // of 1 to 100 and before the row of 200 to 300.
  inputs.language = 0;
  inputs.firstFloor = 101;
  EXPECT_TRUE(plannedIds(table, inputs).empty());
}

TEST(EventPlan, OneRoomPerFloorAndEventsAreUsedOnce)
{
  ValueMap table;
  table["2000001"] = Value(eventRow(12, 12, 10, {"2000001"}, 3));
  table["2000002"] = Value(eventRow(12, 12, 10, {"2000002"}, 5));
  table["2000003"] = Value(eventRow(12, 20, 10, {"2000003"}));
  EventPlanInputs inputs;
  inputs.firstFloor = 12;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    RandomSource random(seed);
    FloorContentPlanner planner(random);
    planner.makeEventMakers(table, inputs);
    int rooms = 0;
    // A multiset keeps repeats, so an id planned twice for one floor makes it larger than the set
    // built from it below.
    std::map<int, std::multiset<std::string>> idsByFloor;
    for (const auto& maker : planner.getEventMakers()) {
      // Planning starts at firstFloor, not at 11 where the group 11 to 20 begins, and ends with
      // the group.
      EXPECT_GE(maker.floor, 12);
      EXPECT_LE(maker.floor, 20);
      if (maker.isRoomEvent) {
        ++rooms;
        EXPECT_EQ(maker.floor, 12);
        EXPECT_EQ(maker.eventIds.size(), 1u);
        EXPECT_EQ(maker.roomNum, maker.eventIds[0] == "2000001" ? 3 : 5);
      }
      idsByFloor[maker.floor].insert(maker.eventIds.begin(), maker.eventIds.end());
    }
    EXPECT_LE(rooms, 1);
    for (const auto& [floor, ids] : idsByFloor) {
      EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "floor " << floor;
    }
  }
}

// Two room rows of floor 12 alone, of weight 10 each: the first row drawn fills the room maker and
// a second room row drawn after it adds nothing. The pool is walked in id order, so the first
// draw r (1 to 20) takes room 3 for r up to 10 and room 5 above.
TEST(EventPlan, TheFirstDrawnRoomRowFillsTheRoomMaker)
{
  ValueMap table;
  table["2000001"] = Value(eventRow(12, 12, 10, {"2000001"}, 3));
  table["2000002"] = Value(eventRow(12, 12, 10, {"2000002", "2000012"}, 5));
  EventPlanInputs inputs;
  inputs.firstFloor = 12;
  int bothDrawn = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    // The floor's draws in their order: the first pool's count (0-2), the second pool's (0-0),
    // then the first row's r.
    RandomSource replay(seed);
    // These calls must match the planner's in order and range, or r comes from another place in
    // the stream. Nothing after r needs replaying, since the first row drawn decides the result.
    const int count = replay.getRandomNum(0, 2);
    (void)replay.getRandomNum(0, 0);
    const int r = replay.getRandomNum(1, 20);
    RandomSource random(seed);
    FloorContentPlanner planner(random);
    planner.makeEventMakers(table, inputs);
    const auto& makers = planner.getEventMakers();
    if (count == 0) {
      EXPECT_TRUE(makers.empty()) << seed;
      continue;
    }
    // With a count of 2 the other room row is drawn as well, yet the single maker keeps the first
    // row's room and ids.
    bothDrawn += count == 2 ? 1 : 0;
    ASSERT_EQ(makers.size(), 1u) << seed;
    EXPECT_TRUE(makers[0].isRoomEvent);
    EXPECT_EQ(makers[0].floor, 12);
    EXPECT_EQ(makers[0].roomNum, r <= 10 ? 3 : 5) << seed;
    const std::vector<std::string> first = r <= 10 ? std::vector<std::string>{"2000001"} : std::vector<std::string>{"2000002", "2000012"};
    EXPECT_EQ(makers[0].eventIds, first) << seed;
  }
  EXPECT_GT(bothDrawn, 0) << "some seed draws both rows";
}

// One row of weight 10 on floor 1 only. A first-pool count of 2 finds fewer rows than that: the
// used events are forgotten once and the floor is drawn again with a fresh count, without a
// second reset; a count of 0 on that pass leaves the floor without its event. The later floors
// have no eligible row and, the reset spent, get nothing.
TEST(EventPlan, AShortPoolIsRedrawnOnceWithAFreshCount)
{
  ValueMap table;
  table["2000001"] = Value(eventRow(1, 1, 10, {"2000001"}));
  EventPlanInputs inputs;
  inputs.firstFloor = 1;
  int redrawnEmpty = 0;
  int redrawnFilled = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    // Follows the planner's counts. A count of 1 is met at once and gives the event; 2 and then 0
    // ends without one; 2 and then 2 is short again but still gives the one event there is.
    RandomSource expected(seed);
    int count = expected.getRandomNum(0, 2);
    const bool redrawn = count == 2;
    // The fresh count is the very next draw. A draw added to the planner between the two counts
    // would shift the stream and break the prediction.
    if (redrawn) count = expected.getRandomNum(0, 2);
    redrawnEmpty += redrawn && count == 0;
    redrawnFilled += redrawn && count > 0;

    RandomSource random(seed);
    FloorContentPlanner planner(random);
    planner.makeEventMakers(table, inputs);
    const auto& makers = planner.getEventMakers();
    ASSERT_EQ(makers.size(), count > 0 ? 1u : 0u) << "seed " << seed;
    if (count > 0) {
      EXPECT_EQ(makers[0].floor, 1);
      EXPECT_EQ(makers[0].eventIds, std::vector<std::string>{"2000001"});
    }
  }
  EXPECT_GT(redrawnEmpty, 0) << "no seed redraws the floor to a count of 0";
  EXPECT_GT(redrawnFilled, 0);
}

TEST(EventPlan, MalformedRowPlansNothing)
{
  ValueMap table;
  table["2000001"] = Value(eventRow(1, 100, 10, {"2000001"}));
  // The row is complete but for its weight, and it spoils the plan as a whole: the complete row
  // 2000001 is not planned either.
  ValueMap broken = eventRow(1, 100, 10, {"2000002"});
  broken.erase("weight");
  table["2000002"] = Value(broken);
  EXPECT_TRUE(plannedIds(table, EventPlanInputs{}).empty());
}

} // namespace
