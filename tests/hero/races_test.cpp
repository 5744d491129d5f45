// Races: unlock conditions, the race in use, performers, names and talent texts.
#include "HeroTestSupport.h"
#include "../support/HostileTables.h"
#include "../support/KillChild.h"
#include "../support/LogCapture.h"

#include "hero/NagaSkillManager.h"
#include "hero/ZevuziDodOrazeru.h"
#include "ui/LocalString.h"

#include <unistd.h>

using namespace herotest;
using statetest::queryValue;

namespace {

// Stands in for the rest of the game behind the race code. Calls that would change other systems
// are noted in vectors and a counter, in call order, so a test can check what was asked for. wood,
// night and refuse are the inputs a test sets beforehand.
class RecordingServices : public RaceServices {
 public:
  int getHomeResourceCount(int id) const override { return id == 93001 ? wood : 0; }
  bool consumeHomeResource(int id, int amount, const SqlBatch& alsoWrite) override
  {
    // Noted before the refusal is decided, so a refused payment shows up in consumed as well.
    consumed.emplace_back(id, amount);
    paidWith = alsoWrite;
    // A refusal returns before the batch runs, so neither the wood nor the race table changes.
    if (refuse) return false;
    wood -= amount;
    // The race's row reaches the save through this call, as part of the payment; the caller hands
    // its statements over instead of writing them itself.
    return DataController::excSqlVec(alsoWrite);
  }
  bool isNight() const override { return night; }
  void changeHeroRace(int id) override { heroRaces.push_back(id); }
  void refreshRaceBuffs() override { ++raceBuffRefreshes; }
  void showUnlockedPopup(const RaceData& race) override { popups.push_back(race.id); }
  void resetHeroSkills(int value) override { skillResets.push_back(value); }

  int wood = 0;
  bool night = false;
  bool refuse = false;
  SqlBatch paidWith;
  std::vector<std::pair<int, int>> consumed;
  std::vector<int> heroRaces;
  std::vector<int> popups;
  int raceBuffRefreshes = 0;
  std::vector<int> skillResets;
};

// Gives each test a manager reset and loaded from the race table, with the recording services in
// place of the game's.
class Races : public HeroTest {
 protected:
  void SetUp() override
  {
    HeroTest::SetUp();
    ZevuziDodOrazeru::resetInstance();
    ZevuziDodOrazeru::setServices(&services);
    races()->createRaceTable();
    ASSERT_TRUE(races()->loadRaces());
  }
  // services is a member of the fixture and dies with it, so the manager must let go of the
  // pointer first.
  void TearDown() override { ZevuziDodOrazeru::setServices(nullptr); }
  static ZevuziDodOrazeru* races() { return ZevuziDodOrazeru::getInstance(); }
  // Builds a record from the table without unlocking the race. kept owns it, so the returned
  // pointer is good until the test ends, also after further calls: a growing vector moves the
  // unique_ptrs, not the records.
  RaceData* tableRecord(int id) { return kept.emplace_back(races()->initRaceData(id, nullptr)).get(); }

  RecordingServices services;
  std::vector<std::unique_ptr<RaceData>> kept;
};

TEST_F(Races, WithoutStoredRacesTheDefaultRaceIsInUse)
{
  EXPECT_TRUE(races()->getRaces().empty());
  // The default race is expressed by a null pointer here, not by a record of its own, so callers
  // have to handle null.
  EXPECT_EQ(races()->getSetOffRace(), nullptr);
  RaceData* fallback = tableRecord(ZevuziDodOrazeru::kDefaultRaceId);
  EXPECT_EQ(fallback->race, 1);
  EXPECT_EQ(fallback->spine, "hero");
  // An id missing from the table still yields a record that carries the id asked for; a null check
  // does not detect it.
  RaceData* unknown = tableRecord(4242);
  EXPECT_EQ(unknown->id, 4242);
  EXPECT_EQ(unknown->race, 1) << "an id without an entry keeps the defaults";
  EXPECT_EQ(unknown->unlockType, 2);
}

TEST_F(Races, ADifficultyAndFloorUnlockNeedsBoth)
{
  RaceData* wolf = tableRecord(104);  // difficulty 2, floor 10
  int called = 0;
  // Floor 9 is stored for difficulty 2 before that difficulty is unlocked. The three checks then
  // fail on the difficulty, fail on the floor (9 < 10), and pass once both hold.
  game()->setMaxFloor(1, 9, 2);
  races()->checkRaceUnlock(wolf, [&] { ++called; });
  EXPECT_EQ(races()->getRaceById(104), nullptr) << "difficulty 2 is not unlocked yet";
  game()->setUnlockDifficulty(1, 2);
  races()->checkRaceUnlock(wolf, [&] { ++called; });
  EXPECT_EQ(races()->getRaceById(104), nullptr) << "floor 9 of difficulty 2 is not floor 10";
  game()->setMaxFloor(1, 10, 2);
  races()->checkRaceUnlock(wolf, [&] { ++called; });
  ASSERT_NE(races()->getRaceById(104), nullptr);
  // Three checks ran, but the callback belongs to the unlock and not to the check, so it is called
  // once.
  EXPECT_EQ(called, 1);
  EXPECT_EQ(services.popups, std::vector<int>{104});
  // The columns are joined into one text: level 1, experience 0, setOff 0 give "100". A new race
  // is therefore not put in use by unlocking it.
  EXPECT_EQ(queryValue("select raceLevel || raceExp || setOff from hero_race where id = 104"), "100");
  // The unlocked difficulty counts from 2 to 4; any other value counts as 1.
  for (const auto& [unlocked, met] : std::vector<std::pair<int, bool>>{{1, false}, {3, true}, {4, true}, {5, false}}) {
    // Floor 10 of difficulty 2 is already stored, so the difficulty alone decides: 3 and 4 cover
    // the required 2, while 5 counts as 1 and falls short.
    game()->setUnlockDifficulty(1, unlocked);
    EXPECT_EQ(races()->isUnlockConditionMet(*wolf), met) << "unlocked difficulty " << unlocked;
  }
  races()->checkRaceUnlock(tableRecord(108), [&] { ++called; });  // unknown unlock type
  races()->checkRaceUnlock(tableRecord(109), [&] { ++called; });  // one part only
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(services.consumed.empty());
}

TEST_F(Races, AHomeResourceUnlockPaysExactlyOnceAndResetsTheNagaPearls)
{
  RaceData* naga = tableRecord(106);  // 50 of resource 93001
  // 40 is below the price of 50. The stock is compared before any payment is tried, which is why
  // consumed stays empty.
  services.wood = 40;
  races()->checkRaceUnlock(naga, nullptr);
  EXPECT_TRUE(services.consumed.empty());
  EXPECT_EQ(races()->getRaceById(106), nullptr);
  // Exactly the price: 50 of 50 must be enough.
  services.wood = 50;
  // Pearl 3 is raised to level 2 first, otherwise the reset to 1 at the end could not be told from
  // an untouched pearl.
  NagaSkillManager::getInstance()->updateData(1, false);
  NagaSkillManager::getInstance()->upgradePearl(3);
  ASSERT_EQ(NagaSkillManager::getInstance()->getPearlLevel(3), 2);
  services.refuse = true;
  races()->checkRaceUnlock(naga, nullptr);
  EXPECT_EQ(races()->getRaceById(106), nullptr) << "a payment that fails unlocks nothing";
  EXPECT_EQ(queryValue("select count(*) from hero_race where id = 106"), "0");
  services.refuse = false;
  // The refused attempt was noted too; without clearing, the comparison below would find two
  // payments.
  services.consumed.clear();
  races()->checkRaceUnlock(naga, nullptr);
  EXPECT_EQ(services.consumed, (std::vector<std::pair<int, int>>{{93001, 50}}));
  bool rowWithPayment = false;
  for (const SqlStatement& statement : services.paidWith) {
    // The row is looked for by the start of its statement, not by position, because the batch may
    // carry other statements. The values are read after the text has matched: the first is the id,
    // the second the level.
    rowWithPayment = rowWithPayment || (statement.sql.rfind("insert into hero_race", 0) == 0 &&
                                        statement.values.at(0) == SqlValue(106LL) && statement.values.at(1) == SqlValue(1LL));
  }
  EXPECT_TRUE(rowWithPayment) << "the race's row, level 1, is written in the payment's own transaction";
  EXPECT_NE(races()->getRaceById(106), nullptr);
  EXPECT_EQ(NagaSkillManager::getInstance()->getPearlLevel(3), 1);
}

TEST_F(Races, RaceRowsOutOfRangeAreRefusedByNameAndUnlockNothingForFree)
{
  // The fixture's races and hand-made ones: 110 unlocking for -50 of resource 93001, 111 of race
  // kind 2147483647, 112 with a slot level "x", 113 of unlock kind "lots" and quality -3 (kinds 1 to
  // 99, qualities 0 to 4, unlock kinds 0 to 2, unlock numbers 0 to 1000000, slot levels 0 to 1000).
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  // The reset comes after the altered tables and the log capture are in place, so the new manager
  // reads those tables and its complaints are captured.
  ZevuziDodOrazeru::resetInstance();
  // Taken at face value, a price of -50 would be met by any stock (10 >= -50), and paying it would
  // raise the wood to 60.
  services.wood = 10;
  RaceData* free = tableRecord(110);
  EXPECT_EQ(free->value, "") << "the row is left out";
  races()->checkRaceUnlock(free, nullptr);
  EXPECT_EQ(races()->getRaceById(110), nullptr);
  EXPECT_TRUE(services.consumed.empty()) << "a negative price pays the player nothing";
  EXPECT_EQ(tableRecord(111)->name, "") << "the row of a kind out of range is left out";
  EXPECT_EQ(tableRecord(112)->attributeNumbers, "");
  // A record without a row has unlock type 2, so the 0 shows that row 113 was kept and its bad
  // value replaced. A bad price or race kind drops the whole row instead.
  EXPECT_EQ(tableRecord(113)->unlockType, 0);
  EXPECT_EQ(tableRecord(113)->quality, 0);
  EXPECT_EQ(tableRecord(106)->unlockType, 2) << "the whole rows stay";
  for (const char* refused : {"row 110, key value, piece 2: -50 is outside 0..1000000; the row is left out",
                              "row 111, key race: 2147483647 is outside 1..99; the row is left out",
                              "row 113, key quality: -3 is outside 0..4; 0 is used",
                              "row 112, key attributeNumbers, piece 2: \"x\" is not a whole number",
                              "row 113, key unlockType: \"lots\" is not a whole number; 0 is used"}) {
    EXPECT_TRUE(log.contains(std::string("table raceHero.plist, ") + refused)) << refused;
  }
}

TEST_F(Races, TalentRowsOutOfRangeAreRefusedByNameAndGrantNothing)
{
  // Hand-made talents beside the fixture's: t4 setting a buff value of 2147483647, t5 a buff id -7,
  // t6 a buff id "lots", t7 a value -40 (ids 1 to 99999999, values 0 to 100000; a text value only
  // fills the description, as t3's do).
  test_support::HostileTables hostile;
  test_support::LogCapture log;
  ZevuziDodOrazeru::resetInstance();
  for (const char* key : {"t4", "t5", "t6", "t7"}) {
    // One bad piece costs the whole row: t6 is refused for its second buff id alone.
    EXPECT_EQ(races()->getTalentRow(key), nullptr) << key;
    EXPECT_EQ(races()->getTalentDescription(key, true), "") << key;
  }
  EXPECT_EQ(races()->getTalentDescription("t1", true), "A1 B C");
  // "|value1" also matches the start of "|value10": it becomes "a" and the 0 stays behind. The
  // later "|value1" is not replaced, since one match is used up per value.
  EXPECT_EQ(races()->getTalentDescription("t3", false), "xa0 y|value1");
  for (const char* refused : {"row t4, key value: 2147483647 is outside 0..100000; the row is left out",
                              "row t5, key buffid, piece 1: -7 is outside 1..99999999",
                              "row t6, key buffid, piece 2: \"lots\" is not a whole number", "row t7, key value: -40 is outside"}) {
    EXPECT_TRUE(log.contains(std::string("table raceTalent.plist, ") + refused)) << refused;
  }
}

TEST_F(Races, OneRaceAtATimeIsInUseAndIdHundredBringsBackTheDefault)
{
  races()->unlockRace(104);
  races()->unlockRace(106);
  races()->setRaceInUse(104);
  ASSERT_NE(races()->getSetOffRace(), nullptr);
  EXPECT_EQ(races()->getSetOffRace()->id, 104);
  EXPECT_EQ(services.raceBuffRefreshes, 0) << "the werewolf's race buffs wait for the night";
  EXPECT_TRUE(services.skillResets.empty()) << "only the naga race resets the hero skills";
  races()->setRaceInUse(106);
  EXPECT_EQ(races()->getSetOffRace()->id, 106);
  // Putting 106 in use has to clear the mark of 104 in the table as well, or two races would be in
  // use after a reload.
  EXPECT_EQ(queryValue("select count(*) from hero_race where setOff = 1"), "1");
  races()->setRaceInUse(ZevuziDodOrazeru::kDefaultRaceId);
  EXPECT_EQ(races()->getSetOffRace(), nullptr);
  EXPECT_EQ(queryValue("select count(*) from hero_race where setOff = 1"), "0");
  // The default race is passed on to the hero as 0, not as its id 100.
  EXPECT_EQ(services.heroRaces, (std::vector<int>{104, 106, 0}));
  EXPECT_EQ(services.skillResets, std::vector<int>{1}) << "the naga race resets them with 1";
  // The count was 0 after the werewolf by day; the switches to 106 and to the default bring it to
  // 2.
  EXPECT_EQ(services.raceBuffRefreshes, 2);
  services.night = true;
  races()->setRaceInUse(104);
  EXPECT_EQ(services.raceBuffRefreshes, 3) << "at night the werewolf's race buffs apply at once";
  races()->setRaceInUse(ZevuziDodOrazeru::kDefaultRaceId);

  races()->setSingingRaces({104});
  // setOff has a third value, 2, for singing races. It does not count as in use, and the next
  // saveAllRaces writes 0 over it.
  EXPECT_EQ(queryValue("select setOff from hero_race where id = 104"), "2");
  races()->saveAllRaces();
  EXPECT_EQ(queryValue("select setOff from hero_race where id = 104"), "0");

  RaceData* before = races()->getRaceById(104);
  // Changed in memory to make the old record distinguishable from the one the second unlock
  // creates.
  before->raceLevel = 5;
  races()->unlockRace(104);
  EXPECT_EQ(races()->getRaceById(104)->raceLevel, 1) << "unlocking again stores a fresh row";
  // The old pointer is read after its record was replaced, so the manager must keep replaced
  // records alive.
  EXPECT_EQ(before->raceLevel, 5) << "old records stay valid";
  ZevuziDodOrazeru::resetInstance();
  races()->loadRaces();
  // Unlocking 104 twice left one row for it: 104 and 106 make two.
  EXPECT_EQ(races()->getRaces().size(), 2u);
}

TEST_F(Races, ShowNamesAndTalentTexts)
{
  DataController::setKTPlayUserNickName("Ada");
  // Race 100 shows the player's own nickname instead of a text from the language table.
  EXPECT_EQ(races()->getRaceShowName(tableRecord(100)), "Ada");
  EXPECT_EQ(races()->getRaceShowName(tableRecord(104)),
            "[" + LocalString::getLocalString("530004") + "]" + LocalString::getLocalString("531004"));
  EXPECT_EQ(races()->getRaceShowName(tableRecord(108)), "");
  // Races 2 to 7 take their bracketed prefix 530000 + race.
  for (int number : {2, 7}) {
    // A bare record is enough, as the show name needs just race and name; 2 and 7 are the ends of
    // the prefixed range.
    RaceData record;
    record.race = number;
    record.name = "531004";
    EXPECT_EQ(races()->getRaceShowName(&record), "[" + LocalString::getLocalString(std::to_string(530000 + number)) + "]" +
                                                     LocalString::getLocalString("531004"))
        << number;
  }
  EXPECT_EQ(races()->getRaceShowName(nullptr), "");
  // Six values: "|value6" is the eleventh placeholder's index 6 and stays empty; seven fill it.
  EXPECT_EQ(races()->getTalentDescription("t1", true), "A1 B C");
  EXPECT_EQ(races()->getTalentDescription("t2", true), "A1 B7 C");
  // "|value10" before "|value1": its first seven characters are taken as "|value1".
  EXPECT_EQ(races()->getTalentDescription("t3", false), "xa0 y|value1");
  EXPECT_EQ(races()->getTalentDescription("none", true), "");
}

// Child: switches the race in use back and forth until it is killed.
[[noreturn]] void switchForever(int readyPipe)
{
  for (int round = 0;; ++round) {
    // Round 0 picks 106 while the test left 104 in use, so the first switch is a real change.
    ZevuziDodOrazeru::getInstance()->setRaceInUse(round % 2 ? 104 : 106);
    // Readiness is reported after one complete switch, so the save has been written by the child
    // at least once before the kill.
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) {
        _exit(3);
      }
    }
  }
}

TEST_F(Races, AKilledSwitchLeavesExactlyOneRaceInUse)
{
  races()->unlockRace(104);
  races()->unlockRace(106);
  races()->setRaceInUse(104);
  // Different delays let the kill land at different points of a switch. Nothing is reset in
  // between, so each child starts from what the previous one left.
  for (const int delayMs : {2, 13, 31}) {
    SCOPED_TRACE(delayMs);
    ASSERT_TRUE(killWriterAfter(delayMs, switchForever));
    EXPECT_EQ(queryValue("pragma integrity_check"), "ok");
    EXPECT_EQ(queryValue("select count(*) from hero_race"), "2");
    // A switch clears one mark and sets another. If the two were written separately, a kill
    // between them would leave zero or two races in use.
    EXPECT_EQ(queryValue("select count(*) from hero_race where setOff = 1"), "1");
  }
}

} // namespace
