// Choosing an event: the weighted draw, the rows a floor or the camp may offer, chains that close
// or replace an event, the first camp event and the camp's three events a day.
#include "EventTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "hero/HeroManager.h"

using namespace eventtest;

namespace {

TEST(EventDraw, TheFirstEntryWhoseRunningSumReachesTheDrawWins)
{
  // Both sources start from the same seed, so twin foretells the number drawWeighted takes from
  // source. The draw must use exactly one number per call, or the two fall out of step for the
  // remaining rounds.
  RandomSource source(7);
  RandomSource twin(7);
  for (int i = 0; i < 200; ++i) {
    const long long r = twin.getRandomLong(1, 100);
    // The running sums are 30 and 100: r = 30 still gives entry 0, r = 31 gives entry 1.
    ASSERT_EQ(VornEventManager::drawWeighted({30, 70}, source), r <= 30 ? 0 : 1) << "r = " << r;
  }
  // Draws start at 1, so the sums after -5 and 0 cannot reach one and index 2 is the only result.
  for (int i = 0; i < 20; ++i) {
    (void)twin.getRandomLong(1, 10);
    ASSERT_EQ(VornEventManager::drawWeighted({-5, 0, 10}, source), 2) << "weights below 1 never win";
  }
}

// The draw returns -1 here, which is no index: a caller has to test for it before looking up an
// entry.
TEST(EventDraw, NoPositiveWeightDrawsNothingInsteadOfWalkingPastTheEnd)
{
  RandomSource source(3);
  EXPECT_EQ(VornEventManager::drawWeighted({}, source), -1);
  EXPECT_EQ(VornEventManager::drawWeighted({0, 0}, source), -1);
  EXPECT_EQ(VornEventManager::drawWeighted({0, -4}, source), -1);
}

class EventPicks : public EventTest {
 protected:
  void SetUp() override
  {
    EventTest::SetUp();
    game()->setChooseVornMode(1);
    game()->setChooseDifficulty(1, 1);
    game()->setUnlockDifficulty(1, 1);
    game()->setCurrentFloor(5);
    HeroManager::getInstance()->nowLevel = 3;
  }
  // Fills the creation table and empties the other four, so only the rows a test names can be
  // drawn.
  void useRows(ValueMap rows) { events()->setTables(std::move(rows), {}, {}, {}, {}); }
};

TEST_F(EventPicks, AFloorOffersItsPlainAndChainedEventsInRangeOnly)
{
  ValueMap rows;
  // createRow takes type, first floor, last floor, weight and event object, then optionally a
  // condition and a chain tag. The map key is the id that chains refer to. On floor 5 only row 11
  // is a candidate.
  rows["11"] = Value(createRow(6, 1, 10, 10, 2000102));
  rows["12"] = Value(createRow(6, 50, 60, 10, 2000103));
  rows["13"] = Value(createRow(3, 1, 10, 10, 2990013));  // a camp event
  useRows(rows);
  EXPECT_EQ(events()->pickEventsForFloor(), 2000102);

  struct Case {
    std::vector<int> keys, values;
    int expected;
    const char* why;
  };
  // Keys and values pair up by position, and a value of 0 closes the chain. With 11 leading to 12,
  // row 11 passes the floor check and row 12 supplies the object, so its own range of 50 to 60 is
  // not asked.
  const Case cases[] = {
      {{11}, {0}, 0, "a closed chain offers nothing"},
      {{11}, {12}, 2000103, "the chain's event replaces it, outside its own floors"},
      {{11}, {99}, 0, "a chain value without a row offers nothing"},
      {{40}, {0}, 2000102, "another chain leaves it alone"},
  };
  for (const Case& c : cases) {
    events()->setLists(c.keys, c.values, {}, {});
    EXPECT_EQ(events()->pickEventsForFloor(), c.expected) << c.why;
  }
  host.dungeon = false;
  // With the chains gone, row 11 would give 2000102 again, so the 0 can only come from leaving the
  // dungeon.
  events()->setLists({}, {}, {}, {});
  EXPECT_EQ(events()->pickEventsForFloor(), 0) << "outside the dungeon";
}

// All three rows are open on floor 5, each held back by one filter: condition 77, level 9 or
// difficulty 2. Every step opens exactly one of them, so the returned id shows which filter let it
// through.
TEST_F(EventPicks, ConditionsLevelsAndDifficultyFilterTheRows)
{
  ValueMap rows;
  ValueMap conditioned = createRow(5, 1, 10, 10, 2000201, 77);
  rows["21"] = Value(conditioned);
  ValueMap deep = createRow(5, 1, 10, 10, 2000202);
  deep["needLevel"] = Value(9);
  rows["22"] = Value(deep);
  ValueMap hard = createRow(5, 1, 10, 10, 2000203);
  hard["difficulty"] = Value(2);  // difficulty 2 only
  rows["23"] = Value(hard);
  useRows(rows);
  EXPECT_EQ(events()->pickEventsForFloor(), 0);
  events()->setLists({}, {}, {77}, {});
  EXPECT_EQ(events()->pickEventsForFloor(), 2000201);
  events()->setLists({}, {}, {}, {});
  HeroManager::getInstance()->nowLevel = 9;
  EXPECT_EQ(events()->pickEventsForFloor(), 2000202);
  // Row 22 has to close again before row 23 opens; with both open the result would hang on the
  // draw.
  HeroManager::getInstance()->nowLevel = 1;
  game()->setChooseDifficulty(1, 2);
  EXPECT_EQ(events()->pickEventsForFloor(), 2000203);
}

TEST_F(EventPicks, ZeroWeightsAndBrokenRowsPickNothing)
{
  ValueMap rows;
  rows["31"] = Value(createRow(5, 1, 10, 0, 2000301));
  useRows(rows);
  EXPECT_EQ(events()->pickEventsForFloor(), 0);
  ValueMap broken = createRow(5, 1, 10, 10, 2000302);
  broken.erase("weight");
  rows["32"] = Value(broken);
  // Row 31 now has a weight and would win alone, so a 0 shows that row 32 stops the whole pick
  // instead of being skipped.
  rows["31"] = Value(createRow(5, 1, 10, 10, 2000301));
  useRows(rows);
  EXPECT_EQ(events()->pickEventsForFloor(), 0) << "a row without its weight ends the pick";
}

// Hand-made creation rows read by the manager's own loader, each otherwise open on floor 5: a floor,
// a hero level, a difficulty set or an event object out of range leaves the row out; a weight out
// of range takes 0. Only row 27, as written, can win.
TEST_F(EventPicks, CreationRowsOutOfRangeAreLeftOutOrNeverWin)
{
  // The tables and the log capture must both stand before reloadTables, so that the loader reads
  // the hand-made rows and its refusals are caught.
  test_support::HostileTables hostile("hostile_events");
  test_support::LogCapture log;
  reloadTables();
  EXPECT_EQ(events()->pickEventsForFloor(), 2000127);
  for (const char* refused : {"row 21, element 2, key floor: 2147483647 is outside 1..1000",
                              "row 22, element 1, key floor: -5 is outside 1..1000",
                              "row 23, key needLevel: -1 is outside 0..1000", "row 24, key difficulty: 99999 is outside 0..1023",
                              "row 25, key weight: 2147483647 is outside 0..100000",
                              "row 26, key event_list: \"two\" is not a whole number"}) {
    EXPECT_TRUE(log.contains(std::string("table vornEventCreate.plist, ") + refused)) << refused;
  }
  EXPECT_FALSE(log.contains("row 27"));
}

TEST_F(EventPicks, TheFirstCampEventComesOnceThenTheCampDraws)
{
  host.dungeon = false;
  ValueMap rows;
  rows["41"] = Value(createRow(3, 1, 100, 10, 2990041));
  useRows(rows);
  // The first camp pick ignores the rows and gives the fixed event; the second one draws row 41.
  // Both raise the day's count.
  events()->pickEventsForInfiniteMode();
  EXPECT_EQ(DataController::getTownsEventObjectID(), VornEventManager::kFirstCampEvent);
  EXPECT_EQ(DataController::getTownsEventNum(), 1);
  events()->pickEventsForInfiniteMode();
  EXPECT_EQ(DataController::getTownsEventObjectID(), 2990041);
  EXPECT_EQ(DataController::getTownsEventNum(), 2);
  host.dungeon = true;
  // No row offers 5, so an unwanted pick would overwrite it and show.
  DataController::setTownsEventObjectID(5);
  events()->pickEventsForInfiniteMode();
  EXPECT_EQ(DataController::getTownsEventObjectID(), 5) << "the camp does not pick while the hero is in the dungeon";
  EXPECT_EQ(DataController::getTownsEventNum(), 2);
}

TEST_F(EventPicks, TheCampPicksOnTheDeepestFloorKeptWithinOneToAHundred)
{
  host.dungeon = false;
  // Otherwise the first pick would be kFirstCampEvent and never reach the rows.
  DataController::setIsFirstTownsEvent(false);
  ValueMap rows;
  rows["51"] = Value(createRow(3, 1, 1, 10, 2990051));
  rows["52"] = Value(createRow(4, 100, 100, 10, 2990052));
  rows["53"] = Value(createRow(3, 57, 57, 0, 2990053));
  useRows(rows);
  // Rows 51 and 52 cover one floor each, so the object tells which floor was used. Both 0 and 101
  // count as floor 1: a value above the range is not cut down to 100.
  const std::pair<int, int> cases[] = {{0, 2990051}, {101, 2990051}, {100, 2990052}};
  for (const auto& [deepest, expected] : cases) {
    game()->setMaxFloor(1, deepest, 1);
    // Two cases in a row expect 2990051; without the reset a pick that did nothing would pass the
    // second.
    DataController::setTownsEventObjectID(0);
    events()->pickEventsForInfiniteMode();
    EXPECT_EQ(DataController::getTownsEventObjectID(), expected) << "deepest floor " << deepest;
  }
  game()->setMaxFloor(1, 57, 1);
  DataController::setTownsEventObjectID(0);
  // A pick that finds nothing still uses up one of the day's events.
  const int before = DataController::getTownsEventNum();
  events()->pickEventsForInfiniteMode();
  EXPECT_EQ(DataController::getTownsEventObjectID(), 0) << "only a zero weight on floor 57";
  EXPECT_EQ(DataController::getTownsEventNum(), before + 1) << "the day's count rises all the same";
}

TEST_F(EventPicks, TheCampShowsThreeEventsAUtcDay)
{
  const long long dayStart = 1766102400;  // 2025-12-19 00:00 UTC
  DataController::setTownsEventTime(dayStart + 600);
  DataController::setTownsEventNum(3);
  // Still the same UTC day, 79400 seconds after the stored time, so the full count of 3 blocks a
  // refresh.
  DataController::setNetWorkTime(dayStart + 80000);
  EXPECT_FALSE(events()->canRefreshTownsEvent());
  EXPECT_EQ(DataController::getTownsEventNum(), 3);
  // This is only 85805 seconds after the stored time, less than 24 hours: the change of day
  // counts, not the time elapsed.
  DataController::setNetWorkTime(dayStart + 86400 + 5);
  // The call is more than a question: on a new day it also sets the count to 0 and stores the
  // current network time.
  EXPECT_TRUE(events()->canRefreshTownsEvent());
  EXPECT_EQ(DataController::getTownsEventNum(), 0);
  EXPECT_EQ(DataController::getTownsEventTime(), dayStart + 86400 + 5);
}

}  // namespace
