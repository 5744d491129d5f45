// Monster values, instant and per-step effects, damage over time stacks, shields and reductions.
#include "SkillTestSupport.h"

using namespace battletest;

namespace {

class BuffCombat : public BuffTest {
 protected:
  void SetUp() override
  {
    BuffTest::SetUp();
    port.monster = true;
  }
};

TEST_F(BuffCombat, MonsterShieldFillsOnlyWhenAskedAndEmpty)
{
  putRows({{6000010, Row{0, 0, 0, 0, {302}, {10}}}});
  manager().addMonsterBuff(6000010);
  EXPECT_EQ(manager().getMonsterBuffAddShield(), 100);
  manager().setMonsterBuffAddShield(40);
  manager().updateMonsterBuffAttribute(true);
  EXPECT_EQ(manager().getMonsterBuffAddShield(), 40);
  manager().setMonsterBuffAddShield(0);
  manager().updateMonsterBuffAttribute(false);
  EXPECT_EQ(manager().getMonsterBuffAddShield(), 0);
  manager().removeMonsterBuff(6000010);
  EXPECT_TRUE(manager().getMonsterBuffs().empty());
}

TEST_F(BuffCombat, MonsterAttackScalesTruncatedPartsByStacks)
{
  port.mAtkMin = 95;
  port.mAtkMax = 105;
  putRows({{6000011, Row{0, 0, 3, 0, {304}, {10}}}});
  for (int i = 0; i < 3; ++i) manager().addMonsterBuff(6000011);
  EXPECT_EQ(manager().getMonsterAtkMin(), 27);  // int(9.5) x 3
  EXPECT_EQ(manager().getMonsterAtkMax(), 30);  // int(10.5) x 3
  manager().clearMonsterBuffs();
  EXPECT_EQ(manager().getMonsterAtkMin(), 0);
}

TEST_F(BuffCombat, InstantBuffsActOnceAndAreNeverListed)
{
  hero.record->hp = 500;
  putRows({{5000200, Row{8, 0, 0, 0, {11}, {-10}}}, {5000201, Row{8, 0, 0, 0, {11}, {4}}}});
  manager().addBuff(5000200);
  manager().addBuff(5000201);
  EXPECT_TRUE(manager().getHeroBuffs().empty());
  EXPECT_EQ(port.log, (std::vector<std::string>{"hurt 50 3 0", "hp 20"}));
}

TEST_F(BuffCombat, LostHealthSpeedsUpTheStep)
{
  hero.record->hp = 100;
  port.hp = 77;
  putRows({{5000210, Row{0, 0, 0, 0, {101}, {5}, {2}}}});
  manager().addBuff(5000210);
  // 23 % lost: (23 / 5) x 2 = 8 move speed.
  EXPECT_FLOAT_EQ(manager().getMoveTime(), 100.0f / 108.0f * 0.25f);
  EXPECT_EQ(manager().findBuff(5000210)->is_icon, 1);
  port.hp = 100;
  manager().updateMoveTime();
  EXPECT_FLOAT_EQ(manager().getMoveTime(), 0.0f);
  EXPECT_EQ(manager().findBuff(5000210)->is_icon, 0);
  // A health change alone recomputes the step time the same way.
  port.hp = 77;
  manager().updateMoveTime();
  EXPECT_FLOAT_EQ(manager().getMoveTime(), 100.0f / 108.0f * 0.25f);
}

// The texts of kinds 4, 6 and 7 read the buff at the asked index; kind 4 only for effect 101, from
// the health lost now.
TEST_F(BuffCombat, AttributeTextsReadTheBuffAtTheIndexAndTheHealthLostNow)
{
  hero.record->hp = 100;
  port.hp = 77;
  BuffData record;
  record.target_type = {1, 101};
  record.target_value = {1234, 5};
  record.target_value2 = {25, 2};
  const cocos2d::ValueVector values = {cocos2d::Value(0), cocos2d::Value(0)};
  const auto kinds = [](int kind) { return cocos2d::ValueVector{cocos2d::Value(kind), cocos2d::Value(kind)}; };
  // A key that is no text id comes back as itself, so it is its own format.
  EXPECT_EQ(manager().makeAttributeText(record, "lost %s", values, values, kinds(4), 1), "lost 8%") << "(23 / 5) x 2";
  EXPECT_EQ(manager().makeAttributeText(record, "lost %s", values, values, kinds(4), 0), "") << "not effect 101";
  port.hp = 100;
  EXPECT_EQ(manager().makeAttributeText(record, "lost %s", values, values, kinds(4), 1), "lost 0%");
  EXPECT_EQ(manager().makeAttributeText(record, "rate %s", values, values, kinds(6), 1), "rate 5%");
  EXPECT_EQ(manager().makeAttributeText(record, "rate %s", values, values, kinds(7), 1), "rate 0.05%");
}

TEST_F(BuffCombat, StepManaNeverGoesBelowZero)
{
  hero.record->mp = 100;
  port.mp = 5;
  putRows({{5000220, Row{1, 9, 0, 0, {12}, {-20}}}});
  manager().addBuff(5000220);
  manager().applyStepHealEffects();
  EXPECT_EQ(port.log.back(), "mp -5");
}

TEST_F(BuffCombat, DamageOverTimeStacksCountByStackingRule)
{
  putRows({{6000020, Row{3, 5, 3, 0, {1001}, {10}}}, {6000021, Row{3, 5, 0, 0, {341}, {10}}},
           {6000022, Row{3, 5, 3, 0, {1003}, {10}}}});
  manager().addMonsterBuff(6000020);
  manager().addMonsterBuff(6000020);
  manager().addMonsterBuff(6000021);
  manager().addMonsterBuff(6000022);
  EXPECT_EQ(manager().countKind400Stacks(), 3);
  EXPECT_EQ(manager().countKind401Stacks(), 1);
  EXPECT_EQ(manager().countKind402Stacks(), 0);
  port.monster = false;
  EXPECT_EQ(manager().countKind400Stacks(), 0);
}

TEST_F(BuffCombat, MonsterDamageOverTimeTicksEverySecond)
{
  port.monster = true;
  struct AttackPort : RecordingPort {
    int heroAttackByType(int) const override { return 200; }
  } attackPort;
  attackPort.monster = true;
  manager().setCombatPort(&attackPort);
  putRows({{6000030, Row{3, 2, 0, 0, {1002}, {15}}}});
  manager().addMonsterBuff(6000030);
  for (int frame = 0; frame < 12; ++frame) manager().tickMonsterBuffs(0.5f);
  EXPECT_EQ(attackPort.count("monster hurt 30 4 402"), 2);
  EXPECT_TRUE(manager().getMonsterBuffs().empty());
}

TEST_F(BuffCombat, DetonationGivesRunningDamageOverTimeOneExtraTick)
{
  struct AttackPort : RecordingPort {
    int heroAttackByType(int) const override { return 100; }
  } attackPort;
  attackPort.monster = true;
  manager().setCombatPort(&attackPort);
  putRows({{6000031, Row{3, 4, 0, 0, {1001}, {10}}}, {6000032, Row{3, 4, 0, 0, {1003}, {20}}},
           {5000250, Row{0, 0, 0, 0, {112}, {100}}}});
  manager().addMonsterBuff(6000031);
  manager().tickMonsterBuffs(0.5f);  // started: its accumulator is above 0
  manager().addMonsterBuff(6000032);  // not started yet: no extra tick
  manager().addBuff(5000250);
  manager().triggerAttackEffects(false, false);
  EXPECT_EQ(attackPort.count("play effect_suit_woundtear trigger"), 1);
  EXPECT_EQ(attackPort.count("monster hurt 10 4 400"), 1);
  EXPECT_EQ(attackPort.count("monster hurt"), 1);
  EXPECT_EQ(manager().getMonsterBuffs()[0]->timer_value, 4);
}

// The detonation hits once more with the monster's running skill 2011: its attack number scaled
// by the monster's damage scaling, sub-type by the hero's active runes of 2011, the last one winning.
// The kind counts add that skill's stack count (not its attack number) by the same runes.
class DetonationRunes : public SkillTest {};

TEST_F(DetonationRunes, SkillDamageOverTimeHitsScaledWithTheSubTypeOfTheLastRune)
{
  constexpr int kRuneA = 3001, kRuneB = 3002;
  struct Case {
    const char* name;
    std::vector<int> runeEffects;  // value type of the rune in order 1, 2
    int sub;
    int kind400, kind401, kind402;  // the stack count 2 added to each kind's count
  };
  const Case cases[] = {{"no rune", {}, 400, 2, 0, 0},
                        {"1112", {1112}, 402, 0, 0, 2},
                        {"1113", {1113}, 401, 0, 2, 0},
                        {"1112 then 1113", {1112, 1113}, 401, 0, 2, 2},
                        {"1113 then 1112", {1113, 1112}, 402, 0, 2, 2},
                        {"1117", {1117}, 400, 2, 0, 0},
                        {"other effect", {1081}, 400, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RuneRow> runes;
    const int ids[] = {kRuneA, kRuneB};
    for (size_t i = 0; i < c.runeEffects.size(); ++i) {
      runes.emplace_back(ids[i], 2011, static_cast<int>(i + 1), RuneRow::Levels{{{c.runeEffects[i]}, {1}}});
    }
    install({{2011, 11, 0, 0, 3, 1, {{1, 0, 0}}}}, runes);
    ASSERT_TRUE(skills().upgradeSkill(1, skills().getSkillData(2011)));
    manager().resetForTests();
    std::map<int, Row> rows{{5000250, Row{0, 0, 0, 0, {112}, {100}}}};
    for (size_t i = 0; i < runes.size(); ++i) {
      skills().unlockRune(1, skills().getRunesOfSkill(2011).at(static_cast<long>(i)));
      rows[5000601 + static_cast<int>(i)] = Row{0, 0, 0, 0, {115}, {ids[i]}};
    }
    putRows(rows);
    for (size_t i = 0; i < runes.size(); ++i) manager().addBuff(5000601 + static_cast<int>(i));
    ASSERT_EQ(skills().getActiveRunesOfSkill(2011).size(), runes.size());

    port.log.clear();
    port.monster = true;
    port.skill2011AtkNum = 30;
    port.skill2011Stacks = 2;
    port.damageFactor = 2.0f;  // the red essence doubles what monsters take
    EXPECT_EQ(manager().countKind400Stacks(), c.kind400);
    EXPECT_EQ(manager().countKind401Stacks(), c.kind401);
    EXPECT_EQ(manager().countKind402Stacks(), c.kind402);
    manager().addBuff(5000250);
    manager().triggerAttackEffects(false, false);
    // int(30 x 2) with attack type 4.
    EXPECT_EQ(port.count("monster hurt 60 4 " + std::to_string(c.sub)), 1);
    EXPECT_EQ(port.count("monster hurt"), 1);
  }
}

TEST_F(BuffCombat, ShieldsAbsorbInOrderAndABrokenShieldTakesItsBuff)
{
  hero.record->defence = 40;
  putRows({{5080027, Row{0, 0, 0, 0, {127}, {50}}}, {5910062, Row{0, 0, 0, 0, {201}, {15}}},
           {5000230, Row{0, 0, 0, 0, {76}, {50}}}});
  manager().addBuff(5080027);  // shield 1: 20
  manager().addBuff(5910062);  // shield 3: 15
  EXPECT_TRUE(manager().hasAnyShield());
  EXPECT_EQ(manager().spendHeroShields(25, 1), 0);
  EXPECT_EQ(manager().getBuffAddShield(), 0);
  EXPECT_EQ(manager().getBuffAddShield3(), 10);
  EXPECT_EQ(manager().findBuff(5080027), nullptr);
  EXPECT_NE(manager().findBuff(5910062), nullptr);
  // Attack type 6 passes the shields by.
  EXPECT_EQ(manager().spendHeroShields(8, 6), 8);
  // The intake has reduced the damage already: a reduction of 50 % does not count again.
  manager().addBuff(5000230);
  EXPECT_EQ(manager().spendHeroShields(40, 1), 30);
  EXPECT_EQ(manager().findBuff(5910062), nullptr);
  EXPECT_FALSE(manager().hasAnyShield());
}

// The reduction list reads effect 76 in hundredths and 436 in ten-thousandths (the intake caps
// each at 70 %); the pet's wood shield (shield 6) takes its buff when it breaks.
TEST_F(BuffCombat, ReductionsReadTheirUnitsAndThePetShieldEndsItsBuff)
{
  putRows({{5000231, Row{0, 0, 0, 0, {76}, {90}}}, {5000232, Row{0, 0, 0, 0, {436}, {5000}}},
           {5080094, Row{0, 0, 0, 0, {237}, {50}}}});
  manager().addBuff(5000231);
  manager().addBuff(5000232);
  const std::vector<float> rates = manager().getDamageReductions();
  ASSERT_GE(rates.size(), 2u);
  EXPECT_FLOAT_EQ(rates[0], 0.9f);
  EXPECT_FLOAT_EQ(rates[1], 0.5f);
  manager().removeBuff(5000231, 0);
  manager().removeBuff(5000232, 0);
  port.pet = true;
  port.petWood = 40;
  manager().addBuff(5080094);
  ASSERT_EQ(manager().getBuffAddShield6(), 20);
  EXPECT_EQ(manager().spendHeroShields(25, 1), 5);
  EXPECT_EQ(manager().findBuff(5080094), nullptr);
}

// A heal over time grows by the effect-180 factor and by one more while a shield holds; the monster's
// drain heals a share of the damage dealt; a broken health shield of effect 302 strikes first.
TEST_F(BuffCombat, TicksHealByTheirFactorsAndTheDrainAndShieldSevenStrike)
{
  hero.record->hp = 200;
  hero.record->defence = 40;
  putRows({{5000250, Row{3, 5, 0, 0, {17}, {10}}}, {5000251, Row{0, 0, 0, 0, {180}, {50}}},
           {5000252, Row{3, 5, 0, 0, {203}, {10}}}, {5080027, Row{0, 0, 0, 0, {127}, {50}}},
           {6000050, Row{3, 5, 0, 0, {318}, {30}, {50}, {2}}}, {5000253, Row{0, 0, 0, 0, {302}, {10}, {40}, {3}}}});
  manager().addBuff(5000251);
  port.log.clear();
  manager().applyHeroTickEffects(*makeBuff(5000250));
  EXPECT_EQ(port.log, std::vector<std::string>{"hp 15"}) << "10 x (1 + 0.5)";
  manager().addBuff(5080027);
  port.log.clear();
  manager().applyHeroTickEffects(*makeBuff(5000252));
  EXPECT_EQ(port.log, std::vector<std::string>{"hp 25"}) << "10 x (1 + 0.5 + 1) with a shield";
  port.strikeResult = {4, 40, 20};
  port.log.clear();
  manager().applyMonsterTickEffects(*makeBuff(6000050));
  EXPECT_EQ(port.log, (std::vector<std::string>{"strike 30 2 3 500", "heal 30"})) << "(40 + 20) x 50 %";
  manager().removeBuff(5080027, 0);
  manager().addBuff(5000253);
  ASSERT_EQ(manager().getBuffAddShield7(), 20);
  port.log.clear();
  EXPECT_EQ(manager().spendHeroShields(25, 1), 5);
  EXPECT_EQ(port.count("strike 40 3 1 100"), 1);
  EXPECT_EQ(manager().findBuff(5000253), nullptr);
}

// The pet's instant strike: a share of its attack plus of its energy, times its factor, 1.5 on a critical.
TEST_F(BuffCombat, ThePetsInstantStrikeScalesByItsFactorAndItsCritical)
{
  putRows({{5000260, Row{8, 0, 0, 0, {3013}, {50}, {100}}}});
  port.pet = true;
  port.monster = true;
  port.petMaxAtk = 40;
  port.petEnergyNow = 6;
  port.petFactor = 2.0f;
  const std::pair<int, std::string> cases[] = {{100, "monster hurt 78 2 0"}, {0, "monster hurt 52 2 0"}};
  for (const auto& [crit, line] : cases) {
    port.petCrit = crit;
    port.log.clear();
    manager().addPetBuff(5000260);
    EXPECT_EQ(port.count(line), 1) << "int(40 x 50 % + 6) = 26, x 2, x 1.5 on a critical (crit " << crit << ")";
  }
  EXPECT_TRUE(manager().getPetBuffs().empty()) << "an instant buff is never listed";
}

TEST_F(BuffCombat, CappedSums)
{
  putRows({{6000040, Row{0, 0, 0, 0, {80}, {-50}}}, {6000041, Row{0, 0, 0, 0, {1007}, {-30}}},
           {5000240, Row{0, 0, 0, 0, {121}, {150}}}});
  manager().addMonsterBuff(6000040);
  EXPECT_FLOAT_EQ(manager().getMonsterDamage(), -0.5f);
  manager().addMonsterBuff(6000041);
  EXPECT_FLOAT_EQ(manager().getMonsterDamage(), -0.6f);
  manager().addBuff(5000240);
  EXPECT_FLOAT_EQ(manager().getRuneDefenceReduction(), 1.0f);
}

}  // namespace
