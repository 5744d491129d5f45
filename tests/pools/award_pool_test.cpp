/*
 * Draws awards and builds treasure objects through the shared TreasureItemManager, then compares
 * them with what the fixture tables in the pools folder should give. The set-up seeds the random
 * source, makes a new save and hooks the manager's luck and messages to the fixture, so a test
 * steers luck by a field and reads complaints from a list. Exact checks replay the seeded stream
 * in a second RandomSource or reseed the shared one, and so depend on how many numbers are drawn
 * and in what order. Share checks count many draws against a tolerance. The last tests follow the
 * wings flag between the manager's memory and the save's table_treasure.
 */
#include "PoolsTestSupport.h"
#include "../support/LogCapture.h"

#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/GameLogicForActors.h"
#include "dungeon/views/TreasureItem.h"
#include "dungeon/runtime/TreasureItemManager.h"

#include <map>
#include <set>
#include <string>
#include <vector>

using poolstest::PoolsTest;

// The manager, the random source and the game controller are shared instances; only the luck value
// and the message list belong to the fixture.
class AwardPoolTest : public PoolsTest {
 protected:
  void SetUp() override
  {
    // The base set-up comes first: it puts the fixture folder ahead of the other search paths and
    // seeds the source before this fixture touches the manager.
    PoolsTest::SetUp();
    makeFreshSave();
    // The callback reads _luck when the manager asks, so assigning the field in the middle of a
    // test changes the draws that follow.
    manager()->setLuckSource([this] { return _luck; });
    manager()->setMessageSink([this](const std::string& text) { _messages.push_back(text); });
  }

  static TreasureItemManager* manager() { return TreasureItemManager::getInstance(); }

  // Share of each award over many draws of a pool.
  std::map<std::string, double> shares(const std::string& poolId, bool useLuck, int draws = 4000)
  {
    // Each draw adds 1/draws, so the shares sum to 1. An award that never came up has no entry;
    // reading it with [] yields 0.0, while count() tells that it is absent.
    std::map<std::string, double> counts;
    for (int i = 0; i < draws; ++i) {
      counts[manager()->createNewEquipItemID(1, poolId, useLuck)] += 1.0 / draws;
    }
    return counts;
  }

  // Counts only in draws made with useLuck true.
  int _luck = 0;
  // Texts pile up over a test in the order they were sent; a test that compares the list per case
  // has to clear it first.
  std::vector<std::string> _messages;
};

TEST_F(AwardPoolTest, PrizePoolThresholdsOverASeededRun)
{
  // Both streams stay in step only while a prize draw takes exactly one number and nothing has
  // drawn since the seeding. An extra draw in the set-up or in the manager would shift every
  // expected roll after it.
  RandomSource mirror(20261218);  // the same stream as the seeded shared source
  for (int i = 0; i < 3000; ++i) {
    const unsigned roll = mirror.nextUInt32() % 1000 + 1;
    // The roll runs from 1 to 1000 and a threshold is reached at equality: 299 still wins nothing,
    // 300 gives a0, 700 gives a1, and a2 needs exactly 1000.
    const std::string expected = roll < 300 ? "" : roll < 700 ? "a0" : roll < 1000 ? "a1" : "a2";
    ASSERT_EQ(manager()->createEquipItemID(1, "100", false), expected) << "roll " << roll;
  }
  // A luck of 1000 is enough for the top award whatever the roll, even the lowest one of 1.
  _luck = 1000;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(manager()->createEquipItemID(1, "100", true), "a2");
  }
  EXPECT_NE(manager()->createEquipItemID(1, "100", false), "") << "luck only counts when asked for";
}

TEST_F(AwardPoolTest, PrizeIdsRouteByRangeAndMode)
{
  // The number decides the route: 7999999 and 9000000 are looked up as prize lists, while 8999999
  // between them draws from an award pool. Leading zeros do not matter. The same id 100 gives "dl"
  // in modes 2 and 4, where mode 1 rolls against the thresholds of the test above.
  const struct {
    int mode;
    const char* prizeId;
    const char* expected;
  } cases[] = {
      {1, "0", ""},          {1, "", ""},          {1, "7999999", "low"}, {1, "9000000", "high"},
      {1, "8999999", "1001"}, {3, "0009000000", "high"}, {2, "100", "dl"}, {4, "100", "dl"},
      {1, "123", ""},        {1, "101", "x"},      {1, "102", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manager()->createEquipItemID(c.mode, c.prizeId, false), c.expected)
        << "mode " << c.mode << " prize " << c.prizeId;
  }
  // Winning nothing is an ordinary result, also for an id no list has, and sends no message.
  EXPECT_TRUE(_messages.empty());
}

TEST_F(AwardPoolTest, LuckRaisesEveryGroupButTheFirst)
{
  // With no luck the two groups of 8000001 weigh the same, a share of 0.5. Luck 99 changes nothing
  // yet; 250 makes the second group three times the first, so the first falls to 1 in 4. At -150
  // the second group has no weight left, and -900 takes it no lower.
  const struct {
    int luck;
    bool useLuck;
    const char* pool;
    double firstShare;
  } cases[] = {
      {250, true, "8000001", 0.25}, {99, true, "8000001", 0.5}, {-150, true, "8000001", 1.0},
      {-900, true, "8000001", 1.0}, {250, false, "8000001", 0.5}, {0, true, "8000008", 0.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pool) + " luck " + std::to_string(c.luck));
    _luck = c.luck;
    auto drawn = shares(c.pool, c.useLuck);
    EXPECT_NEAR(drawn["1001"], c.firstShare, 0.03);
    // Luck shifts weight between groups, not inside one: 2002 stays three times as likely as 2001.
    // Where the second group is never drawn, both sides are 0 and the check holds as well.
    EXPECT_NEAR(drawn["2002"], 3 * drawn["2001"], 0.04) << "weights inside the second group";
    EXPECT_EQ(drawn[""], 0.0);
  }
  EXPECT_TRUE(_messages.empty());
}

TEST_F(AwardPoolTest, BrokenAwardDataGivesNothingAndSaysWhy)
{
  // Group 0 lets the pool draw its group; another number forces that group. A null message means
  // the case must stay silent, as for 8123456, a pool id that is not in the table. For 8000004 the
  // luck of -150 is part of the case. Forcing group 17 on 8000002 does not get round that pool's
  // broken group.
  const struct {
    const char* pool;
    int group;
    int luck;
    const char* message;
  } cases[] = {
      {"8123456", 0, 0, nullptr},
      {"8000002", 0, 0, "no find poolID"},
      {"8000004", 0, -150, "weight equals 0"},
      {"8000006", 0, 0, "weight2 equals 0"},
      {"8000001", 999, 0, "awardIDVectorTwo or weightVectorTwo equals empty"},
      {"8000002", 17, 0, "no find poolID"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pool) + " group " + std::to_string(c.group));
    // The comparison below wants exactly one message, so those of the previous case must go first.
    _messages.clear();
    _luck = c.luck;
    EXPECT_EQ(manager()->createNewEquipItemIDWithUnidentifiedEquip(1, c.pool, c.group, true), "");
    if (c.message) {
      EXPECT_EQ(_messages, std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(_messages.empty());
    }
  }
}

TEST_F(AwardPoolTest, UnevenListsAndNegativeWeightsAreReadSafely)
{
  // One award is the only right answer for each pool, so a single wrong pick among the 300 fails.
  // Repeating matters because a misread weight might win only now and then.
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(manager()->createNewEquipItemID(1, "8000005", false), "1001") << "weights without a group";
    ASSERT_EQ(manager()->createNewEquipItemID(1, "8000007", false), "4001") << "negative and missing weights";
  }
  EXPECT_TRUE(_messages.empty());
}

TEST_F(AwardPoolTest, AwardValuesOutOfRangeWereRefusedByNameWhenTheTablesWereRead)
{
  // The fixture's hand-made rows: pool 8000020 weighing 2147483647 for its first group, 8000021 with
  // 2147483647 luck, group gHuge weighing "2147483647" for its first award, prize 105 with a
  // threshold of -5, a coin bag of -20 to "x" on floor 5 (weights 0 to 1000000, luck 0 to 10000,
  // thresholds 0 to 100000 or never reached, coins 0 to 1000000). The manager read its pools
  // before this test runs: its log lines are gone, so what it draws shows the values it kept.
  const std::set<std::string> secondGroup{"2001", "2002"};
  std::map<std::string, double> drawn = shares("8000020", false, 300);
  EXPECT_EQ(drawn.count("1001"), 0u) << "the first group weighs nothing";
  _luck = 0;
  drawn = shares("8000021", true, 2000);
  // The share is the even split 8000001 has without luck; extra luck taken from the row would have
  // pushed the first group below 0.5.
  EXPECT_NEAR(drawn["1001"], 0.5, 0.05) << "the luck out of range adds nothing";
  for (int i = 0; i < 50; ++i) {
    // With its first weight refused, gHuge can only give its second award. Had 2147483647 been
    // kept, 5001 or its like would have won nearly every draw.
    ASSERT_EQ(manager()->createNewEquipItemID(1, "8000022", false), "5002");
    ASSERT_EQ(manager()->createEquipItemID(1, "105", false), "p0") << "a threshold of -5 is never reached";
  }
  auto* bag = manager()->createTreasureItem(1, 1, 5, 0, TreasureItem::COIN_BAG, false);
  // Refused coin amounts do not cost the floor its bag: it is still created, with both bounds at
  // 0.
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->getCoinMin(), 0);
  EXPECT_EQ(bag->getCoinMax(), 0);
}

TEST_F(AwardPoolTest, BoxesWhosePrizeIdIsNoIdOrNamesNoPoolAreLeftOut)
{
  // Floor 6 of the fixture: boxes 1 to 3 with the prize ids -3, "lots" and 424242 (no pool has it),
  // 4 drawing from the award pools, 5 from pool 101.
  for (int subId : {1, 2, 3}) {
    EXPECT_EQ(manager()->createTreasureItem(1, 1, 6, subId, TreasureItem::BOX, true), nullptr) << subId;
  }
  // Only the first element names std::pair; the list takes its type from that one and the second
  // pair's braces follow it. Pool 101 awards "x", which is no goods id, yet its box stands: the
  // pool has to exist, its awards are not judged here.
  for (const auto& [subId, prize] : {std::pair{4, "8000001"}, {5, "101"}}) {
    auto* box = manager()->createTreasureItem(1, 1, 6, subId, TreasureItem::BOX, true);
    ASSERT_NE(box, nullptr) << subId;
    EXPECT_EQ(box->getPrizeId(), prize);
  }
}

TEST_F(AwardPoolTest, ForcedGroups)
{
  // Group 17 is forced on 8000001, whose own draws give only 1001, 2001 and 2002, so 1700 can come
  // from the forced group alone.
  EXPECT_EQ(manager()->createNewEquipItemIDWithUnidentifiedEquip(1, "8000001", 17, false), "1700");

  // Seeding again before each run gives both loops the same stream. Equal results over 50 draws
  // show that group 0 takes as many numbers as the plain draw and uses them alike.
  RandomSource::getInstance()->seed(5);
  std::vector<std::string> plain;
  for (int i = 0; i < 50; ++i) {
    plain.push_back(manager()->createNewEquipItemID(1, "8000001", false));
  }
  RandomSource::getInstance()->seed(5);
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(manager()->createNewEquipItemIDWithUnidentifiedEquip(1, "8000001", 0, false), plain[i]);
  }

  // The result is a group number, not an award: the 17 can be stored and later passed as the
  // forced group. A broken or unknown pool gives 0, which a later draw treats as no forced group,
  // and here it brings no message.
  EXPECT_EQ(manager()->createUnidentifiedEquipPoolID(1, "8000009"), 17);
  EXPECT_EQ(manager()->createUnidentifiedEquipPoolID(1, "8000002"), 0);
  EXPECT_EQ(manager()->createUnidentifiedEquipPoolID(1, "8123456"), 0);
  EXPECT_TRUE(_messages.empty());
}

TEST_F(AwardPoolTest, GoodsIdsAreTheDrawnAwardsAsNumbers)
{
  // The same seed gives the same draws, as text or as a number.
  RandomSource::getInstance()->seed(11);
  std::vector<std::string> texts;
  for (int i = 0; i < 60; ++i) {
    texts.push_back(manager()->createEquipItemID(1, "8000001", false));
  }
  RandomSource::getInstance()->seed(11);
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    const int id = manager()->rollGoodsId(1, "8000001", false);
    // Turning the number back into text and comparing also catches an award that would lose
    // characters on the way, such as leading zeros.
    ASSERT_EQ(std::to_string(id), texts[i]) << "draw " << i;
    seen.insert(id);
  }
  // Makes sure the 60 draws reached each award of the pool, so the comparison above did not just
  // repeat one id.
  EXPECT_EQ(seen, (std::set<int>{1001, 2001, 2002}));

  // Awards that are no whole number, and prizes that win nothing, give no goods. 8999999 is the
  // last award pool (its one group g1 holds 1001); 9000000 is a prize list again ("high").
  const struct {
    const char* prizeId;
    int expected;
  } cases[] = {{"8000005", 1001}, {"104", 20010}, {"103", 0}, {"7999999", 0},  {"101", 0},
               {"0", 0},          {"", 0},        {"8000002", 0}, {"8999999", 1001}, {"9000000", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(manager()->rollGoodsId(1, c.prizeId, false), c.expected) << "prize " << c.prizeId;
  }
}

TEST_F(AwardPoolTest, TheExplorersGoodsIdIsTheDrawnAwardAsANumber)
{
  // The explorer's pool roll as the hero takes it back to town.
  GameLogicForActors run;
  // The pool comes in as a number here, not as text. A result of 0 stands for no goods, whether
  // the pool is broken, as 8000002 is, or gives nothing that can be used.
  const struct {
    int pool;
    int expected;
  } cases[] = {{8000009, 1700}, {8000010, 0}, {8000011, 0}, {8000002, 0}, {7999999, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(run.rollTreasureGoods(1, c.pool), c.expected) << "pool " << c.pool;
  }
}

TEST_F(AwardPoolTest, FloorTreasureObjects)
{
  // The arguments run mode, difficulty, floor, sub id, kind and whether it is shown, the order the
  // table of null cases below spells out. For a box the sub id becomes the object id.
  auto* box = manager()->createTreasureItem(1, 1, 3, 2, TreasureItem::BOX, true);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getType(), TreasureItem::BOX);
  EXPECT_EQ(box->getObjectId(), 2);
  EXPECT_EQ(box->getPrizeId(), "100");
  EXPECT_EQ(box->getImageId(), "5");
  EXPECT_TRUE(box->isShown());

  auto* bag = manager()->createTreasureItem(1, 1, 3, 0, TreasureItem::COIN_BAG, false);
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->getCoinMin(), 10);
  EXPECT_EQ(bag->getCoinMax(), 20);

  auto* wall = manager()->createTreasureItem(1, 1, 3, 0, TreasureItem::WALL, true);
  EXPECT_EQ(wall->getType(), TreasureItem::WALL);
  EXPECT_EQ(wall->getPrizeId(), "7999999");
  auto* plainWall = manager()->createTreasureItem(1, 1, 4, 0, TreasureItem::WALL, true);
  ASSERT_NE(plainWall, nullptr) << "a wall treasure is returned in any case";
  // Type 0 marks a wall with no treasure on this floor. Callers must look at the type, since a
  // null check tells them nothing for walls.
  EXPECT_EQ(plainWall->getType(), 0);

  auto* rune = manager()->createTreasureItem(2, 9, 50, 4, TreasureItem::SECOND_RUNE, true);
  EXPECT_EQ(rune->getObjectId(), 4);

  auto* drop = manager()->createTreasureItem(1, 1, 3, 301, TreasureItem::MONSTER, true);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->getPrizeId(), "100");
  // The last argument picks one of the monster's prizes, counted from 0. Index 1 gives a different
  // prize from the plain MONSTER kind above; 2 and -1 lie outside the list and give null below.
  EXPECT_EQ(manager()->createMonsterTreasureItem(1, 1, 3, 301, 1)->getPrizeId(), "8000001");

  // Each row differs in one of its five values from a call that succeeded above: the sub id, the
  // floor (twice), the difficulty and the kind. A failure therefore points at the lookup step that
  // let it through.
  const struct {
    int mode, difficulty, floor, subId, kind;
  } none[] = {
      {1, 1, 3, 9, TreasureItem::BOX},      {1, 1, 4, 2, TreasureItem::BOX}, {1, 1, 99, 0, TreasureItem::COIN_BAG},
      {1, 5, 3, 2, TreasureItem::BOX},      {1, 1, 3, 0, 77},
  };
  for (size_t i = 0; i < std::size(none); ++i) {
    const auto& c = none[i];
    EXPECT_EQ(manager()->createTreasureItem(c.mode, c.difficulty, c.floor, c.subId, c.kind, true), nullptr) << i;
  }
  EXPECT_EQ(manager()->createMonsterTreasureItem(1, 1, 3, 301, 2), nullptr);
  EXPECT_EQ(manager()->createMonsterTreasureItem(1, 1, 3, 301, -1), nullptr);
  EXPECT_EQ(manager()->createMonsterTreasureItem(5, 1, 3, 301, 0), nullptr);
}

TEST_F(AwardPoolTest, DailyDungeonFloorKeyAndMonsterList)
{
  // In mode 3 the key comes from the endless difficulty set here: floor 2 plus ten for each
  // difficulty above the first, 2 + 10 = 12. The deep floor below gets key 1003.
  game()->setEndlessDifficulty(2);
  auto* drop = manager()->createMonsterTreasureItem(3, 1, 2, 12345, 1);
  ASSERT_NE(drop, nullptr) << "floor 2 of endless difficulty 2 is key 12";
  EXPECT_EQ(drop->getPrizeId(), "d1");
  // Above floor 1000 the difficulty adds one a step: 1002 + 2 - 1 (not + 10).
  auto* deep = manager()->createMonsterTreasureItem(3, 1, 1002, 12345, 1);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->getPrizeId(), "h1");
}

TEST_F(AwardPoolTest, EventAwardsByTenFloorBand)
{
  // The band is (floor - 1) / 10, so 10 is still in band 0 and 11 opens band 1. Floor 101 would
  // need an eleventh prize and gets none. Mode 3 does not use the band: floor 95 gives e0, not e9.
  const struct {
    int mode, floor;
    const char* prize;
  } cases[] = {
      {1, 10, "e0"}, {1, 11, "e1"}, {1, 100, "e9"}, {1, 101, ""}, {3, 95, "e0"},
  };
  for (const auto& c : cases) {
    // The event call takes only the event id; mode and floor are read from the game controller, so
    // both must be set before it.
    game()->setChooseVornMode(c.mode);
    game()->setCurrentFloor(c.floor);
    auto* item = manager()->createEventTreasureItem(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getType(), TreasureItem::EVENT_AWARD);
    EXPECT_EQ(item->getPrizeId(), c.prize) << "mode " << c.mode << " floor " << c.floor;
  }
  game()->setChooseVornMode(1);
  game()->setCurrentFloor(25);
  // Floor 25 asks for index 2. A list that ends earlier, or an unknown event, still returns an
  // object, with an empty prize id.
  EXPECT_EQ(manager()->createEventTreasureItem(8)->getPrizeId(), "") << "a short list";
  EXPECT_EQ(manager()->createEventTreasureItem(404)->getPrizeId(), "");
}

TEST_F(AwardPoolTest, TownEventAwardUsesTheDeepestFloor)
{
  game()->setChooseVornMode(1);
  game()->setChooseDifficulty(1, 2);
  EXPECT_EQ(manager()->createTownsEventPrizePoolId(7), 500);
  // A deepest floor of 35 is in band 3, hence 503. Floor 150 is past the last band and falls back
  // to the first prize, 500, where the event object above gets an empty prize. An unknown event
  // gives 0.
  game()->setMaxFloor(1, 35, 1);
  EXPECT_EQ(manager()->createTownsEventPrizePoolId(7), 503);
  game()->setMaxFloor(1, 150, 1);
  EXPECT_EQ(manager()->createTownsEventPrizePoolId(7), 500);
  EXPECT_EQ(manager()->createTownsEventPrizePoolId(404), 0);
}

TEST_F(AwardPoolTest, WingsTable)
{
  manager()->initTreasureWingsTable();  // what the first use of the manager does, on this fresh save
  EXPECT_EQ(queryValue("select count(*) from table_treasure"), "1");
  EXPECT_TRUE(manager()->getIsFirstPlayGetWings());
  EXPECT_FALSE(manager()->DB_isCanGetWings());
  // A second call must find the row and leave it alone; the count would read 2 if it inserted
  // blindly.
  manager()->initTreasureWingsTable();
  EXPECT_EQ(queryValue("select count(*) from table_treasure"), "1");

  manager()->setCanGetWings(false);
  // Mode 2 leaves the wings as they are: the flag stays off and the places stay 0. It must not
  // take a random number either, or the mirror below would run out of step.
  manager()->updateTreasureWings(2);
  EXPECT_FALSE(manager()->getCanGetWings());
  EXPECT_EQ(queryValue("select _treasure_appear1 from table_treasure"), "0");

  // Each entry draws its three places in order from the seeded source: 1-4, 5-7 and 8-10.
  RandomSource mirror(20261218);
  std::set<int> seen[3];
  for (int i = 0; i < 60; ++i) {
    manager()->updateTreasureWings(1);
    // Values inside braces are evaluated from left to right, so the three draws happen in place
    // order. As arguments of a function call their order would not be fixed.
    const int expected[3] = {int(mirror.nextUInt32() % 4 + 1), int(mirror.nextUInt32() % 3 + 5),
                             int(mirror.nextUInt32() % 3 + 8)};
    for (int place = 0; place < 3; ++place) {
      const std::string column = "_treasure_appear" + std::to_string(place + 1);
      ASSERT_EQ(queryValue("select " + column + " from table_treasure"), std::to_string(expected[place]))
          << column << " draw " << i;
      seen[place].insert(expected[place]);
    }
  }
  EXPECT_EQ(seen[0], (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(seen[1], (std::set<int>{5, 6, 7}));
  EXPECT_EQ(seen[2], (std::set<int>{8, 9, 10}));
  // Drawing new places also hands out the chance again, both in memory and in the save.
  EXPECT_TRUE(manager()->getCanGetWings());
  EXPECT_TRUE(manager()->DB_isCanGetWings());

  ASSERT_TRUE(execute("update table_treasure set _treasure_appear1 = 3, _treasure_appear2 = 5, _treasure_appear3 = 10"));
  // The floor's last digit is matched against the places, with 0 read as 10: 13 matches 3, 35
  // matches 5, 20 matches 10, and 14 matches none. Floors 2002 and 1001 count although neither 2
  // nor 1 is a place.
  const std::pair<int, bool> floors[] = {{13, true}, {14, false}, {20, true}, {2002, true}, {1001, true}, {35, true}};
  for (const auto& [floor, wings] : floors) {
    EXPECT_EQ(manager()->isWingsBox(floor), wings) << floor;
  }

  manager()->setIsFirstPlayGetWings(false);
  EXPECT_FALSE(manager()->getIsFirstPlayGetWings());
  // The setter changes memory only; commitDataToDB carries the value into the save, where
  // DB_isCanGetWings reads it.
  manager()->setCanGetWings(false);
  manager()->commitDataToDB();
  EXPECT_FALSE(manager()->DB_isCanGetWings());
  // Writes the stored flag and leaves memory off. Mode 2 does not pick it up; mode 1 loads it.
  manager()->DB_setCanGetWings(true);
  manager()->updateWingsData(2);
  EXPECT_FALSE(manager()->getCanGetWings());
  manager()->updateWingsData(1);
  EXPECT_TRUE(manager()->getCanGetWings());

  manager()->dropTable();
  EXPECT_FALSE(DataController::tableIsExist("table_treasure"));
  EXPECT_FALSE(manager()->getIsFirstPlayGetWings());
}

// The wings flag starts set in a new process; a run of the main descent takes the stored flag
// before it saves, so a flag spent before a relaunch stays spent, new run or resumed.
TEST_F(AwardPoolTest, ARunOfTheMainDescentTakesTheStoredWingsFlagBeforeItSaves)
{
  // The updates below need a row to change, and the set-up has just replaced the save.
  manager()->initTreasureWingsTable();
  GameLogic* logic = GameLogic::getInstance();
  game()->setChooseVornMode(1);
  for (const bool resumed : {false, true}) {
    SCOPED_TRACE(resumed ? "resumed run" : "new run");
    ASSERT_TRUE(execute("update table_treasure set _treasure_canget_wings = 0"));
    manager()->setCanGetWings(true);  // as every launch starts
    DataController::setIsCrash(resumed);
    EXPECT_EQ(logic->prepareDungeon(1), nullptr);
    // Were the true from the launch still in memory here, the next save would write it over the
    // stored 0 and give the spent wings back.
    EXPECT_FALSE(manager()->getCanGetWings());
    (void)logic->reloadAllData(2);
    EXPECT_EQ(queryValue("select _treasure_canget_wings from table_treasure"), "0");
  }
  // GameLogic is a shared instance, so the run is closed before another test can meet it.
  logic->finishRun();
}
