// The naga race's pearls, carried pair, skill points and race skills.
#include "HeroTestSupport.h"

#include "../support/HostileTables.h"
#include "../support/LogCapture.h"

#include "battle/BuffData.h"
#include "hero/NagaSkillManager.h"
#include "hero/RaceBuffSource.h"

#include <algorithm>

using namespace herotest;
using statetest::queryValue;

namespace {

// Tests how carried pearls lead to skill points, owned and active skills, and the buffs handed on
// to battle. Upgrading or exchanging a pearl makes the manager work out the skills again from the
// carried pair, adding rune buffs from the service given here, which has runes for skills 1 and 4
// and none for others. The manager is shared between tests, so the fixture loads it afresh in each
// SetUp, and table changes have to be undone by the test that makes them. Hero level is set
// directly on the hero manager, after which the points must be recalculated.
class RuneServices : public NagaServices {
 public:
  std::optional<NagaRuneInUse> getRuneData(int skillId) const override
  {
    if (skillId == 4) {
      return NagaRuneInUse{"", "0", "icon_rune_a"};
    }
    if (skillId == 1) {
      return NagaRuneInUse{"", "777", "icon_rune_b"};
    }
    return std::nullopt;
  }
};

class Naga : public HeroTest {
 protected:
  // The order matters: the rune service and hero level 10 are in place before updateData, which
  // works out rune buffs and skill points from them.
  void SetUp() override
  {
    HeroTest::SetUp();
    NagaSkillManager::setServices(&runes);
    naga()->setUseTempTable(false);
    ASSERT_TRUE(naga()->createTables());
    heroes()->nowLevel = 10;
    naga()->updateData(1, false);
  }
  // The manager holds a plain pointer to the fixture's runes member, so it is cleared before the
  // fixture is destroyed.
  void TearDown() override { NagaSkillManager::setServices(nullptr); }
  static NagaSkillManager* naga() { return NagaSkillManager::getInstance(); }
  // Looks a skill up by id, since its place in the list is not its number. The list owns the
  // object; null means no such skill.
  static NagaSkillData* skill(int id)
  {
    for (const auto& s : naga()->getSkills()) {
      if (s->id == id) {
        return s.get();
      }
    }
    return nullptr;
  }
  RuneServices runes;
};

TEST_F(Naga, SkillPointsAreTheHeroLevelLessWhatThePearlsCost)
{
  EXPECT_EQ(naga()->getSkillPoints(), 10);
  naga()->upgradePearl(1);
  naga()->upgradePearl(1);  // type 1 costs 2 and then 3
  EXPECT_EQ(naga()->getPearlLevel(1), 3);
  EXPECT_EQ(naga()->getSkillPoints(), 5);
  // The joined digits are pearl one's level 3, then the carried types 1 on the left and 2 on the
  // right, which shows that an upgrade is written to the table at once.
  EXPECT_EQ(queryValue("select table_skill_naga_magic_pearl_one || table_skill_naga_left_carry || "
                       "table_skill_naga_right_carry from skill_naga"),
            "312");
  const NagaBallData* pearl = naga()->getPearls()[0].get();
  EXPECT_EQ(pearl->skillPointToNextLevel, 4);
  heroes()->nowLevel = 8;
  naga()->updateSkillPoints();
  // Level 8 less the 5 points spent leaves 3. At level 9 exactly 4 are left, and that is enough.
  EXPECT_FALSE(naga()->canUpgradeSkill(pearl)) << "3 points, 4 needed";
  heroes()->nowLevel = 9;
  naga()->updateSkillPoints();
  EXPECT_TRUE(naga()->canUpgradeSkill(pearl));
  // Four upgrades lead from level 1 to 5; the fifth has no level to go to and changes nothing.
  for (int i = 0; i < 5; ++i) {
    naga()->upgradePearl(2);
  }
  EXPECT_EQ(naga()->getPearlLevel(2), 5);
  EXPECT_FALSE(naga()->canUpgradeSkill(naga()->getPearls()[1].get())) << "level 5 costs nothing: never upgradable";
  // There is no pearl of type 7, and the call has to pass without effect.
  naga()->upgradePearl(7);
  EXPECT_TRUE(naga()->resetSkills(1));
  EXPECT_EQ(naga()->getPearlLevel(1), 1);
  // The reset takes the type 2 pearl back too: all pearls stand at level 1, which costs nothing,
  // so the points equal hero level 9.
  EXPECT_EQ(naga()->getSkillPoints(), 9);
}

TEST_F(Naga, ThePearlLevelEntryGivesTextsPointsAndBuffs)
{
  NagaBallData fresh;
  fresh.loadLevelData({});
  EXPECT_TRUE(fresh.name.empty());
  EXPECT_EQ(fresh.skillPointToNextLevel, 0);
  const NagaBallData* first = naga()->getPearls()[0].get();
  // A semicolon parts the buffs and a comma parts an id from its value. Buff 11 has no value,
  // which stays distinct from a value of 0.
  ASSERT_EQ(first->buffs.size(), 2u) << "\"11;;12,30\": the empty piece is skipped";
  EXPECT_EQ(first->buffs[0].buffId, 11);
  EXPECT_FALSE(first->buffs[0].value.has_value());
  EXPECT_EQ(first->buffs[1].buffId, 12);
  EXPECT_EQ(first->buffs[1].value, 30);
  EXPECT_TRUE(first->carried);
  EXPECT_FALSE(naga()->getPearls()[2]->carried);
  EXPECT_EQ(naga()->getLeftPearl(), first);
}

TEST_F(Naga, CarriedPearlsDecideWhichSkillsAreOwnedAndActive)
{
  // The first argument picks the side, false being the right one, so the carried types become 1
  // and 3.
  naga()->setCarryPearl(false, 3);
  naga()->upgradePearl(1);
  naga()->upgradePearl(1);
  naga()->upgradePearl(3);  // carried: type 1 at 3, type 3 at 2
  EXPECT_TRUE(skill(1)->owned);
  EXPECT_TRUE(skill(1)->active);
  EXPECT_TRUE(skill(2)->owned);
  EXPECT_FALSE(skill(2)->active) << "limit 3 not reached by the type 3 pearl";
  EXPECT_FALSE(skill(3)->owned);
  EXPECT_TRUE(skill(5)->active) << "two of three listed types carried at the limit";
  // Skill 5 replaces skill 4: 4 takes 5's buffs; skill 4's rune adds "0": nothing, but its icon.
  EXPECT_EQ(skill(4)->buffId, "904;905");
  EXPECT_EQ(skill(4)->runeIcon, "icon_rune_a.png");
  // The rune's buff is appended to the skill's own with a semicolon. A skill without a rune gets
  // the placeholder icon, and the file ending is added to the name the service returns.
  EXPECT_EQ(skill(1)->buffId, "900;777");
  EXPECT_EQ(skill(2)->runeIcon, "icon_rune_none.png");
  std::vector<int> bar;
  for (const NagaSkillData* s : naga()->getActiveSkillArray()) {
    bar.push_back(s->id);
  }
  EXPECT_EQ(bar, std::vector<int>{1}) << "lasting skills stay off the skill bar";
  NagaSkillData pair;
  pair.initData(3, {});
  pair.needBall = "1,2";
  // The carried pair is still 1 and 3; the skill counts as owned because the check judges the two
  // pearls it is given, not the manager's.
  pair.checkPearlPair(naga()->getPearls()[0].get(), naga()->getPearls()[1].get());
  EXPECT_TRUE(pair.owned);
}

// The skill bar holds the active skills of kind 1 only, by ascending skill number whatever the
// order of the skill list.
TEST_F(Naga, TheSkillBarListsActiveBarSkillsBySkillNumber)
{
  const auto& skills = naga()->getSkills();
  ASSERT_EQ(skills.size(), 5u);
  // Both entries that must stay out, the one of kind 2 and the inactive one, have number 0, so
  // either would come first if it slipped through. The others, numbered 3, 1 and 2, must come out
  // as the second, fourth and first skill of the list.
  const struct {
    bool active;
    int type;
    int number;
  } looks[] = {{true, 1, 3}, {true, 1, 1}, {true, 2, 0}, {true, 1, 2}, {false, 1, 0}};
  for (size_t i = 0; i < skills.size(); ++i) {
    skills[i]->active = looks[i].active;
    skills[i]->skillType = looks[i].type;
    skills[i]->skillNumber = looks[i].number;
  }
  std::vector<int> bar;
  for (const NagaSkillData* s : naga()->getActiveSkillArray()) bar.push_back(s->id);
  EXPECT_EQ(bar, (std::vector<int>{skills[1]->id, skills[3]->id, skills[0]->id}));
}

TEST_F(Naga, AReplacingSkillPassesItsBuffsOnlyToASkillThatIsActive)
{
  // Carried types 1 and 2 at level 2: skill 5 (two of 1, 2, 3 at 2) is active and replaces skill 4,
  // which needs types 1 and 3 and is not.
  naga()->upgradePearl(1);
  naga()->upgradePearl(2);
  ASSERT_TRUE(skill(5)->active);
  ASSERT_FALSE(skill(4)->active);
  // Skill 4 keeps its own buff. With types 1 and 3 carried it is active, and the same replacement
  // gives it "904;905" instead.
  EXPECT_EQ(skill(4)->buffId, "903");
}

// What the race source hands the buff manager: the active skills with their buff texts, and one
// record per buff of each carried pearl, the pearl's value over the table's first value.
TEST_F(Naga, TheRaceSourceGivesTheActiveSkillsAndTheCarriedPearlsBuffRecords)
{
  auto row = [](int value) {
    return cocos2d::Value(cocos2d::ValueMap{{"target_type", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(54)})},
                                            {"target_value", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(value)})},
                                            {"target_value2", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)})},
                                            {"target_value3", cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(0)})},
                                            {"source", cocos2d::Value(12)}});
  };
  // The table's first values, 4 for buff 11 and 5 for buff 12, differ from the pearl's 30, so each
  // record shows where its value came from.
  BuffTables::overrideTable("vornEventBuff.plist", {{"11", row(4)}, {"12", row(5)}});
  FeatureBuffSource none;
  RaceBuffSource source(&none, nullptr);
  naga()->upgradePearl(1);
  naga()->upgradePearl(1);
  std::vector<int> active;
  for (const NagaSkillData* s : naga()->getActiveNagaSkills()) active.push_back(s->id);
  // Without this, two empty lists would compare equal and prove nothing.
  ASSERT_FALSE(active.empty());
  std::vector<int> given;
  for (const NagaSkillEffect& s : source.activeNagaSkills()) {
    given.push_back(s.skillId);
    if (s.skillId == 1) {
      EXPECT_EQ(s.effect, "900;777");
      EXPECT_EQ(s.skillType, 1);
    }
  }
  EXPECT_EQ(given, active);

  // The carried pair is types 1 and 2; type 1 at level 3 is read again here, at level 1.
  NagaBallData* left = naga()->getLeftPearl();
  ASSERT_EQ(naga()->resetSkills(1), true);
  left = naga()->getLeftPearl();
  ASSERT_EQ(left->level, 1);
  // The pearl's own list is emptied on purpose: records for buffs 11 and 12 still appear, so the
  // source takes them from the pearl's level row and not from this list.
  left->buffs.clear();
  const std::vector<BuffPtr> records = source.carriedPearlBuffs();
  // The records already hold their values, so the override is removed before the checks; a failing
  // ASSERT returns early and would otherwise leave it to later tests.
  BuffTables::clearOverrides();
  ASSERT_GE(records.size(), 2u) << "\"11;;12,30\" of the left pearl first";
  EXPECT_EQ(records[0]->id, 11);
  EXPECT_EQ(records[0]->target_value, std::vector<int>{4}) << "no value: the table's";
  EXPECT_EQ(records[1]->id, 12);
  EXPECT_EQ(records[1]->target_value, std::vector<int>{30});
  EXPECT_EQ(records.size(), 2u + naga()->getRightPearl()->buffs.size());
}

TEST_F(Naga, SkillPointsGoBelowZeroWhenThePearlsCostMoreThanTheHeroLevel)
{
  naga()->upgradePearl(1);
  naga()->upgradePearl(1);  // 2 and 3 points
  heroes()->nowLevel = 2;
  naga()->updateSkillPoints();
  // Hero level 2 less the 5 points spent gives -3. The debt is kept rather than cut to 0, so
  // raising the hero to level 5 would just bring the points back to 0.
  EXPECT_EQ(naga()->getSkillPoints(), -3);
  EXPECT_FALSE(naga()->hasUpgradableSkill());
}

TEST(NagaSkillPearls, BothPearlsOfACombinationMustReachItsLimit)
{
  auto pearl = [](int type, int level) {
    NagaBallData p;
    p.type = static_cast<NagaBallData::MagicPearlType>(type);
    p.level = level;
    return p;
  };
  struct Case {
    NagaBallData left, right;
    const char* needBall;
    const char* limits;
    bool owned, active;
  };
  // Semicolons part the combinations in needBall, and the limits stand in the same order. With
  // "1,3;2,4" and "3;1", the carried types 1 and 3 match the first combination and its limit 3;
  // the type 3 pearl at level 2 misses it, so the skill is owned but not active. The limit 1
  // belongs to the pair 2 and 4 and does not help.
  const Case cases[] = {
      {pearl(1, 3), pearl(3, 2), "1,3;2,4", "2;1", true, true},
      {pearl(1, 3), pearl(3, 2), "1,3;2,4", "3;1", true, false},
      {pearl(1, 2), pearl(2, 5), "1,2", "2", true, true},   // the left pearl exactly at the limit
      {pearl(1, 5), pearl(2, 2), "1,2", "2", true, true},   // the right one
      {pearl(1, 1), pearl(2, 5), "1,2", "2", true, false},
      {pearl(1, 5), pearl(2, 5), "1,3", "1", false, false},
      {pearl(2, 1), pearl(4, 1), "1,2,4", "1", true, true},  // two of three listed types
  };
  for (const Case& c : cases) {
    NagaSkillData skill;
    skill.needBall = c.needBall;
    skill.ballLevelLimit = c.limits;
    skill.updateActiveState(&c.left, &c.right);
    EXPECT_EQ(skill.owned, c.owned) << c.needBall << " / " << c.limits;
    EXPECT_EQ(skill.active, c.active) << c.needBall << " / " << c.limits;
    // The illustrated book asks about the pair alone: levels play no part.
    NagaSkillData book;
    book.needBall = c.needBall;
    book.checkPearlPair(&c.left, &c.right);
    EXPECT_EQ(book.owned, c.owned) << c.needBall;
    EXPECT_FALSE(book.active);
  }
}

TEST_F(Naga, ResetsKeepSetCarriedTypesAndTheDreamModeWritesOnlyItsCopy)
{
  naga()->setCarryPearl(true, 3);
  naga()->setCarryPearl(false, 4);
  EXPECT_TRUE(naga()->resetSkills(1));
  EXPECT_EQ(naga()->getLeftCarryType(), 3);
  EXPECT_EQ(naga()->getRightCarryType(), 4);
  // Type 0 means that no pearl is set on that side. A reset fills such gaps with types 1 and 2 but
  // leaves a type already chosen alone.
  naga()->setCarryPearl(true, 0);
  naga()->setCarryPearl(false, 0);
  naga()->resetSkills(1);
  EXPECT_EQ(naga()->getLeftCarryType(), 1);
  EXPECT_EQ(naga()->getRightCarryType(), 2);

  naga()->updateData(2, false);
  naga()->upgradePearl(4);
  // The save reports success although the dream mode's main table gets no row. The copy back, by
  // contrast, returns false here.
  EXPECT_TRUE(naga()->saveData(2));
  EXPECT_EQ(queryValue("select count(*) from skill_naga_dl"), "0");
  EXPECT_FALSE(naga()->copyTables(2, true, false));
  EXPECT_FALSE(naga()->copyTables(1, false, false));
  ASSERT_TRUE(naga()->copyTables(1, false, true));
  // The run copy has left type 1 from the last mode 1 reset; the mode 2 work in between did not
  // touch that row.
  EXPECT_EQ(queryValue("select table_skill_naga_left_carry from skill_naga_temp"), "1");
}

TEST_F(Naga, PearlAndSkillValuesOutOfRangeAreRefusedByNameWhenTheTablesAreRead)
{
  // Hand-made rows: pearl 1 at level 2 costing -30 points to pass, at level 3 giving a buff value of
  // 2147483647, a level "lots" and a pearl kind 9; skill 1 costing -5 mana, skill 2 cooling down
  // "nan" seconds, skill 3 needing pearl kind 9, skill 5 replacing skill 99 that no row has (kinds 1
  // to 4, levels 1 to 5, points 0 to 100, buff values 0 to 100000, costs 0 to 1000, cooldowns 0 to 3600).
  {
    test_support::HostileTables hostile;
    test_support::LogCapture log;
    // The manager keeps the tables it has read, so the hand-made rows take effect after a reload,
    // and updateData then rebuilds pearls and skills from them.
    naga()->reloadTables();
    naga()->updateData(1, false);
    naga()->upgradePearl(1);
    naga()->upgradePearl(1);
    EXPECT_EQ(naga()->getPearlLevel(1), 3);
    // Going from level 1 to 2 costs the usual 2. The refused -30 for the next step counts as 0, so
    // 8 points remain instead of 38.
    EXPECT_EQ(naga()->getSkillPoints(), 10 - 2 - 0) << "a negative price gives no points";
    EXPECT_TRUE(naga()->getPearls()[0]->buffs.empty()) << "the refused level 3 row grants nothing";
    std::vector<int> ids;
    for (const auto& s : naga()->getSkills()) ids.push_back(s->id);
    std::sort(ids.begin(), ids.end());
    // Skills 1 and 3 are dropped whole for a bad cost and a bad pearl kind. Skills 2 and 5 stay
    // with one value replaced: the cooldown becomes 3600, the longest allowed, and the replaced
    // skill 0, meaning none.
    EXPECT_EQ(ids, (std::vector<int>{2, 4, 5}));
    EXPECT_FLOAT_EQ(skill(2)->CD, 3600.0f);
    EXPECT_EQ(skill(5)->replaceSkilId, 0);
    for (const char* refused :
         {"nagaBall.plist, row 2, key skillPointToNextLevel: -30 is outside 0..100; 0 is used",
          "nagaBall.plist, row 3, key buffID value: 2147483647 is outside 0..100000; the row is left out",
          "nagaBall.plist, row 4, key level: \"lots\" is not a whole number", "nagaBall.plist, row 21, key type: 9 is outside 1..4",
          "nagaSkill.plist, row 1, key cost: -5 is outside 0..1000", "nagaSkill.plist, row 2, key CD: \"nan\" is not a number",
          "nagaSkill.plist, row 3, key needBall, piece 2: 9 is outside 1..4",
          "nagaSkill.plist, row 5, key replaceSkilId: skill 99 is in no row; 0 is used"}) {
      EXPECT_TRUE(log.contains(std::string("table ") + refused)) << refused;
    }
  }
  // The hand-made tables are gone at the end of the block, but the shared manager still holds
  // their rows. Reading again gives later tests the normal ones.
  naga()->reloadTables();
  naga()->updateData(1, false);
}

} // namespace
