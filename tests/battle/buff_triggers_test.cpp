// Buff effects that fire on attacks, on spent mana and on the one-second timer.
#include "BattleTestSupport.h"

using namespace battletest;

namespace {

class BuffTriggers : public BuffTest {};

TEST_F(BuffTriggers, HealOnAttackSelectsByAttackKind)
{
  hero.record->hp = 200;
  const std::tuple<int, bool, bool> cases[] = {
      // value, skill attack, fires
      {0, false, true}, {0, true, false}, {1, false, false}, {1, true, true}, {2, false, true}, {2, true, true}};
  for (const auto& [select, skill, fires] : cases) {
    SCOPED_TRACE(std::to_string(select) + (skill ? " skill" : " normal"));
    manager().resetForTests();
    port.log.clear();
    putRows({{5000300, Row{0, 0, 0, 0, {362}, {select}, {10}}}});
    manager().addBuff(5000300);
    port.log.clear();
    manager().triggerAttackEffects(skill, false);
    EXPECT_EQ(port.count("hp 20"), fires ? 1 : 0);
  }
}

// A chance of 100 fires on every roll from 1 to 100, a chance of 0 never.
TEST_F(BuffTriggers, AFullChanceAlwaysFiresAndNoChanceNever)
{
  hero.record->hp = 200;
  putRows({{5000301, Row{0, 0, 0, 0, {405}, {100}, {10}}}, {5000302, Row{0, 0, 0, 0, {405}, {0}, {5}}}});
  manager().addBuff(5000301);
  manager().addBuff(5000302);
  port.log.clear();
  for (int i = 0; i < 400; ++i) manager().triggerAttackEffects(false, false);
  EXPECT_EQ(port.count("hp 20"), 400);
  EXPECT_EQ(port.count("hp 10"), 0);
}

TEST_F(BuffTriggers, FrozenBallRollsOnEveryThirdAttack)
{
  port.monster = true;
  putRows({{5000310, Row{0, 0, 0, 0, {314}, {100}, {2}, {3}}}});
  manager().addBuff(5000310);
  manager().triggerAttackEffects(false, false);
  manager().triggerAttackEffects(false, false);
  EXPECT_EQ(manager().getFrozenBallAttackCount(), 2);
  EXPECT_EQ(port.count("freeze"), 0);
  manager().triggerAttackEffects(false, false);
  EXPECT_EQ(manager().getFrozenBallAttackCount(), 0);
  EXPECT_EQ(port.count("freeze 2"), 1);
}

// The executions strike (100 % of the monster's maximum health as base) at or below their health
// share; 404 also heals that share of the hero's maximum; 398 restores a share of what is missing.
TEST_F(BuffTriggers, ExecutionsStrikeAtTheirHealthShareAndRestore)
{
  port.monster = true;
  port.mMaxHp = 1000;
  hero.record->hp = 200;
  hero.record->mp = 100;
  putRows({{5000330, Row{0, 0, 0, 0, {324}, {0}, {0}, {30}}}, {5000331, Row{0, 0, 0, 0, {404}, {0}, {0}, {30}}},
           {5000332, Row{0, 0, 0, 0, {398}, {100}, {50}, {20}}}});
  manager().addBuff(5000330);
  const std::pair<int, int> edges[] = {{301, 0}, {300, 1}};
  for (const auto& [health, strikes] : edges) {
    port.mHp = health;
    port.log.clear();
    manager().triggerAttackEffects(true, false);
    EXPECT_EQ(port.count("strike 100 3 2 100"), strikes) << health;
  }
  manager().removeBuff(5000330, 0);
  manager().addBuff(5000331);
  port.log.clear();
  manager().triggerAttackEffects(true, false);
  EXPECT_EQ(port.count("strike 100 3 2 100"), 1);
  EXPECT_EQ(port.count("heal 60"), 1) << "30 % of 200";
  manager().removeBuff(5000331, 0);
  manager().addBuff(5000332);
  port.hp = 100;
  port.mp = 50;
  port.log.clear();
  manager().triggerAttackEffects(false, false);
  EXPECT_EQ(port.count("hp 50"), 1) << "half the 100 missing";
  EXPECT_EQ(port.count("mp 10"), 1) << "a fifth of the 50 missing";
}

TEST_F(BuffTriggers, CertainDoubleStrikeStopsOnTheReportedOutcome)
{
  port.monster = true;
  putRows({{5000320, Row{0, 0, 0, 0, {422}, {250}, {180}, {10000}}}});
  manager().addBuff(5000320);
  manager().triggerAttackEffects(true, false);
  EXPECT_EQ(port.log.back(), "strike 1 1 1 100");
  EXPECT_EQ(port.count("strike 2 2 3 100"), 1);
  port.log.clear();
  port.strikeResult.outcome = 6;
  manager().triggerAttackEffects(true, false);
  EXPECT_EQ(port.log, (std::vector<std::string>{"strike 2 2 3 100"}));
  port.log.clear();
  manager().triggerAttackEffects(false, false);
  EXPECT_TRUE(port.log.empty());
}

TEST_F(BuffTriggers, SpentManaBuysPetBeans)
{
  port.pet = true;
  putRows({{5000330, Row{0, 0, 0, 0, {356}, {30}, {2}}}});
  manager().addPetBuff(5000330);
  manager().addLoseMp(70);
  EXPECT_EQ(port.count("beans 2"), 1);
  EXPECT_EQ(manager().getspentManaForPet(), 40);
  EXPECT_EQ(manager().getLoseMp(), 70);
  manager().addLoseMp(1);
  EXPECT_EQ(port.count("beans 2"), 2);
  EXPECT_EQ(manager().getspentManaForPet(), 11);
}

TEST_F(BuffTriggers, OneSecondTimerGrantsKnownMonsterBuffsOncePerCooldown)
{
  port.monster = true;
  putRows({{5000340, Row{0, 0, 0, 0, {214}, {6000050}, {}, {}, 3}}, {6000050, Row{0, 0, 0, 0, {46}, {5}}}});
  manager().addBuff(5000340);
  for (int frame = 0; frame < 5; ++frame) manager().tickMonsterBuffs(0.5f);
  // The timer fires at frames 3 and 5; the second finds the buff cooling down.
  ASSERT_EQ(manager().getMonsterBuffs().size(), 1u);
  EXPECT_FLOAT_EQ(manager().findBuff(5000340)->cooldownLeft, 3.0f);
}

TEST_F(BuffTriggers, TheFireSwordRateTakesItsMonsterBuffOncePerCooldownAndAShortRecordTakesNothing)
{
  port.monster = true;
  putRows({{5000350, Row{0, 0, 0, 0, {110}, {100}, {40}, {6000050}, 3}}, {6000050, Row{0, 0, 0, 0, {46}, {5}}}});
  manager().addBuff(5000350);
  EXPECT_FLOAT_EQ(manager().rollEffect110(), 0.4f);
  ASSERT_EQ(manager().getMonsterBuffs().size(), 1u);
  EXPECT_EQ(manager().getMonsterBuffs().front()->id, 6000050);
  EXPECT_FLOAT_EQ(manager().findBuff(5000350)->cooldownLeft, 3.0f);
  EXPECT_FLOAT_EQ(manager().rollEffect110(), 0.0f) << "cooling down";
  // A record made in code with only its chance: no rate, no monster buff, no read past its lists.
  manager().resetForTests();
  manager().setCombatPort(&port);
  manager().setSources({nullptr, &hero, nullptr});
  BuffPtr shortRecord = makeBuff(5000350, true);
  shortRecord->target_value2.clear();
  shortRecord->target_value3.clear();
  manager().addBuff(0, shortRecord);
  EXPECT_FLOAT_EQ(manager().rollEffect110(), 0.0f);
  EXPECT_TRUE(manager().getMonsterBuffs().empty());
}

}  // namespace
