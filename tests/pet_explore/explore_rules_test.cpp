// The expedition rules on the real tables: countdowns, buff sums, box draws, rewards, refresh kinds
// and the daily reset on an injected server time, sending and returning a team, and a kill at
// each write of an opened chest.
#include "ExploreTestSupport.h"

#include "../save/SaveSafetySupport.h"

#include "data/RandomSource.h"

#include <unistd.h>

using namespace exploretest;
using pettest::kFox;
using pettest::kSpirit;
USING_NS_CC;

namespace {

class ExploreRules : public ExploreTest {
 protected:
  static ValueMap entry(std::initializer_list<std::pair<const std::string, Value>> values) { return ValueMap(values); }
  // Finds one id in a reward such as "93001,150;93007,6": asking for "93007" gives 6. An id that
  // is absent gives -1, so a missing reward differs from an amount of 0. Pieces without exactly
  // two parts are skipped.
  static int amountOf(const std::string& reward, const std::string& id)
  {
    for (const std::string& pair : GameController::split(reward, ";")) {
      const auto parts = GameController::split(pair, ",");
      if (parts.size() == 2 && parts[0] == id) return std::atoi(parts[1].c_str());
    }
    return -1;
  }
  // A site that rolls no drop lists: only its gold and books.
  static void useFixedSite(int gold, int books)
  {
    // Works on a copy of the table and replaces only the ruins' row; setTables() then puts the
    // copy to use along with the unchanged buffs. Empty drop fields leave nothing to chance, so
    // rewards can be compared exactly.
    ValueMap expedition = explore()->expeditionTable();
    expedition[std::to_string(kRuins)] =
        Value(entry({{"type", Value(1)}, {"name", Value("731100")}, {"gold", Value(gold)}, {"petSkillBook", Value(books)},
                     {"probability", Value("")}, {"boxDrop", Value("")}, {"dropNum", Value("")}}));
    explore()->setTables(expedition, explore()->buffTable());
  }
};

TEST_F(ExploreRules, TheAutomaticRefreshCountsDownToTheNextUtcHalfDay)
{
  constexpr long long kNoon = kMorning + 30;  // 12:00:00
  struct Case {
    long long last;
    long long now;
    int seconds;
  };
  // The half days turn at 00:00 and 12:00 UTC. A refresh exactly 43200 seconds old still gets a
  // countdown to the next turn, and one second more gives 0, which means it is due. In the last
  // case the time is 10:59:31, so an hour and 29 seconds remain: 3629.
  const Case cases[] = {
      {kMorning - 10, kMorning, 30},            {kNoon - 5, kNoon, 43200},
      {kNoon - 43200, kNoon, 43200},            {kNoon - 43201, kNoon, 0},
      {kMorning - 3600, kMorning - 3600 + 1, 3600 + 30 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PetExploreManager::getAutoRefreshCountdown(c.last, c.now), c.seconds) << c.last << " " << c.now;
}

TEST_F(ExploreRules, BuffSumsFollowTheKindAndAnyMatchingFilter)
{
  // Fox: 3001 ten minutes shorter, 3002 +5000 gold at the ruins; spirit: 3003 one more trip, 3004 +5000 books.
  const std::string team = std::to_string(kFox) + "_" + std::to_string(kSpirit);
  // Ten comes from the fox alone, since the spirit has no buff of this kind; the sum runs over the
  // whole team.
  EXPECT_EQ(explore()->getTeamBuffValue(team, PetExploreManager::kShorterTrip, 0, 0, 0), 10);
  EXPECT_EQ(explore()->getTeamBuffValue(team, PetExploreManager::kGoldBonus, kRuins, 0, 0), 5000);
  // One matching filter is enough: the site differs from the ruins, but the position matches, so
  // the full 5000 counts.
  EXPECT_EQ(explore()->getTeamBuffValue(team, PetExploreManager::kGoldBonus, kLake, 7, 7), 5000) << "its position 0 matches any call";
  EXPECT_EQ(explore()->getTeamBuffValue(std::to_string(kSpirit), PetExploreManager::kMoreTrips, 0, 0, 0), 1);
  EXPECT_EQ(explore()->getTeamBuffValue("", PetExploreManager::kShorterTrip, 0, 0, 0), 0);
  EXPECT_EQ(explore()->getTeamBuffValue(team, 0, 0, 0, 0), 0);
  // The limit is the configured one plus the pet's own extra-trip buff, here 1.
  EXPECT_EQ(explore()->dailyLimitOf(kSpirit), explore()->configInt("adventureLimit") + 1);
  // A list that starts with an unknown buff gives nothing, though later ids are known.
  ValueMap buffs = explore()->buffTable();
  // The fox's list names 3001 before 3002. With 3001 taken out of the table the lookup stops
  // there, so the gold bonus of 3002 is lost although its row is still present.
  buffs.erase("3001");
  explore()->setTables(explore()->expeditionTable(), buffs);
  EXPECT_EQ(explore()->getTeamBuffValue(std::to_string(kFox), PetExploreManager::kGoldBonus, kRuins, 0, 0), 0);
}

TEST_F(ExploreRules, TheBoxDrawPicksByRunningWeight)
{
  const int weightWood = explore()->expeditionEntry("1101")->at("boxProbability").asInt();
  const int weightGold = explore()->expeditionEntry("1102")->at("boxProbability").asInt();
  // The owned fox and spirit carry no kind-4 buff; the candle's +20 on the golden box is not owned.
  const int total = weightWood + weightGold;
  bool sawWood = false;
  bool sawGold = false;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    // Two sources with the same seed give the same numbers. The probe reveals the roll that
    // rollBoxId() is about to take, so the expected box can be worked out without fixing any
    // random value.
    RandomSource probe(seed);
    // Gives 1 to total. With weights of 70 and 30, for example, rolls 1 to 70 mean the wood box
    // and 71 to 100 the golden one.
    const int roll = static_cast<int>(probe.nextUInt32() % static_cast<uint32_t>(total)) + 1;
    const int expected = roll <= weightWood ? 1101 : 1102;
    RandomSource draws(seed);
    explore()->setRandomSource(&draws);
    EXPECT_EQ(explore()->rollBoxId(), expected) << "roll " << roll;
    sawWood = sawWood || expected == 1101;
    sawGold = sawGold || expected == 1102;
  }
  EXPECT_TRUE(sawWood && sawGold) << "both sides of the boundary were drawn";
  // The rolls at the edges: the wood box's own weight, one past it, and the total.
  for (const auto& [edge, expected] : std::vector<std::pair<int, int>>{{weightWood, 1101}, {weightWood + 1, 1102}, {total, 1102}}) {
    // A source cannot be told what to roll, so seeds are tried until one gives the wanted edge.
    // The upper bound turns a fruitless search into a failed check instead of an endless loop.
    uint64_t seed = 1;
    while (seed < 1000000) {
      RandomSource probe(seed);
      if (static_cast<int>(probe.nextUInt32() % static_cast<uint32_t>(total)) + 1 == edge) break;
      ++seed;
    }
    ASSERT_LT(seed, 1000000u) << "no seed rolls " << edge;
    RandomSource draws(seed);
    explore()->setRandomSource(&draws);
    EXPECT_EQ(explore()->rollBoxId(), expected) << "roll " << edge;
  }
  // The manager has been given the address of a source local to the loop, so it must be taken away
  // before the next draw.
  explore()->setRandomSource(nullptr);
  ValueMap none;
  none["1000"] = Value(entry({{"type", Value(1)}}));
  none["1101"] = Value(entry({{"type", Value(2)}, {"boxProbability", Value(0)}}));
  explore()->setTables(none, explore()->buffTable());
  EXPECT_EQ(explore()->rollBoxId(), 0);
}

// A refreshed site gets a box when the roll (1 to 10000) is at most the rate plus the box-chance
// buffs of every owned pet: the fox's buff is set so that the total meets a known roll or misses it by one.
TEST_F(ExploreRules, ABoxComesWhenTheRollIsAtMostTheRateAndTheOwnedPetsBuffs)
{
  const int rate = GameController::getInstance()->getConfigTable("generalConfig.plist").at("boxGenerateRate").asInt();
  uint64_t seed = 1;
  int roll = 0;
  for (; seed < 1000; ++seed) {
    RandomSource probe(seed);
    roll = static_cast<int>(probe.nextUInt32() % 10000u) + 1;
    // The roll must exceed the rate by at least 2, so that both buff values tried below stay
    // positive.
    if (roll > rate + 1) break;
  }
  ASSERT_GT(roll, rate + 1);
  const ValueMap buffsBefore = explore()->buffTable();
  // With a rate of 3000 and a roll of 7000 the buff is first 4000, which just reaches the roll and
  // gives a box, then 3999, which misses it by one.
  for (int extra : {roll - rate, roll - rate - 1}) {
    ValueMap buffs;  // only the fox's first buff is known; the spirit's list stops at once
    buffs["3001"] = Value(entry({{"mode", Value(3)}, {"influence", Value(0)}, {"position", Value(0)}, {"quality", Value(0)},
                                 {"value", Value(extra)}}));
    explore()->setTables(explore()->expeditionTable(), buffs);
    RandomSource draws(seed);
    explore()->setRandomSource(&draws);
    EXPECT_EQ(explore()->rollBoxGenerate(), extra == roll - rate) << "roll " << roll << ", rate " << rate << " + " << extra;
  }
  explore()->setRandomSource(nullptr);
  explore()->setTables(explore()->expeditionTable(), buffsBefore);
}

TEST_F(ExploreRules, RewardsRaiseGoldAndBooksByBuffsAndDoubleThePairsGoods)
{
  useFixedSite(100, 3);
  PetExploreData record;
  record.id = kRuins;
  record.team_ids = std::to_string(kFox);
  // Gold 100 with the fox's +5000: x(0.5 + 1) alone, x(0.5 + 2) as a pair; books keep x multiplier.
  EXPECT_EQ(amountOf(explore()->getExploreReward(record, false, 1), "93001"), 150);
  EXPECT_EQ(amountOf(explore()->getExploreReward(record, false, 2), "93001"), 250);
  EXPECT_EQ(amountOf(explore()->getExploreReward(record, false, 2), "93007"), 6);
  record.team_ids = std::to_string(kFox) + "_" + std::to_string(kSpirit);
  // With the spirit's +5000, 3 x 2.5 is 7.5, and the fraction is cut off: 7 books.
  EXPECT_EQ(amountOf(explore()->getExploreReward(record, false, 2), "93007"), static_cast<int>(3 * (0.5f + 2)));
  // Drops of the real lakeside lists: goods are doubled, diamonds (93002) keep their count.
  PetExploreData lake;
  lake.id = kLake;
  lake.team_ids = std::to_string(kSpirit);
  // Which goods drop is random, so twenty rewards are drawn and only rules that hold for every
  // draw are checked.
  for (int round = 0; round < 20; ++round) {
    const std::string reward = explore()->getExploreReward(lake, false, 2);
    for (const std::string& pair : GameController::split(reward, ";")) {
      const auto parts = GameController::split(pair, ",");
      ASSERT_EQ(parts.size(), 2u) << reward;
      const int count = std::atoi(parts[1].c_str());
      if (parts[0] == "93002") {
        EXPECT_TRUE(count >= 2 && count <= 20) << reward;
      } else if (parts[0] == "90001" || parts[0] == "90002" || parts[0] == "90003") {
        EXPECT_EQ(count % 2, 0) << reward;
      }
    }
  }
  PetExploreData unknown;
  unknown.id = 4242;
  EXPECT_EQ(explore()->getExploreReward(unknown, false, 1), "");
  unknown.box_id = "0";
  EXPECT_EQ(explore()->getExploreReward(unknown, true, 1), "");
}

TEST_F(ExploreRules, RecordsKeepOneRowPerSiteAndSkipEmptyValues)
{
  ASSERT_TRUE(DataController::excSqlVec({{"insert into table_pet_explore (id, box_id) values (1000, '1101'), (1000, NULL)", {}}}));
  PetExploreData record;
  record.id = kRuins;
  record.box_id = "1102";
  ASSERT_TRUE(DataController::excSqlVec(PetExploreData::getSaveSql(record)));
  EXPECT_EQ(queryInt("select count(*) from table_pet_explore where id = 1000"), 1);
  // A NULL and an empty text both have to load as an empty string.
  ASSERT_TRUE(DataController::excSqlVec({{"insert into table_pet_explore (id, box_id, team_ids) values (1001, NULL, '')", {}}}));
  ASSERT_TRUE(explore()->loadExploreData());
  ASSERT_EQ(explore()->records().size(), 2u);
  EXPECT_EQ(explore()->findRecord(kRuins)->box_id, "1102");
  EXPECT_EQ(explore()->findRecord(kLake)->box_id, "");
  EXPECT_TRUE(PetExploreManager::getDropTablesSql(2, false).empty());
  EXPECT_TRUE(PetExploreManager::getDropTablesSql(0, true).empty());
  EXPECT_EQ(PetExploreManager::getDropTablesSql(3, true).size(), 2u);
}

// Refresh kinds and the daily reset as a table of steps on the server clock.
TEST_F(ExploreRules, RefreshKindsAndTheDailyResetFollowTheServerTime)
{
  // 70 diamonds pay for the first two refreshes, 20 and 40, and leave 10, too little for the third
  // at 60.
  GameController::getInstance()->setGems(70);
  const std::vector<int> prices = explore()->payPrices();
  ASSERT_EQ(prices, (std::vector<int>{20, 40, 60}));
  enum Step { Answer, Free, Paid, Video };
  struct Case {
    Step step;
    long long at;
    bool done;
    int free;
    int paid;
    int gems;
    int foxTrips;
  };
  constexpr long long kNextDay = kMorning + 86400;
  const Case cases[] = {
      {Answer, kMorning, true, 0, 0, 70, 0},  // first answer: the board is drawn, the day begins
      {Free, kMorning, true, 1, 0, 70, 2},    {Free, kMorning, false, 1, 0, 70, 2},
      {Video, kMorning, true, 0, 0, 70, 2},   {Free, kMorning, true, 1, 0, 70, 2},
      {Paid, kMorning, true, 1, 1, 50, 2},    {Paid, kMorning, true, 1, 2, 10, 2},
      {Paid, kMorning, false, 1, 2, 10, 2},   // 60 diamonds wanted, 10 held: nothing paid, nothing drawn
      {Answer, kMorning + 3600, true, 1, 2, 10, 2},
      {Answer, kNextDay, true, 0, 0, 10, 0},  // a later UTC day: both counts back to 0, trips too
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " at " + std::to_string(c.at));
    DataController::setNetWorkTime(c.at);
    const int manualBefore = explore()->manual_refresh;
    bool done = true;
    switch (c.step) {
      case Answer: (void)explore()->applyServerTime(c.at); break;
      case Free: done = explore()->manualRefresh(false, 0); break;
      // The number already paid today picks the next price: 0 gives 20, 1 gives 40 and 2 gives 60.
      case Paid: done = explore()->manualRefresh(true, prices[explore()->explore_pay_refresh_number]); break;
      case Video: done = explore()->restoreFreeRefresh(); break;
    }
    EXPECT_EQ(done, c.done);
    // Each step is followed by a reload, so all the checks below see what reached the save.
    relaunch();
    EXPECT_EQ(explore()->explore_free_refresh_number, c.free);
    EXPECT_EQ(explore()->explore_pay_refresh_number, c.paid);
    EXPECT_EQ(GameController::getInstance()->getDiamond(kSaveDatabaseName), c.gems);
    if (c.step == Free || c.step == Paid) {
      EXPECT_EQ(explore()->manual_refresh, manualBefore + (c.done ? 1 : 0));
    }
    if (first) {
      // Two trips made today.
      fox()->getPetData()->exploreNumber = 2;
      // The trips have to be saved, because the relaunch of the next step reads the pets from the
      // save again.
      ASSERT_TRUE(pets()->savePet(fox()));
      first = false;
    } else {
      EXPECT_EQ(fox()->getPetData()->exploreNumber, c.foxTrips);
    }
  }
  // The answer at 12:59:30 lies past noon but comes only 3600 seconds after the draw, less than
  // half a day, so it adds no refresh.
  EXPECT_EQ(explore()->automatic_refresh, 2) << "the first answer and the one a day later";
  EXPECT_EQ(explore()->records().size(), 2u);
}

TEST_F(ExploreRules, ARefreshKeepsSitesWithPetsOutAndTalliesNewBoxes)
{
  (void)explore()->applyServerTime(kMorning);
  ASSERT_TRUE(explore()->sendTeam(kRuins, {kSpirit}, kMorning));
  explore()->box_number = "1101,4";
  for (int round = 0; round < 6; ++round) {
    // One free refresh is all a day allows, so each round must earn it back first.
    ASSERT_TRUE(explore()->restoreFreeRefresh());
    ASSERT_TRUE(explore()->manualRefresh(false, 0));
    EXPECT_EQ(explore()->findRecord(kRuins)->team_ids, std::to_string(kSpirit)) << "its expedition goes on";
  }
  int counted = 0;
  for (const std::string& pair : GameController::split(explore()->box_number, ";")) counted += std::atoi(GameController::split(pair, ",")[1].c_str());
  // Boxes come by chance, so only the lower bound is known: the 4 counted before must never be
  // lost.
  EXPECT_GE(counted, 4);
  EXPECT_EQ(explore()->findRecord(kLake)->team_ids, "");
}

// Every refreshed site gets a box (the fox's first buff alone gives a chance of 10000) and only
// the wood box can be drawn: each new box raises its own pair of the tally or adds it with 1; a
// piece that is no pair is dropped, and an empty tally stays empty.
TEST_F(ExploreRules, TheBoxTallyCountsEachNewBoxUnderItsOwnId)
{
  // Works on a copy of the table and sets every box but the wood one to weight 0, so the draw has
  // a single outcome.
  ValueMap expedition = explore()->expeditionTable();
  for (auto& [key, value] : expedition) {
    ValueMap row = value.asValueMap();
    if (row.at("type").asInt() == PetExploreManager::kBoxType && key != std::to_string(kWoodBox)) row["boxProbability"] = Value(0);
    value = Value(row);
  }
  ValueMap buffs;
  buffs["3001"] = Value(entry({{"mode", Value(PetExploreManager::kBoxChance)}, {"influence", Value(0)}, {"position", Value(0)},
                               {"quality", Value(0)}, {"value", Value(10000)}}));
  explore()->setTables(expedition, buffs);
  const int sites = static_cast<int>(explore()->entryIds(PetExploreManager::kSiteType).size());
  ASSERT_GE(sites, 2);
  const std::string wood = std::to_string(kWoodBox);
  // With two sites, "1101,4" becomes "1101,6". In the second tally "1102,3" is kept, while "junk"
  // and the lone "1101" are dropped as they have no count; the first new box then adds "1101,1"
  // and the second raises it to 2.
  const std::pair<std::string, std::string> cases[] = {
      {wood + ",4", wood + "," + std::to_string(4 + sites)},
      {"1102,3;junk;" + wood, "1102,3;" + wood + "," + std::to_string(sites)},
      {"", ""},
  };
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE("tally '" + before + "'");
    explore()->box_number = before;
    ASSERT_TRUE(explore()->saveRecord());
    explore()->refreshExplores();
    EXPECT_EQ(explore()->box_number, after);
    relaunch();
    EXPECT_EQ(explore()->box_number, after) << "saved";
    for (const PetExploreData& record : explore()->records()) EXPECT_EQ(record.box_id, wood) << record.id;
  }
}

TEST_F(ExploreRules, ATeamIsSentComesBackAfterARelaunchAndIsPaidOnce)
{
  useFixedSite(100, 0);
  (void)explore()->applyServerTime(kMorning);
  // Without a box, opening the site's own chest is enough to close the site.
  explore()->findRecord(kRuins)->box_id.clear();
  const int goldBefore = storedGold();
  EXPECT_FALSE(explore()->sendTeam(kRuins, {kFox}, kMorning)) << "the fox is at war";
  pets()->toggleBattlePet(fox(), true);
  ASSERT_EQ(fox()->getPetData()->actStatus, PetData::kAtRest);
  ASSERT_TRUE(explore()->sendTeam(kRuins, {kFox, kSpirit}, kMorning));
  EXPECT_FALSE(explore()->sendTeam(kRuins, {kSpirit}, kMorning)) << "a site takes one team";
  // The fox's ten minutes off the 240 of the table.
  const long long end = kMorning + (explore()->configInt("adventureTime") - 10) * 60LL;
  // The trip lasts (240 - 10) x 60 = 13800 seconds, and its start, team and end have to be read
  // back from the save.
  relaunch();
  const PetExploreData* out = explore()->findRecord(kRuins);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->start_time, std::to_string(kMorning));
  EXPECT_EQ(out->team_ids, "101_102");
  EXPECT_EQ(out->end_time, std::to_string(end));
  EXPECT_EQ(fox()->getPetData()->actStatus, PetData::kExploring);
  EXPECT_EQ(fox()->getPetData()->exploreNumber, 1);
  pets()->toggleBattlePet(fox(), true);
  EXPECT_EQ(fox()->getPetData()->actStatus, PetData::kExploring) << "a pet out cannot go to war";
  explore()->checkPetStates();
  EXPECT_EQ(pets()->getPetById(kSpirit)->getPetData()->actStatus, PetData::kExploring);
  // The end second itself still belongs to the trip; it is over one second later.
  EXPECT_FALSE(explore()->isExploreFinished(*out, end));
  EXPECT_TRUE(explore()->isExploreFinished(*out, end + 1));

  const std::optional<std::string> source = explore()->openChest(kRuins, false);
  ASSERT_TRUE(source.has_value());
  // Opening only records the reward as due. grantDue() pays it, so a stop in between loses
  // nothing.
  EXPECT_EQ(dueRows(), 1);
  rewards()->grantDue(*source, nullptr, MultifunctionControlManager::kGrantOnly, false);
  // A pair doubles the site: 100 x (0.5 + 2).
  EXPECT_EQ(storedGold(), goldBefore + 250);
  explore()->grantDueRewards();
  EXPECT_EQ(storedGold(), goldBefore + 250) << "granted once";
  relaunch();
  EXPECT_EQ(explore()->findRecord(kRuins)->team_ids, "");
  EXPECT_EQ(explore()->findRecord(kRuins)->start_time, "") << "a fresh site";
  EXPECT_EQ(fox()->getPetData()->actStatus, PetData::kAtRest);
}

TEST_F(ExploreRules, TheBoxAndTheSiteCloseTheSiteInEitherOrder)
{
  useFixedSite(100, 0);
  for (bool boxFirst : {true, false}) {
    SCOPED_TRACE(boxFirst ? "box first" : "site first");
    (void)explore()->applyServerTime(kMorning);
    PetExploreData* record = explore()->findRecord(kRuins);
    record->box_id = std::to_string(kWoodBox);
    ASSERT_TRUE(DataController::excSqlVec(PetExploreData::getSaveSql(*record)));
    // Starting 100000 seconds ago, the trip of at most 240 minutes, 14400 seconds, is long over.
    ASSERT_TRUE(explore()->sendTeam(kRuins, {kSpirit}, kMorning - 100000));
    ASSERT_TRUE(explore()->openChest(kRuins, boxFirst).has_value());
    const PetExploreData* half = explore()->findRecord(kRuins);
    // After one half the site stays open: the box first leaves the team out and the pet exploring,
    // the site first brings the pet home and leaves the box.
    EXPECT_EQ(half->box_id.empty(), boxFirst);
    EXPECT_EQ(half->team_ids.empty(), !boxFirst);
    EXPECT_EQ(pets()->getPetById(kSpirit)->getPetData()->actStatus, boxFirst ? PetData::kExploring : PetData::kAtRest);
    ASSERT_TRUE(explore()->openChest(kRuins, !boxFirst).has_value());
    EXPECT_EQ(explore()->findRecord(kRuins)->start_time, "") << "closed";
    EXPECT_EQ(dueRows(), 2);
    ASSERT_TRUE(DataController::excSqlVec({{std::string("delete from ") + MultifunctionControlManager::kDueTable, {}}}));
    // Undoes the trip count and forgets the refresh time, so the second order starts like a new
    // day and applyServerTime() draws the board again.
    pets()->getPetById(kSpirit)->getPetData()->exploreNumber = 0;
    ASSERT_TRUE(pets()->savePet(pets()->getPetById(kSpirit)));
    explore()->pet_explore_refesh_time.clear();
  }
}

// An opened chest killed at each of its writes: the site, the pets and the reward stay together,
// and what was due is granted once at the next opening of the board.
TEST_F(ExploreRules, AChestKilledAtEachWriteIsPaidOnce)
{
  savesafety::installWriteCounter();
  useFixedSite(100, 0);
  (void)explore()->applyServerTime(kMorning);
  explore()->findRecord(kRuins)->box_id.clear();
  ASSERT_TRUE(DataController::excSqlVec(PetExploreData::getSaveSql(*explore()->findRecord(kRuins))));
  ASSERT_TRUE(explore()->sendTeam(kRuins, {kSpirit}, kMorning - 100000));
  const int goldBefore = storedGold();
  const std::string path = DataController::getSavePath();
  const auto restore = savesafety::keepSave();
  const auto open = [] {
    const std::optional<std::string> source = PetExploreManager::getInstance()->openChest(kRuins, false);
    if (!source) _exit(2);
    MultifunctionControlManager::getInstance()->grantDue(*source, nullptr, MultifunctionControlManager::kGrantOnly, false);
  };
  long write = 1;
  // The loop has no fixed end. Each turn kills one write later, and it stops when a run gets
  // through with fewer writes than that.
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    // Both are needed each turn: the file goes back to the starting state, and the objects in
    // memory are read from it again.
    restore();
    relaunch();
    if (!savesafety::runKilledAtWrite(write, open)) break;
    // The save was changed by another process, so the connections are closed and opened again
    // before anything is read.
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(path), DBUtil::OK);
    relaunch();
    const bool back = explore()->findRecord(kRuins)->team_ids.empty();
    const int gold = storedGold();
    const bool due = dueRows() == 1;
    // Three outcomes are allowed: nothing happened, the site is closed with its reward waiting, or
    // it is closed and 100 gold is paid. A closed site without either, or a payment with the row
    // still due, would lose or double the reward.
    EXPECT_TRUE((!back && !due && gold == goldBefore) || (back && due && gold == goldBefore) || (back && !due && gold == goldBefore + 100))
        << "back " << back << " due " << due << " gold " << gold;
    EXPECT_EQ(pets()->getPetById(kSpirit)->getPetData()->actStatus, back ? PetData::kAtRest : PetData::kExploring);
    // Pays what was left waiting. Whichever moment the kill hit, a closed site has then brought
    // exactly 100.
    explore()->grantDueRewards();
    EXPECT_EQ(storedGold(), back ? goldBefore + 100 : goldBefore);
  }
  EXPECT_GE(write, 3);
  restore();
}

}  // namespace
