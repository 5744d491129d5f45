// Adding, stacking, replacing and removing hero buffs, and the values summed from scratch.
#include "BattleTestSupport.h"

#include <cmath>
#include <functional>

using namespace battletest;

namespace {

class BuffSumming : public BuffTest {};

TEST_F(BuffSumming, StackRuleDecidesWhatASecondAddDoes)
{
  putRows({{5000001, Row{0, 0, 3, 0, {54}, {5}}},    // stacks up to 3
           {5000002, Row{0, 0, -1, 0, {54}, {10}}},  // values add up
           {5000003, Row{0, 0, 0, 0, {54}, {7}}}});  // a new copy replaces
  for (int i = 0; i < 4; ++i) manager().addBuff(5000001);
  ASSERT_EQ(manager().getHeroBuffs().size(), 1u);
  EXPECT_EQ(manager().getHeroBuffs()[0]->stackCount, 3);
  EXPECT_EQ(manager().getCritical(), 15);

  manager().addBuff(5000002);
  manager().addBuff(5000002);
  ASSERT_EQ(manager().getHeroBuffs().size(), 2u);
  EXPECT_EQ(manager().getHeroBuffs()[1]->target_value[0], 20);
  EXPECT_EQ(manager().getHeroBuffs()[1]->stackCount, 1);
  EXPECT_EQ(manager().getCritical(), 15 + 20);

  manager().addBuff(5000003);
  const BuffData* first = manager().getHeroBuffs()[2].get();
  port.log.clear();
  manager().addBuff(5000003);
  ASSERT_EQ(manager().getHeroBuffs().size(), 3u);
  EXPECT_NE(manager().getHeroBuffs()[2].get(), first);
  EXPECT_EQ(port.log, (std::vector<std::string>{"icon 2 5000003", "icon 0 5000003", "show 5000003"}));
  EXPECT_EQ(manager().getCritical(), 15 + 20 + 7);
}

// The privileges' percent joins the buffs' gold and experience bonus, only when it is above zero.
TEST_F(BuffSumming, TheCompetenceBonusJoinsGoldAndExperienceOnlyAboveZero)
{
  struct Case {
    float bonus, added;
  };
  for (const Case& c : {Case{10.0f, 10.0f}, Case{1e-8f, 0.0f}, Case{0.0f, 0.0f}, Case{-3.0f, 0.0f}}) {
    SCOPED_TRACE(c.bonus);
    hero.goldBonus = c.bonus;
    hero.expBonus = c.bonus / 2;
    EXPECT_FLOAT_EQ(manager().getGold(), c.added);
    EXPECT_FLOAT_EQ(manager().getExp(), c.added / 2);
  }
  hero.goldBonus = hero.expBonus = 0.0f;
}

TEST_F(BuffSumming, HitCountedBuffsGetOneMoreHitWhenAdded)
{
  putRows({{5000004, Row{4, 3, 0, 0, {54}}}, {5080069, Row{4, 3, 0, 0, {54}}}, {5000005, Row{4, 0, 0, 0, {54}}}});
  manager().addBuff(5000004);
  manager().addBuff(5080069);
  manager().addBuff(5000005);
  EXPECT_EQ(manager().findBuff(5000004)->timer_value, 4);
  EXPECT_EQ(manager().findBuff(5080069)->timer_value, 3);
  EXPECT_EQ(manager().findBuff(5000005)->timer_value, 0);
}

struct SumCase {
  const char* name;
  std::vector<int> types, values, values2;
  std::function<void(BaseData&)> base;
  std::function<double(const VornBuffManager&)> read;
  double expected;
};

TEST_F(BuffSumming, EffectRulesOfTheSummingPass)
{
  const SumCase cases[] = {
      {"attack percent rounds up", {51}, {10}, {}, [](BaseData& b) { b.atk_min = 15; },
       [](const VornBuffManager& m) { return m.getMinAtk(); }, 2},  // ceil(1.5)
      {"defence percent truncates", {52}, {10}, {}, [](BaseData& b) { b.defence = 15; },
       [](const VornBuffManager& m) { return m.getDef(); }, 1},
      {"move speed", {21}, {100}, {}, nullptr, [](const VornBuffManager& m) { return m.getMoveTime(); }, 0.125},
      {"no move speed", {54}, {1}, {}, nullptr, [](const VornBuffManager& m) { return m.getMoveTime(); }, 0.0},
      {"forcefield is set, not added", {130, 130}, {30, 20}, {}, nullptr,
       [](const VornBuffManager& m) { return m.getForcefieldShieldPercent(); }, 0.2},
      {"max health percent of base", {71}, {15}, {}, [](BaseData& b) { b.hp = 200; },
       [](const VornBuffManager& m) { return m.getMaxHp(); }, 30},
      {"flat light attack", {83}, {4}, {}, nullptr, [](const VornBuffManager& m) { return m.getMageAtkOpticalAttr(); }, 4},
      {"all flat elemental defences", {411}, {3}, {}, nullptr,
       [](const VornBuffManager& m) { return m.getMageDefenceDarkAttr(); }, 3},
      {"ten-thousandths of damage", {435}, {250}, {}, nullptr,
       [](const VornBuffManager& m) { return m.getAllDamageAddition(); }, 0.025},
      {"highest element grows", {120}, {50}, {}, [](BaseData& b) { b.atk_fire = 10; b.atk_wood = 40; },
       [](const VornBuffManager& m) { return m.getMageAtkWoodAttr(); }, 20},
      // Fire and wood both total 40: fire comes first in the element order.
      {"a tie goes to the earlier element", {120}, {50}, {}, [](BaseData& b) { b.atk_fire = 40; b.atk_wood = 40; },
       [](const VornBuffManager& m) { return m.getMageAtkFireAttr(); }, 40 * 50 / 100},
      // The smallest total counts what the walk added before it: fire is 10 + 100, so water's 50.
      {"smallest element total", {205, 123}, {100, 10}, {},
       [](BaseData& b) { b.atk_fire = 10; b.atk_water = b.atk_wood = b.atk_light = b.atk_dark = 50; },
       [](const VornBuffManager& m) { return m.getMageAtkWaterAttr(); }, 50 * 10 / 100},
      {"magic from max mana, capped", {174}, {50}, {7}, [](BaseData& b) { b.mp = 100; },
       [](const VornBuffManager& m) { return m.getMgc(); }, 7},
      {"flag", {210}, {0}, {}, nullptr, [](const VornBuffManager& m) { return m.getInvincible() ? 1 : 0; }, 1},
      // Hundredths of a percent, truncated before they join the percent: 250 is 2 %.
      {"defence percent in hundredths", {428}, {250}, {}, [](BaseData& b) { b.defence = 100; },
       [](const VornBuffManager& m) { return m.getDef(); }, 100 * (250 / 100) / 100},
      {"experience in hundredths", {431}, {250}, {}, nullptr, [](const VornBuffManager& m) { return m.getExp(); }, 2},
      // By day the first value: 100 hundredths of a percent of 1000.
      {"attack by day", {419}, {100}, {300}, [](BaseData& b) { b.atk_min = 1000; },
       [](const VornBuffManager& m) { return m.getMinAtk(); }, 1000 * (100 / 100.0) / 100},
      {"defence from attack", {181}, {50}, {}, [](BaseData& b) { b.atk_fire = 40; b.def_fire = 8; },
       [](const VornBuffManager& m) { return m.getMageDefenceFireAttr(); }, 40 * 50 / 100},
      {"health from defence", {386}, {50}, {}, [](BaseData& b) { b.defence = 60; b.hp = 10; },
       [](const VornBuffManager& m) { return m.getMaxHp(); }, 60 * 50 / 100},
      {"rune in use from the second value", {135}, {7}, {9}, nullptr,
       [](const VornBuffManager& m) { return m.getUseRuneVector().empty() ? 0 : m.getUseRuneVector().front(); }, 9},
  };
  for (const SumCase& c : cases) {
    SCOPED_TRACE(c.name);
    manager().resetForTests();
    hero.clear();
    if (c.base) c.base(*hero.record);
    putRows({{5000020, Row{0, 0, 0, 0, c.types, c.values, c.values2}}});
    manager().addBuff(5000020);
    EXPECT_NEAR(c.read(manager()), c.expected, 1e-6);
    // Taking the buff off sums the rest from scratch: nothing of it stays.
    manager().removeBuff(5000020, 0);
    EXPECT_NEAR(c.read(manager()), 0.0, 1e-6);
  }
}

TEST_F(BuffSumming, OnlyTheLastEffect140Counts)
{
  hero.record->mage = 100;
  hero.record->penetrate = 50;
  putRows({{5000021, Row{0, 0, 0, 0, {140}, {10}, {10}}}, {5000022, Row{0, 0, 0, 0, {140}, {20}, {30}}}});
  manager().addBuff(5000021);
  manager().addBuff(5000022);
  // m = magic 100 x 30 / 100 goes to penetrate, p = penetrate 50 x 20 / 100 to magic.
  EXPECT_EQ(manager().getIgnoreDefence(), 30);
  EXPECT_EQ(manager().getMgc(), 10);
}

TEST_F(BuffSumming, ShieldsFillOnlyWhileAddingAndOnlyWhenEmpty)
{
  hero.record->defence = 40;
  putRows({{5080027, Row{0, 0, 0, 0, {127}, {50}}}, {5000030, Row{0, 0, 0, 0, {54}, {1}}}});
  manager().updateBuffAttribute(false, nullptr);
  manager().addBuff(5080027);
  EXPECT_EQ(manager().getBuffAddShield(), 20);
  manager().setBuffAddShield(7);
  manager().updateBuffAttribute(false, nullptr);
  EXPECT_EQ(manager().getBuffAddShield(), 7);
  manager().addBuff(5000030);
  EXPECT_EQ(manager().getBuffAddShield(), 7);  // not empty: kept
  manager().setBuffAddShield(0);
  manager().addBuff(5000030);
  EXPECT_EQ(manager().getBuffAddShield(), 20);
  // The shield's own buff empties it when it goes.
  manager().removeBuff(5080027, 0);
  EXPECT_EQ(manager().getBuffAddShield(), 0);
}

TEST_F(BuffSumming, RaceBuffsShowNoEffectExceptTheNamedOne)
{
  putRows({{5000040, Row{0, 0, 0, 5, {54}, {1}}}, {5100007, Row{0, 0, 0, 5, {54}, {1}}}});
  manager().addBuff(5000040);
  manager().addBuff(5100007);
  EXPECT_EQ(port.count("show 5000040"), 0);
  EXPECT_EQ(port.count("show 5100007"), 1);
}

TEST_F(BuffSumming, RemovalByEffectTypeNeverTakesAnEmptyOrNeutralRecord)
{
  putRows({{5000050, Row{0, 0, 0, 0, {}}}, {5000051, Row{0, 0, 0, 0, {54, 55}, {1}}},
           {5000052, Row{0, 0, 0, 0, {212}, {4}}}});
  manager().addBuff(5000050);  // no entries
  manager().addBuff(5000051);  // uneven arrays: one neutral entry of type 0
  manager().addBuff(5000052);
  manager().removeBuff(0, 0);
  EXPECT_EQ(manager().getHeroBuffs().size(), 3u);
  manager().removeBuff(0, 212);
  ASSERT_EQ(manager().getHeroBuffs().size(), 2u);
  EXPECT_EQ(manager().findBuff(5000052), nullptr);
  manager().removeBuff(424242, 0);
  EXPECT_EQ(manager().getHeroBuffs().size(), 2u);
}

TEST_F(BuffSumming, RecordsLeaveMemoryWhenTheLastListDropsThem)
{
  putRows({{5000060, Row{3, 5, 0, 0, {54}, {1}}}, {5000061, Row{0, 0, 2, 0, {54}, {1}}}});
  BuffPtr seconds = makeBuff(5000060);
  std::weak_ptr<BuffData> watchSeconds = seconds;
  manager().addBuff(0, std::move(seconds));
  EXPECT_EQ(manager().getSecondsBuffs().size(), 1u);
  EXPECT_EQ(watchSeconds.use_count(), 2);  // the hero list and the seconds list
  BuffPtr replaced = makeBuff(5000060);
  manager().addBuff(0, replaced);  // replaces the first record in both lists
  EXPECT_TRUE(watchSeconds.expired());
  manager().addBuff(5000061);
  BuffPtr stacked = makeBuff(5000061);
  std::weak_ptr<BuffData> watchStacked = stacked;
  manager().addBuff(0, std::move(stacked));  // a stack: the new record is not listed
  EXPECT_TRUE(watchStacked.expired());
  std::weak_ptr<BuffData> watchReplaced = replaced;
  replaced.reset();
  manager().removeBuff(5000060, 0);
  EXPECT_TRUE(watchReplaced.expired());
  EXPECT_TRUE(manager().getSecondsBuffs().empty());
}

// A buff given again takes the new copy's time, whether it stacks or adds its values; a pet buff
// stacks by the new copy's count (1 when it has none), up to its limit.
TEST_F(BuffSumming, ARepeatedBuffTakesTheNewTimeAndThePetStacksByTheNewCount)
{
  putRows({{5000006, Row{1, 5, 3, 0, {54}, {5}}}, {5000007, Row{1, 5, -1, 0, {54}, {10}}},
           {5000071, Row{0, 0, 5, 0, {81}, {2}}}});
  for (int id : {5000006, 5000007}) {
    SCOPED_TRACE(id);
    manager().addBuff(id);
    manager().findBuff(id)->timer_value = 1;
    manager().addBuff(id);
    EXPECT_EQ(manager().findBuff(id)->timer_value, 5);
  }
  // A stack refreshes its icon; the record given is not listed.
  port.log.clear();
  manager().addBuff(5000006);
  EXPECT_EQ(port.count("icon 1 5000006"), 1);
  EXPECT_EQ(port.count("icon 0 "), 0);
  // On the pet a buff that replaces itself: the new record stands in place of the old one.
  putRows({{5000006, Row{1, 5, 3, 0, {54}, {5}}}, {5000007, Row{1, 5, -1, 0, {54}, {10}}},
           {5000071, Row{0, 0, 5, 0, {81}, {2}}}, {5000072, Row{1, 5, 0, 0, {81}, {1}}}});
  manager().addPetBuff(5000072);
  BuffPtr fresh = makeBuff(5000072, false);
  manager().addPetBuff(0, fresh);
  ASSERT_EQ(manager().getPetBuffs().size(), 1u);
  EXPECT_EQ(manager().getPetBuffs()[0], fresh);
  manager().clearPetBuffs();
  manager().addPetBuff(5000071);
  const std::pair<int, int> adds[] = {{3, 4}, {0, 5}, {3, 5}};
  for (const auto& [count, stacks] : adds) {
    BuffPtr record = makeBuff(5000071, false);
    record->stackCount = count;
    manager().addPetBuff(0, record);
    ASSERT_EQ(manager().getPetBuffs().size(), 1u);
    EXPECT_EQ(manager().getPetBuffs()[0]->stackCount, stacks) << "added with " << count;
  }
}

TEST_F(BuffSumming, PetBuffsWaitForABattlePet)
{
  putRows({{5000070, Row{0, 0, 0, 0, {81}, {6}}}});
  manager().addPetBuff(5000070);
  EXPECT_EQ(manager().getPetBuffs().size(), 1u);
  EXPECT_EQ(manager().getPetCherubMinAtk(), 0);
  port.pet = true;
  manager().updatePetBuffAttribute();
  EXPECT_EQ(manager().getPetCherubMinAtk(), 6);
  EXPECT_EQ(manager().getPetCherubMaxAtk(), 6);
}

TEST_F(BuffSumming, PetTriggerChancesTakeTheSlotsOfTheirEffectTypes)
{
  putRows({{5000071, Row{0, 0, 0, 0, {245, 255, 3012, 3014}, {5, 15, 30, 40}}}});
  port.pet = true;
  manager().addPetBuff(5000071);
  EXPECT_NEAR(manager().getPetTriggerChance245(), 0.05, 1e-6);
  EXPECT_NEAR(manager().getPetTriggerChance255(), 0.15, 1e-6);
  EXPECT_NEAR(manager().getPetTriggerChance3012(), 0.30, 1e-6);
  EXPECT_NEAR(manager().getPetTriggerChance3014(), 0.40, 1e-6);
  EXPECT_NEAR(manager().getPetTriggerChance250(), 0.0, 1e-6);
}

// 89, 84, 90, 83, 91: flat fire, water, wood, light and dark attack of the pet, each its own value.
TEST_F(BuffSumming, PetFlatElementalAttacksTakeTheSlotsOfTheirEffectTypes)
{
  putRows({{5000072, Row{0, 0, 0, 0, {89, 84, 90, 83, 91}, {1, 2, 3, 4, 5}}}});
  port.pet = true;
  manager().addPetBuff(5000072);
  EXPECT_EQ(manager().getPetCherubAtkFireAttr(), 1);
  EXPECT_EQ(manager().getPetCherubAtkWaterAttr(), 2);
  EXPECT_EQ(manager().getPetCherubAtkWoodAttr(), 3);
  EXPECT_EQ(manager().getPetCherubAtkOpticalAttr(), 4);
  EXPECT_EQ(manager().getPetCherubAtkDarkAttr(), 5);
}

TEST_F(BuffSumming, ShieldNineLendsItsMagicShareOnlyWhileItHolds)
{
  // 326: shield 9 = 50 % of the magic power (base 40) as the buff comes; while it holds, 20 % of
  // the base magic is added to the buffs' magic.
  hero.record->mage = 40;
  putRows({{5000140, Row{0, 0, 0, 0, {326}, {50}, {20}}}, {5000141, Row{0, 0, 0, 0, {54}, {1}}}});
  manager().addBuff(5000140);
  EXPECT_EQ(manager().getBuffAddShield9(), 40 * 50 / 100);
  EXPECT_EQ(manager().getMgc(), 40 * 20 / 100);
  manager().setBuffAddShield9(0);
  manager().addBuff(5000141);  // the buffs are summed again
  EXPECT_EQ(manager().getMgc(), 0) << "a spent shield lends nothing";
  // Only a pass that adds the buff fills the shield.
  manager().updateBuffAttribute(false, manager().findBuff(5000140).get());
  EXPECT_EQ(manager().getBuffAddShield9(), 0);
}

}  // namespace
