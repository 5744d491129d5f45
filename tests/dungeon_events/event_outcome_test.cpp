// An event option's outcome: the weighted result, and how the dialog is told to react to it.
#include "EventTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"
#include "cocos2d/testing/LogGuard.h"

#include <algorithm>

using namespace eventtest;

namespace {

// Row and column alike, so the fixture's tile and the calls made on it meet at the same cell.
constexpr int kCell = 4;

// Each test starts with one tile holding object 2000001. Tests install their tables with
// useOption(), trigger the option with choose(), then read gold, calls and tile state from the
// host.
class EventOutcome : public EventTest {
 protected:
  void SetUp() override
  {
    EventTest::SetUp();
    tile = host.addTile(kCell, kCell, 2000001);
  }
  // One option (id 1) leading to the result rows given; each result pays its own gold.
  void useOption(ValueMap option, ValueMap results) { events()->setTables({}, {}, {{"1", Value(option)}}, std::move(results), {}); }
  // The 1 must match the key "1" that useOption() installs.
  void choose() { events()->applyEventResult(Vec2(kCell, kCell), 1); }

  TileData* tile = nullptr;
};

TEST_F(EventOutcome, AnOptionDrawsItsResultWithTheSeededSource)
{
  ValueMap results;
  results["3000001"] = Value(resultRow(0, 1, {36}, {10}));
  results["3000002"] = Value(resultRow(0, 1, {36}, {1000}));
  useOption(optionRow({30, 70}, {3000001, 3000002}), results);
  for (int i = 0; i < 60; ++i) {
    // The twin predicts the manager's draw, so it must draw exactly once per choose() and over the
    // same range, 1 to the weight total. One draw more or less would shift every later prediction.
    const long long r = twin.getRandomLong(1, 100);
    const int before = host.gold;
    choose();
    // Weights 30 and 70 split the range at 30: r = 30 still pays 10, r = 31 pays 1000. Gold adds
    // up over the loop, hence the difference.
    ASSERT_EQ(host.gold - before, r <= 30 ? 10 : 1000) << "r = " << r;
  }
}

// The total is every weight's, so a draw that lands on a weight with no result gives nothing: with
// 30, 70 and one result, r from 31 to 100 walks past the last result.
TEST_F(EventOutcome, ADrawPastTheLastResultEndsTheOption)
{
  // Misses are expected to log this text, so the allowance has to outlive the loop.
  const cocos2d::testing::LogAllowance pastTheEnd("its result is not found");
  useOption(optionRow({30, 70}, {3000001}), {{"3000001", Value(resultRow(0, 3, {36}, {10}))}});
  bool sawEach[2] = {false, false};
  for (int i = 0; i < 60; ++i) {
    const long long r = twin.getRandomLong(1, 100);
    const int before = host.gold;
    choose();
    const bool drawn = r <= 30;
    sawEach[drawn ? 0 : 1] = true;
    ASSERT_EQ(host.gold - before, drawn ? 10 : 0) << "r = " << r;
    // A hit leaves the row's 3 behind, so a later miss must set the button type back to -1.
    ASSERT_EQ(events()->getButtonType(), drawn ? 3 : -1) << "r = " << r;
  }
  // Without this, 60 draws falling on one side would pass with the other outcome untested.
  EXPECT_TRUE(sawEach[0] && sawEach[1]);
}

TEST_F(EventOutcome, TheResultsReactionTellsTheDialogWhatToDo)
{
  const std::string waitFor1[] = {"REFRESH_EVENT_LAYER_DESCRIPTION 900200", "EVENT_LAYER_SET_RESULTID 3000005", "EVENT_LAYER_CLICK_CONTROL 1"};
  struct Case {
    int refresh;
    std::vector<std::string> sent;
    // The result is paid within choose() itself.
    bool runsNow;
    // The result id is parked on the tile and an event id replacement is recorded. Rows 2, 6, 7
    // and 8 neither pay nor park.
    bool waits;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> waiting(std::begin(waitFor1), std::end(waitFor1));
  std::vector<std::string> waiting2 = waiting;
  waiting2.back() = "EVENT_LAYER_CLICK_CONTROL 2";
  const Case cases[] = {
      {0, {"EXIT_EVENT_LAYER"}, true, false, {}},
      {1, waiting, false, true, {}},
      {2, waiting2, false, false, {}},
      {3, waiting, false, true, {"shake 5"}},
      {4, {"EXIT_EVENT_LAYER"}, true, false, {"npcTrigger 4"}},
      {5, waiting, false, true, {"npcTrigger 4"}},
      {6, {"EVENT_LAYER_SET_VISIBLE false"}, false, false, {"miniGame 6"}},
      {7, {"EVENT_LAYER_SET_VISIBLE false"}, false, false, {"miniGame 7"}},
      {8, {"EVENT_LAYER_SET_VISIBLE false"}, false, false, {"miniGame 8"}},
      {9, {}, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refresh);
    useOption(optionRow({1}, {3000005}), {{"3000005", Value(resultRow(c.refresh, 2, {36}, {5}))}});
    // All cases share one host and tile. The 3000005 parked by case 1, for example, would fail
    // case 2, which expects 0.
    host.gold = 0;
    host.calls.clear();
    host.replacedEventIds.clear();
    tile->pendingEventResult = 0;
    DialogEvents dialog;
    choose();
    EXPECT_EQ(dialog.seen, c.sent);
    EXPECT_EQ(host.gold, c.runsNow ? 5 : 0);
    EXPECT_EQ(tile->pendingEventResult, c.waits ? 3000005 : 0);
    EXPECT_EQ(host.replacedEventIds.size(), c.waits ? 1u : 0u);
    // Order matters: refresh 4 must give "npcTrigger 4" first and "gain6 5" after it.
    std::vector<std::string> calls = c.calls;
    if (c.runsNow) calls.push_back("gain6 5");  // the gold shown on the hero
    EXPECT_EQ(host.calls, calls);
    EXPECT_EQ(events()->getButtonType(), 2);
  }
}

TEST_F(EventOutcome, ResultsUpToThreeMillionRunAtOnce)
{
  ValueMap results;
  // Refresh 1 waits for id 3000005 in the table above, yet at 3000000, the last id of this range,
  // it pays at once and sends nothing.
  results["3000000"] = Value(resultRow(1, 1, {36}, {5}));
  useOption(optionRow({1}, {3000000}), results);
  DialogEvents dialog;
  choose();
  EXPECT_TRUE(dialog.seen.empty());
  EXPECT_EQ(host.gold, 5);
}

TEST_F(EventOutcome, AResultWithoutARowSwitchesTheCellToThatEvent)
{
  // With no result rows, the drawn id itself becomes the tile's object: 2000001 turns into
  // 2500000.
  useOption(optionRow({1}, {2500000}), {});
  DialogEvents dialog;
  choose();
  EXPECT_EQ(tile->objectID, 2500000);
  EXPECT_EQ(dialog.seen, std::vector<std::string>{"REFRESH_EVENT_LAYER"});
  EXPECT_EQ(host.replacedEventIds, (std::vector<std::pair<int, int>>{{2000001, 2500000}}));
}

TEST_F(EventOutcome, TheCampKeepsAWaitingResultOutsideItsThreeRanges)
{
  host.dungeon = false;
  // Each pair is a result id and the value expected in storage; 3899999 and 3900000 sit on either
  // side of an edge.
  const std::pair<int, int> cases[] = {{3800000, 0}, {3899999, 0}, {3900000, 3900000}, {4850000, 0}, {4900000, 4900000}};
  for (const auto& [result, stored] : cases) {
    // The stored id is static and outlives an iteration: 3900000 left over would fail the 4850000
    // case.
    DataController::setTownsEventObjectID(0);
    useOption(optionRow({1}, {result}), {{std::to_string(result), Value(resultRow(1, 1, {36}, {5}))}});
    choose();
    EXPECT_EQ(DataController::getTownsEventObjectID(), stored) << result;
  }
}

// Hand-made option and buff-index rows read by the manager's own loader: a weight out of range takes
// 0, so the other entry is always drawn, and the refusal names the table, the row and the key.
TEST_F(EventOutcome, WeightsOutOfRangeAreRefusedByNameAndNeverDrawn)
{
  test_support::HostileTables hostile("hostile_events");
  test_support::LogCapture log;
  // The hostile tables and the capture must both exist before this, since the refusals are logged
  // while loading.
  reloadTables();
  const std::pair<int, int> options[] = {{2100901, 2500002}, {2100902, 2500004}};
  for (const auto& [option, result] : options) {
    for (int i = 0; i < 5; ++i) {
      // A successful call overwrites the object, so without the reset later rounds could pass on
      // the first round's value.
      tile->objectID = 2000001;
      events()->applyEventResult(Vec2(kCell, kCell), option);
      ASSERT_EQ(tile->objectID, result) << "option " << option;
    }
  }
  // Calling the result directly leaves only the buff draw to test.
  for (int i = 0; i < 5; ++i) events()->analysisPlotResult(Vec2(kCell, kCell), 3000950);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "buff 5000201"), 5);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "buff 5000101"), 0);
  for (const char* refused : {"vornPlotTrend.plist, row 2100901, key probability_list, element 1: 2147483647 is outside 0..100000",
                              "vornPlotTrend.plist, row 2100902, key probability_list, element 1: \"lots\" is not a whole number",
                              "vornEventBuffIndex.plist, row 9, key weight, element 1: 2147483647 is outside 0..100000"}) {
    EXPECT_TRUE(log.contains(std::string("table ") + refused)) << refused;
  }
}

TEST_F(EventOutcome, BrokenOptionsEndWithoutEffect)
{
  ValueMap results;
  results["3000001"] = Value(resultRow(0, 3, {36}, {10}));
  // One weight for two results, so the lists don't match in length.
  ValueMap shortWeights = optionRow({5}, {3000001, 3000001});
  // The weights add up to 0, leaving no range to draw from.
  ValueMap noWeights = optionRow({0, 0}, {3000001, 3000001});
  ValueMap lacking = resultRow(0, 3, {36}, {10});
  // Only the description is removed, so the missing gold can have no other cause.
  lacking.erase("description");
  for (const ValueMap& option : {shortWeights, noWeights}) {
    useOption(option, results);
    DialogEvents dialog;
    choose();
    EXPECT_TRUE(dialog.seen.empty());
    EXPECT_EQ(host.gold, 0);
    EXPECT_EQ(events()->getButtonType(), -1);
  }
  useOption(optionRow({1}, {3000001}), {{"3000001", Value(lacking)}});
  choose();
  EXPECT_EQ(host.gold, 0) << "a result row without its description";
  // Only option 1 is installed, so 99 finds no row.
  events()->applyEventResult(Vec2(kCell, kCell), 99);
  EXPECT_EQ(host.gold, 0) << "an option without a row";
}

}  // namespace
