/*
 * Sends requests such as "2,4", a list id and its number of rolls, to the shared DropListManager
 * and compares the joined "id,count" drops with what the fixture tables allow. Fixed lists are
 * compared as whole strings, random ones by range, share and set over many runs. The manager takes
 * mode, difficulty, floor and location from the game object, so cases set those before they ask.
 * Cases about refused table values rebuild the controller while the log is captured.
 */
#include "PoolsTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "state/DropListManager.h"

#include <map>
#include <set>
#include <string>
#include <vector>

using poolstest::PoolsTest;

namespace {

struct Drop {
  std::string id;
  int count;
};

// Turns "11,1;31,2" into {"11", 1} and {"31", 2}. An element without a comma makes at(1) throw,
// and a count that does not start with a number makes stoi throw, so a malformed result fails the
// case.
std::vector<Drop> parse(const std::string& result)
{
  std::vector<Drop> drops;
  for (const auto& element : GameController::split(result, ";")) {
    const auto pieces = GameController::split(element, ",");
    drops.push_back({pieces.at(0), std::stoi(pieces.at(1))});
  }
  return drops;
}

}  // namespace

class DropListTest : public PoolsTest {
 protected:
  static DropListManager* drops() { return DropListManager::getInstance(); }
};

TEST_F(DropListTest, FixedResults)
{
  // Results follow request order, and an element that yields nothing leaves no separator behind:
  // "99,4;3,1" gives just "31,2". An element with one piece or three is dropped whole. List 3
  // repeats its drop on three rolls even with keep false, so that flag does not empty every list.
  const struct {
    const char* dropRequest;
    bool keep;
    const char* expected;
  } cases[] = {
      {"", false, ""},
      {"1", false, ""},
      {"1,2,3", false, ""},
      {"99,1;;", false, ""},
      {"1,2", true, "11,1;11,1"},
      {"3,3", false, "31,2;31,2;31,2"},
      {"1,1;3,1", false, "11,1;31,2"},
      {"99,4;3,1", false, "31,2"},
      {"7,1", false, "71,5"},
      {"5,3", false, ""},
      {"6,2", false, ""},
      {"8,3", true, "82,1;82,1;82,1"},
      {"1,0", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drops()->parsingNewDorpData(c.dropRequest, c.keep), c.expected) << c.dropRequest;
  }
}

TEST_F(DropListTest, DrawingWithoutKeepingEmptiesThePool)
{
  // Every run must start from a full pool. If the removal of drawn candidates outlasted a call,
  // the second run would no longer find three drops.
  for (int run = 0; run < 100; ++run) {
    const auto drawn = parse(drops()->parsingNewDorpData("2,4", false));
    ASSERT_EQ(drawn.size(), 3u) << "the fourth roll finds an empty pool";
    std::set<std::string> ids;
    for (const auto& drop : drawn) {
      ids.insert(drop.id);
      // The lower bound is 1, 2 or 3 by id and the upper is twice that, so "22" may drop 2 to 4.
      const int low = drop.id == "21" ? 1 : drop.id == "22" ? 2 : 3;
      ASSERT_GE(drop.count, low);
      ASSERT_LE(drop.count, low * 2);
    }
    ASSERT_EQ(ids, (std::set<std::string>{"21", "22", "23"}));
  }
}

TEST_F(DropListTest, WeightsAndListsOfUnequalLength)
{
  std::map<std::string, int> first;
  std::set<int> counts;
  // A share of 1/3 over 3000 runs has a standard deviation of about 0.009, so the tolerance of
  // 0.03, or 90 draws around 1000, leaves room for chance.
  const int runs = 3000;
  for (int run = 0; run < runs; ++run) {
    const auto drawn = parse(drops()->parsingNewDorpData("2,1", false));
    ++first[drawn.at(0).id];
    if (drawn[0].id == "23") {
      counts.insert(drawn[0].count);
    }
    for (const auto& drop : parse(drops()->parsingNewDorpData("4,3", true))) {
      ASSERT_NE(drop.id, "43") << "a candidate without low and up";
    }
  }
  for (const auto& id : {"21", "22", "23"}) {
    EXPECT_NEAR(first[id] / double(runs), 1.0 / 3, 0.03) << id;
  }
  EXPECT_EQ(counts, (std::set<int>{3, 4, 5, 6}));
}

TEST_F(DropListTest, CandidatesOutOfRangeAreNeverDrawnAndNamedWhenTheListIsRead)
{
  // List 9: candidate 92 dropping -4 to 2147483647, candidate 93 at the rate "lots", 91 whole
  // (counts 0 to 100000, rates 0 to 1000000); and a request of 2147483647 rolls (0 to 100).
  test_support::LogCapture log;
  // The log capture must already exist here: the next game() call reads the tables anew, and that
  // is when the bad values are reported.
  GameController::destroyInstance();
  (void)game();
  for (int run = 0; run < 200; ++run) {
    ASSERT_EQ(drops()->parsingNewDorpData("9,1", true), "91,1");
  }
  EXPECT_EQ(drops()->parsingNewDorpData("3,2147483647", false), "") << "refused rolls draw nothing";
  EXPECT_EQ(parse(drops()->parsingNewDorpData("3,100", false)).size(), 100u);
  for (const char* refused : {"table dropList.plist, row 9, piece 2, key dropNumLow: -4 is outside 0..100000",
                              "table dropList.plist, row 9, piece 2, key dropNumUp: 2147483647 is outside",
                              "table dropList.plist, row 9, piece 3, key dropRate: \"lots\" is not a whole number",
                              "table drop request, row 3, key rolls: 2147483647 is outside 0..100"}) {
    EXPECT_TRUE(log.contains(refused)) << refused;
  }
}

TEST_F(DropListTest, SameSeedSameDrops)
{
  RandomSource::getInstance()->seed(99);
  const std::string first = drops()->parsingNewDorpData("2,2;4,3;3,1", false);
  RandomSource::getInstance()->seed(99);
  EXPECT_EQ(drops()->parsingNewDorpData("2,2;4,3;3,1", false), first);
}

TEST_F(DropListTest, FloorConfigurationLookup)
{
  makeFreshSave();
  // Within mode 1 a floor's key is floor + 100 * (difficulty - 1): difficulty 2, floor 1 reads key
  // 101 and costs 77. Floor 101 of difficulty 1 would land on the same key, so it has to be turned
  // away by its range. Difficulty 5 answers as difficulty 1 does. A null reward marks a random
  // one, of which just the number of drops is compared.
  const struct {
    int mode, difficulty, floor;
    const char* consume;
    const char* reward;
  } cases[] = {
      {1, 3, 5, "40", "31,2;31,2"},
      {1, 1, 5, "15", "11,1"},
      {1, 5, 5, "15", "11,1"},
      {2, 2, 7, "25", nullptr},
      {1, 1, 6, "3", ""},
      {1, 1, 100, "9", ""},
      {1, 1, 101, "", ""},  // its key 101 is floor 1 of difficulty 2; floors above 100 have none
      {1, 2, 1, "77", ""},
      {1, 1, 9, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " difficulty " + std::to_string(c.difficulty) + " floor " +
                 std::to_string(c.floor));
    game()->setChooseVornMode(c.mode);
    game()->setChooseDifficulty(c.mode, c.difficulty);
    game()->setCurrentFloor(c.floor);
    EXPECT_EQ(drops()->getDownstairsChoiceConsume("consume"), c.consume);
    if (c.reward) {
      EXPECT_EQ(drops()->getDownstairsChoiceReward(), c.reward);
    } else {
      EXPECT_EQ(parse(drops()->getDownstairsChoiceReward()).size(), 2u);
    }
  }
}

TEST_F(DropListTest, StairChoicePricesOutOfRangeAreRefusedByNameWhenTheTableIsRead)
{
  // Hand-made floors 1 to 5 of the first band: prices -50, 2147483647 and "lots" (0 to 1000000)
  // take the price 10; floor 5 names a drop list that does not exist; floors keyed 0, 401 and "x"
  // (four bands of 100 floors) are left out.
  makeFreshSave();
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  GameController::destroyInstance();
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 1);
  const struct {
    int floor;
    const char* consume;
    const char* refused;
  } cases[] = {{1, "10", "row 1, key consume: -50 is outside 0..1000000; 10 is used"},
               {2, "10", "row 2, key consume: 2147483647 is outside"},
               {3, "10", "row 3, key consume: \"lots\" is not a whole number; 10 is used"},
               {4, "", nullptr},
               {5, "25", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floor);
    game()->setCurrentFloor(c.floor);
    EXPECT_EQ(drops()->getDownstairsChoiceConsume("consume"), c.consume);
    if (c.refused) {
      EXPECT_TRUE(log.contains(std::string("table downstairsChoice.plist, ") + c.refused)) << c.refused;
    }
  }
  // The floor is still 5 from the last round of the loop.
  EXPECT_EQ(drops()->getDownstairsChoiceReward(), "") << "a drop list that does not exist gives no choice";
  // Rows with a bad key are missing from the table itself, while a row with a bad price stays and
  // takes the default.
  const auto& floors = game()->getConfigTable("downstairsChoice.plist");
  for (const char* key : {"0", "401", "x"}) {
    EXPECT_EQ(floors.count(key), 0u) << key;
    EXPECT_TRUE(log.contains(std::string("table downstairsChoice.plist, row ") + key + ": the key ")) << key;
  }
  GameController::destroyInstance();
}

TEST_F(DropListTest, RelicDropsOncePerDifficultyAndFloor)
{
  makeFreshSave();
  std::vector<std::pair<cocos2d::Vec2, std::string>> placed;
  drops()->refreshRelicBox({3, 5}, 13);
  EXPECT_EQ(game()->getFindRelicIds(), "") << "no floor to put the relic on";

  drops()->setRelicPlacer([&placed](const cocos2d::Vec2& cell, const std::string& record) {
    placed.emplace_back(cell, record);
  });
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 2);
  game()->setCurrentFloor(5);
  game()->setLocation(1);
  drops()->refreshRelicBox({3, 5}, 13);
  EXPECT_TRUE(placed.empty()) << "only while the dungeon runs";

  game()->setLocation(2);
  drops()->refreshRelicBox({3, 5}, 13);
  ASSERT_EQ(placed.size(), 1u);
  // The cell {3, 5} reaches the placer with one added to each coordinate, and the record reads
  // difficulty;floor;relic.
  EXPECT_EQ(placed[0].first, cocos2d::Vec2(4, 6));
  EXPECT_EQ(placed[0].second, "2;5;13");
  EXPECT_EQ(game()->getFindRelicIds(), "2;5;13");

  drops()->refreshRelicBox({0, 0}, 13);
  EXPECT_EQ(placed.size(), 1u);
  EXPECT_EQ(game()->getFindRelicIds(), "2;5;13");

  // "2;5;1" is the start of the stored "2;5;13", so a plain text search would take relic 1 as
  // found; whole records have to be compared.
  drops()->refreshRelicBox({0, 0}, 1);
  EXPECT_EQ(placed.size(), 2u) << "relic 1 is not relic 13";
  EXPECT_EQ(game()->getFindRelicIds(), "2;5;13_2;5;1");

  game()->setChooseVornMode(3);
  drops()->refreshRelicBox({0, 0}, 4);
  EXPECT_EQ(placed.size(), 2u) << "main mode only";
}

TEST_F(DropListTest, BuffTablesByIdRange)
{
  // Ids come in pairs on either side of a border, such as 5910020 and 5910021. The ids just past
  // the last range of each group, 5942001 and 6002013, fall back to table "one".
  const std::pair<int, const char*> cases[] = {
      {5000001, "one"},   {5910020, "one"},   {5910021, "two"},     {5940000, "two"},
      {5940001, "three"}, {5940540, "three"}, {5940541, "four"},    {5942000, "four"},
      {5942001, "one"},   {6000001, "monster"}, {6002012, "monster"}, {6002013, "one"},
  };
  for (const auto& [id, table] : cases) {
    const auto& conf = drops()->getVornEventBuffConf(id);
    ASSERT_EQ(conf.count("table"), 1u) << id;
    EXPECT_EQ(conf.at("table").asString(), table) << id;
  }
}

TEST_F(DropListTest, BuffDescriptions)
{
  const std::pair<int, const char*> cases[] = {
      {0, ""},
      {5000001, "Attack  +5  "},
      {5000002, "From  -5  to  +10  "},
      {5000003, "Attack  -0%  "},
      {5000004, "Luck -7%"},
      {5000005, "Plain text"},
      {5000006, ""},
      {5000007, ""},
      {5000008, ""},
      {5000009, "From  +4  to"},
      {1234567, ""},
  };
  for (const auto& [id, text] : cases) {
    EXPECT_EQ(drops()->getItemOrBuffName(id), text) << id;
  }
  // Id 1234567 has no buff text and came back empty above; with a goods source set, the source
  // names it, while a buff id keeps its own text.
  drops()->setGoodsNameSource([](int goodsId) { return goodsId == 1234567 ? std::string("Sword") : std::string(); });
  EXPECT_EQ(drops()->getItemOrBuffName(1234567), "Sword");
  EXPECT_EQ(drops()->getItemOrBuffName(5000001), "Attack  +5  ");
}
