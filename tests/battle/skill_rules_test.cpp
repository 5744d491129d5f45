// Skill costs, points, unlocking, raising and resetting; runes and their refunds.
#include "SkillTestSupport.h"
#include "state/GameController.h"

using namespace battletest;

namespace {

// The tests fill skill and rune rows through install(), set the hero and battle state on testHero
// and port, and then read the results back through skills() and manager().
class SkillRules : public SkillTest {};

TEST_F(SkillRules, CostFromHeroLevelRunesAndSuits)
{
  struct CostCase {
    int heroLevel;
    // In ten-thousandths: 2500 is a factor of 0.25, so 10 becomes 12.5 and is cut to 12. The
    // bounds themselves are outside the range, so 10000 and -10000 leave 10 unchanged, while -9999
    // still counts and brings the cost down to 0.
    int runeValue;  // 0: no rune
    // Taken off as whole points, and the cost stops at 0: a reduction of 50 on a cost of 10 gives
    // 0, not -40.
    int suitReduction;
    int expected;
  };
  // Base 10 + (level - 1) / 2; a rune factor between -1 and 1 scales it; a suit takes some off.
  const CostCase cases[] = {{1, 0, 0, 10},      {4, 0, 0, 11},     {5, 0, 0, 12},    {1, 2500, 0, 12},
                            {1, -5000, 0, 5},   {1, 10000, 0, 10}, {1, 20000, 0, 10}, {1, 0, 3, 7},
                            {1, 0, 50, 0},      {1, -10000, 0, 10}, {1, -9999, 0, 0}};
  class SuitSource : public EquipmentBuffSource {
   public:
    int reduction = 0;
    std::vector<SuitEffect> getActiveSuits() const override
    {
      // A reduction of 0 yields an empty list, so those cases run with no active suit at all
      // rather than with a suit worth nothing.
      return reduction > 0 ? std::vector<SuitEffect>{{405, reduction, 0, 0, 0}} : std::vector<SuitEffect>{};
    }
  } suits;
  manager().setSources({&suits, &hero, nullptr});
  for (const CostCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.heroLevel) + " " + std::to_string(c.runeValue) + " " + std::to_string(c.suitReduction));
    testHero.level = c.heroLevel;
    suits.reduction = c.suitReduction;
    // The last number of a skill's level entry is its base cost, here 10. The rune carries one
    // effect, kind 1053, with the value of the case.
    install({{2010, 11, 0, 0, 3, 1, {{10, 5, 10}}}}, {{3001, 2010, 1, {{{1053}, {c.runeValue}}}}});
    ASSERT_TRUE(skills().upgradeSkill(1, skills().getSkillData(2010)));
    RunesData* rune = skills().getRunes().at(0);
    // Without this step the rune stays unlearned and unselected, which is how a case with value 0
    // runs without a rune.
    if (c.runeValue != 0) {
      skills().unlockRune(1, rune);
      skills().selectRune(1, rune, 2010);
    }
    // The cost is worked out again once hero level, suit and rune are all in place, so the check
    // sees the three together.
    skills().refreshSkillCosts();
    EXPECT_EQ(skills().getSkillData(2010)->getCost(), c.expected);
  }
  // Two 1053 entries: the last one's factor (-0.5) is taken, not their sum (-0.25).
  testHero.level = 1;
  suits.reduction = 0;
  // The numbers tell the possible readings apart: the first entry alone would give 12, the sum 7.5
  // cut to 7, and the last entry alone gives 5.
  install({{2010, 11, 0, 0, 3, 1, {{10, 5, 10}}}}, {{3001, 2010, 1, {{{1053, 1053}, {2500, -5000}}}}});
  ASSERT_TRUE(skills().upgradeSkill(1, skills().getSkillData(2010)));
  RunesData* rune = skills().getRunes().at(0);
  skills().unlockRune(1, rune);
  skills().selectRune(1, rune, 2010);
  skills().refreshSkillCosts();
  EXPECT_EQ(skills().getSkillData(2010)->getCost(), 5);
}

// The last suit effect of kind 405 takes its value off, only while the dungeon has a hero; a level
// whose base cost is below 1 leaves the cost as it was; level 0 shows the values of level 1.
TEST_F(SkillRules, CostKeepsItsValueBelowABaseOfOneAndTakesTheLastSuitReduction)
{
  // Hands out the list as it stands, so a test can put several effects of the same kind in it and
  // choose their order.
  class SuitSource : public EquipmentBuffSource {
   public:
    std::vector<SuitEffect> effects;
    std::vector<SuitEffect> getActiveSuits() const override { return effects; }
  } suits;
  manager().setSources({&suits, &hero, nullptr});
  testHero.level = 5;  // (5 - 1) / 2 = 2 onto the base cost
  install({{2010, 11, 0, 0, 3, 1, {{10, 5, 10}, {20, 6, 0}}}}, {});
  SkillData* skill = skills().getSkillData(2010);
  suits.effects = {{405, 5, 0, 0, 0}, {405, 2, 0, 0, 0}};
  skill->setLevel(1);
  EXPECT_EQ(skill->getCost(), 12 - 2) << "the last effect's 2, not the first's 5";
  port.hero = false;
  // Changing the flag does not touch the skill; the refresh makes it work out its cost again
  // without the reduction.
  skill->refreshCost();
  EXPECT_EQ(skill->getCost(), 12) << "no dungeon hero, no suit reduction";
  port.hero = true;
  skill->refreshCost();
  ASSERT_EQ(skill->getCost(), 10);
  // Level 2 has a base cost of 0. Had the usual sum been applied, the cost would be 0 + 2 - 2 = 0,
  // so the 10 below shows that the old value was kept while the attribute did change.
  skill->setLevel(2);
  EXPECT_EQ(skill->getAttribute1(), 20);
  EXPECT_EQ(skill->getCost(), 10) << "a base cost of 0 keeps the cost it had";
  skill->setLevel(0);
  EXPECT_EQ(skill->getAttribute1(), 10) << "an unlearned skill shows level 1";
  EXPECT_EQ(skill->getCost(), 10);
  // The source is a local of this test, so the manager must let go of its address before the test
  // returns.
  manager().setSources({nullptr, &hero, nullptr});
}

// Each condition for using a skill is tried with the others met, so a refusal can be put down to
// the one being changed.
TEST_F(SkillRules, UnlearnedSkillShowsItsFirstLevelAndCannotBeUsed)
{
  port.status = 0;
  port.mp = 100;
  install({{2010, 11, 0, 0, 3, 1, {{10, 5, 4}, {20, 6, 8}}}}, {});
  SkillData* skill = skills().getSkillData(2010);
  EXPECT_EQ(skill->getLevel(), 0);
  EXPECT_EQ(skill->getAttribute1(), 10);
  // Status 0 and 100 mana allow the use, so only level 0 stands in the way.
  EXPECT_FALSE(skill->canUse());
  skill->setLevel(2);
  EXPECT_EQ(skill->getAttribute1(), 20);
  EXPECT_TRUE(skill->canUse());
  for (int status = 0; status <= 9; ++status) {
    port.status = status;
    // Statuses 1 and 3 to 7 block the skill; 0, 2, 8 and 9 let it through.
    const bool forbidden = status == 1 || (status >= 3 && status <= 7);
    EXPECT_EQ(skill->canUse(), !forbidden) << "status " << status;
  }
  port.status = 0;
  // One less than the level 2 cost of 8.
  port.mp = 7;
  EXPECT_FALSE(skill->canUse());
  ASSERT_EQ(skill->getCost(), 8);
  port.mp = 8;
  EXPECT_TRUE(skill->canUse()) << "a cost of all the mana left can be paid";
  // No skill on the floors 1000 to 1999 (the floor held in memory, as in a run).
  GameController* game = GameController::getInstance();
  // The controller is shared through getInstance(), so its flag is kept here and put back after
  // the floor checks.
  const bool writes = game->getWhriteToDb();
  game->setWhriteToDb(false);
  for (const auto& [floor, usable] : {std::pair{999, true}, {1000, false}, {1999, false}, {2000, true}}) {
    game->setCurrentFloor(floor);
    EXPECT_EQ(skill->canUse(), usable) << "floor " << floor;
  }
  // The floor goes back to 0 while writing is still off; only then does the flag get its old
  // value.
  game->setCurrentFloor(0);
  game->setWhriteToDb(writes);
  // A missing entry differs from an entry with base cost 0: here the cost drops to 0 instead of
  // keeping its former value.
  skill->setLevel(3);  // no entry for level 3: zeroed values
  EXPECT_EQ(skill->getAttribute1(), 0);
  EXPECT_EQ(skill->getCost(), 0);
}

TEST_F(SkillRules, PassivePointsAndAlternativeActiveSkills)
{
  testHero.level = 10;
  // In each row the second number is the kind, the third and fourth name a kind and the levels
  // needed in it, and the fifth is the highest level. So 2010, 2011 and 2021 all need two levels
  // in kind 10.
  install({{1001, 10, 0, 0, 9, 1, {{1, 0, 0}}}, {1002, 20, 0, 0, 9, 2, {{1, 0, 0}}},
           {2010, 11, 10, 2, 3, 3, {{1, 0, 0}}}, {2011, 11, 10, 2, 3, 4, {{1, 0, 0}}},
           {2021, 21, 10, 2, 3, 5, {{1, 0, 0}}}},
          {});
  SkillData* otherKind = skills().getSkillData(2021);
  ASSERT_NE(otherKind, nullptr);
  SkillData* passiveA = skills().getSkillData(1001);
  SkillData* passiveB = skills().getSkillData(1002);
  SkillData* activeA = skills().getSkillData(2010);
  SkillData* activeB = skills().getSkillData(2011);
  EXPECT_FALSE(skills().upgradeSkill(1, activeA));  // needs two passive levels first
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(skills().upgradeSkill(1, passiveA));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(skills().upgradeSkill(1, passiveB));
  // Ten points from hero level 10, less 3 + 4 passive levels.
  EXPECT_EQ(skills().getSkillPoints(), 3);
  EXPECT_TRUE(skills().isSkillUnlocked(activeA));
  EXPECT_TRUE(skills().isSkillUnlocked(activeB));
  ASSERT_TRUE(skills().upgradeSkill(1, activeA));
  EXPECT_EQ(skills().getSkillPoints(), 3);  // active skills spend no point
  // Both are of kind 11, so the one already learned locks the other even though its passive
  // requirement is still met.
  EXPECT_FALSE(skills().isSkillUnlocked(activeB));
  EXPECT_FALSE(skills().upgradeSkill(1, activeB));
  EXPECT_TRUE(skills().isSkillUnlocked(otherKind)) << "only a skill of the same kind takes the place";
  // An active skill stops at its highest level, 3.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(skills().upgradeSkill(1, activeA));
  EXPECT_FALSE(skills().upgradeSkill(1, activeA));
  EXPECT_EQ(activeA->getLevel(), 3);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(skills().upgradeSkill(1, passiveA));
  // Refused for want of points, not for the level: the skill could go up to 9, but 6 + 4 levels
  // have used up all ten points.
  EXPECT_FALSE(skills().upgradeSkill(1, passiveA));
  EXPECT_EQ(passiveA->getLevel(), 6);
  // Reloaded, the points are the hero's level less both passive kinds' levels: 10 - 6 - 4.
  skills().reloadForMode(1, false);
  EXPECT_EQ(skills().getSkillPoints(), 0);
  // The skills are looked up again after the reload instead of going on with the earlier pointers.
  passiveA = skills().getSkillData(1001);
  activeB = skills().getSkillData(2011);

  EXPECT_TRUE(skills().resetSkills(1));
  EXPECT_EQ(skills().getSkillPoints(), 10);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(skills().upgradeSkill(1, passiveA));
  // Open again because the reset took 2010 back to level 0 and two new levels in kind 10 meet the
  // requirement.
  EXPECT_TRUE(skills().isSkillUnlocked(activeB));
  // The reset was stored: a reload reads the levels back.
  skills().reloadForMode(1, false);
  EXPECT_EQ(skills().getSkillData(1001)->getLevel(), 2);
  EXPECT_EQ(skills().getSkillData(2010)->getLevel(), 0);
}

TEST_F(SkillRules, RaisedKind21SkillsAreOfferedOnTheItemBarExcept2021)
{
  // 2030 needs one level in kind 21, so 2021 has to be raised first.
  install({{2021, 21, 0, 0, 3, 1, {{1, 0, 0}}}, {2030, 21, 21, 1, 3, 2, {{1, 0, 0}}}}, {});
  ASSERT_TRUE(skills().upgradeSkill(1, skills().getSkillData(2021)));
  ASSERT_TRUE(skills().upgradeSkill(1, skills().getSkillData(2030)));
  EXPECT_EQ(testHero.offered, std::vector<int>{2030});
}

TEST_F(SkillRules, WritingOffRaisesWithoutStoring)
{
  install({{1001, 10, 0, 0, 9, 1, {{1, 0, 0}}}}, {});
  skills().setSaveEnabled(false);
  // The level does go up; the false result reports that nothing was stored. The reload below
  // therefore finds level 0.
  EXPECT_FALSE(skills().upgradeSkill(1, skills().getSkillData(1001)));
  EXPECT_EQ(skills().getSkillData(1001)->getLevel(), 1);
  skills().reloadForMode(1, false);
  EXPECT_EQ(skills().getSkillData(1001)->getLevel(), 0);
}

TEST_F(SkillRules, RuneLevelsStopAtTheirRaceLimit)
{
  // Twelve identical levels for both runes.
  std::vector<std::pair<std::vector<int>, std::vector<int>>> levels(12, {{1}, {1}});
  install({{2010, 11, 0, 0, 3, 1, {{1, 0, 0}}}}, {{3001, 2010, 1, levels}, {4001, 2010, 2, levels}});
  RunesData* rune = skills().getRunes().at(0);
  skills().unlockRune(1, rune);
  EXPECT_EQ(rune->getLevel(), 1);
  skills().unlockRune(1, rune);
  EXPECT_EQ(rune->getLevel(), 1);
  // More tries than there are levels, so the surplus calls must leave the rune at its top level.
  for (int i = 0; i < 15; ++i) skills().upgradeRune(1, rune);
  EXPECT_EQ(rune->getLevel(), 12);
  skills().unlockRune(1, rune);
  EXPECT_EQ(rune->getLevel(), 12) << "unlocking a learned rune changes nothing";
  testHero.race = 6;
  RunesData* naga = skills().getRunes().at(1);
  for (int i = 0; i < 15; ++i) skills().upgradeRune(1, naga);
  // This rune has twelve table levels as well, so the stop at 7 comes from a limit and not from
  // the table running out. It was never unlocked: upgrading alone took it up from level 0.
  EXPECT_EQ(naga->getLevel(), 7);
}

TEST_F(SkillRules, ResettingRunesRefundsTheLevelsPaidFor)
{
  std::vector<std::pair<std::vector<int>, std::vector<int>>> levels(4, {{1}, {1}});
  // The last list of a rune row holds the price of each level, starting with level 1.
  install({{2010, 11, 0, 0, 3, 1, {{1, 0, 0}}}},
          {{3001, 2010, 1, levels, {100, 200, 0, 800}}, {3002, 2010, 2, levels, {50}}, {4001, 2010, 3, levels, {7}},
           {4000, 2010, 4, levels, {9}}});
  const auto rune = [&](int id) {
    for (RunesData* r : skills().getRunes()) {
      if (r->getRuneId() == id) return r;
    }
    // The cast is needed because both returns of the lambda must deduce the same type; a bare
    // nullptr would not compile.
    return static_cast<RunesData*>(nullptr);
  };
  RunesData* first = rune(3001);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(rune(4000), nullptr);
  ASSERT_NE(rune(4001), nullptr);
  for (int i = 0; i < 3; ++i) skills().upgradeRune(1, first);
  skills().selectRune(1, first, 2010);
  skills().unlockRune(1, rune(4001));
  skills().unlockRune(1, rune(4000));
  // Levels 1 to 3 of the first rune: 100 + 200 + nothing; the naga rune is not taken.
  EXPECT_EQ(skills().resetRunes(1), 300);
  EXPECT_EQ(first->getLevel(), 0);
  EXPECT_FALSE(first->isInUse());
  EXPECT_EQ(rune(4001)->getLevel(), 1);
  testHero.race = 6;
  // With race 6 the rune 4001 is taken, for the 7 of its single level. The 9 of rune 4000 is left
  // out in both resets.
  EXPECT_EQ(skills().resetRunes(1), 7);
  EXPECT_EQ(rune(4000)->getLevel(), 1) << "rune 4000 belongs to neither race";
}

// A skill's runes come sorted by their order, not by the rune table's key order; the learned ones
// keep that order.
TEST_F(SkillRules, ASkillsRunesComeInTheirOrder)
{
  const RuneRow::Levels one{{{1}, {1}}};
  // The third number of a rune row is its order. For skill 2010 the orders 3, 1, 2 give 3002,
  // 3004, 3001, which differs from the order of the ids.
  install({{2010, 11, 0, 0, 3, 1, {{1, 0, 0}}}, {2011, 11, 0, 0, 3, 2, {{1, 0, 0}}}},
          {{3001, 2010, 3, one}, {3002, 2010, 1, one}, {3003, 2011, 0, one}, {3004, 2010, 2, one}});
  const auto ids = [](const cocos2d::Vector<RunesData*>& runes) {
    std::vector<int> out;
    for (RunesData* rune : runes) out.push_back(rune->getRuneId());
    return out;
  };
  EXPECT_EQ(ids(skills().getRunesOfSkill(2010)), (std::vector<int>{3002, 3004, 3001}));
  for (RunesData* rune : skills().getRunes()) {
    // Leaves out the middle rune of skill 2010, so the learned list must close the gap without
    // changing the order of the other two.
    if (rune->getRuneId() != 3004) skills().unlockRune(1, rune);
  }
  EXPECT_EQ(ids(skills().getLearnedRunesOfSkill(2010)), (std::vector<int>{3002, 3001}));
  EXPECT_EQ(ids(skills().getRunesOfSkill(2011)), std::vector<int>{3003});
}

TEST_F(SkillRules, ActiveRunesFollowTheInUseFlagOrTheBuffList)
{
  install({{2010, 11, 0, 0, 3, 1, {{1, 0, 0}}}}, {{3001, 2010, 1, {{{1}, {1}}}}});
  ASSERT_TRUE(skills().upgradeSkill(1, skills().getSkillData(2010)));
  RunesData* rune = skills().getRunes().at(0);
  skills().unlockRune(1, rune);
  // Learned but not yet selected, so the rune does not count as active.
  EXPECT_EQ(skills().getRuneData(2010), nullptr);
  EXPECT_TRUE(skills().getActiveRunesOfSkill(2010).empty());
  // The last list of the buff row names rune 3001.
  putRows({{5000600, Row{0, 0, 0, 0, {115}, {3001}}}});
  manager().addBuff(5000600);
  // The two lookups differ: getRuneData() goes by the in-use flag alone, while
  // getActiveRunesOfSkill() also takes in a rune named by a buff.
  EXPECT_EQ(skills().getRuneData(2010), nullptr);
  EXPECT_EQ(skills().getActiveRunesOfSkill(2010).size(), 1u);
  skills().selectRune(1, rune, 2010);
  EXPECT_EQ(skills().getRuneData(2010), rune);
}

}  // namespace
