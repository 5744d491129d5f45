// Buff effects that fire on attacks, on spent mana and on the one-second timer.
#include "BattleTestSupport.h"

#include <algorithm>

#include "state/GameController.h"

using namespace battletest;

namespace {

// Checks the buff effects that answer an event: an attack, spent mana, a used skill, low health, a
// broken shield or the one-second timer. A test puts rows, adds the buff that holds the effect,
// sets the actors' state on the port and calls one trigger or roll method, then reads the port's
// log and the buff lists. Chances are set to certain or impossible, so no result hangs on luck.
// Adding a buff writes to the log as well, which is why many tests clear it between adding and
// triggering. A trigger that starts a cooldown blocks its own repeat, and several tests call twice
// to show it.
class BuffTriggers : public BuffTest {};

TEST_F(BuffTriggers, HealOnAttackSelectsByAttackKind)
{
  hero.record->hp = 200;
  // All six pairs of value and attack kind: 0 answers normal attacks, 1 skill attacks and 2 both.
  const std::tuple<int, bool, bool> cases[] = {
      // value, skill attack, fires
      {0, false, true}, {0, true, false}, {1, false, false}, {1, true, true}, {2, false, true}, {2, true, true}};
  for (const auto& [select, skill, fires] : cases) {
    SCOPED_TRACE(std::to_string(select) + (skill ? " skill" : " normal"));
    manager().resetForTests();
    port.log.clear();
    putRows({{5000300, Row{0, 0, 0, 0, {362}, {select}, {10}}}});
    manager().addBuff(5000300);
    // Cleared a second time because adding the buff writes lines of its own.
    port.log.clear();
    manager().triggerAttackEffects(skill, false);
    EXPECT_EQ(port.count("hp 20"), fires ? 1 : 0);
  }
}

// A chance of 100 fires on every roll from 1 to 100, a chance of 0 never.
TEST_F(BuffTriggers, AFullChanceAlwaysFiresAndNoChanceNever)
{
  hero.record->hp = 200;
  // The two buffs heal different amounts, 10 % of 200 = 20 and 5 % = 10, so each count in the log
  // belongs to one of them.
  putRows({{5000301, Row{0, 0, 0, 0, {405}, {100}, {10}}}, {5000302, Row{0, 0, 0, 0, {405}, {0}, {5}}}});
  manager().addBuff(5000301);
  manager().addBuff(5000302);
  port.log.clear();
  // One attack would hardly notice a roll range that is off by one; over 400 rolls a missed or
  // stray heal is very likely to show.
  for (int i = 0; i < 400; ++i) manager().triggerAttackEffects(false, false);
  EXPECT_EQ(port.count("hp 20"), 400);
  EXPECT_EQ(port.count("hp 10"), 0);
}

TEST_F(BuffTriggers, FrozenBallRollsOnEveryThirdAttack)
{
  port.monster = true;
  // The first value is the chance, the second is passed on to the freeze and the third is the
  // number of attacks from one roll to the next.
  putRows({{5000310, Row{0, 0, 0, 0, {314}, {100}, {2}, {3}}}});
  manager().addBuff(5000310);
  manager().triggerAttackEffects(false, false);
  manager().triggerAttackEffects(false, false);
  // Attacks that do not roll still count. The third one rolls and sets the counter back to 0, so
  // the next roll needs three attacks again.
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
  // 30 % of 1000 is 300, so one point of health to either side of the edge shows that the share
  // itself still strikes.
  const std::pair<int, int> edges[] = {{301, 0}, {300, 1}};
  for (const auto& [health, strikes] : edges) {
    port.mHp = health;
    port.log.clear();
    manager().triggerAttackEffects(true, false);
    EXPECT_EQ(port.count("strike 100 3 2 100"), strikes) << health;
  }
  // Both executions log the same strike, so the first must be gone before a count of 1 can speak
  // for the second.
  manager().removeBuff(5000330, 0);
  manager().addBuff(5000331);
  port.log.clear();
  // The monster still has the 300 health of the last edge, which is within the 30 % of effect 404
  // too.
  manager().triggerAttackEffects(true, false);
  EXPECT_EQ(port.count("strike 100 3 2 100"), 1);
  EXPECT_EQ(port.count("heal 60"), 1) << "30 % of 200";
  manager().removeBuff(5000331, 0);
  manager().addBuff(5000332);
  port.hp = 100;
  port.mp = 50;
  port.log.clear();
  // The second value is the share of missing health and the third that of missing mana; a normal
  // attack is enough here, while the executions above were tried with skill attacks.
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
  // The later strike is read from the end of the log, the earlier one by count, because the log
  // was not cleared after the buff was added.
  EXPECT_EQ(port.log.back(), "strike 1 1 1 100");
  EXPECT_EQ(port.count("strike 2 2 3 100"), 1);
  port.log.clear();
  // With this outcome reported for the first strike the second must not follow, so the log holds
  // one line.
  port.strikeResult.outcome = 6;
  manager().triggerAttackEffects(true, false);
  EXPECT_EQ(port.log, (std::vector<std::string>{"strike 2 2 3 100"}));
  port.log.clear();
  // The same buff stays silent on a normal attack, although its chance is certain.
  manager().triggerAttackEffects(false, false);
  EXPECT_TRUE(port.log.empty());
}

TEST_F(BuffTriggers, SpentManaBuysPetBeans)
{
  port.pet = true;
  // The first value is the price in mana, the second the number of beans one payment buys.
  putRows({{5000330, Row{0, 0, 0, 0, {356}, {30}, {2}}}});
  manager().addPetBuff(5000330);
  // One call buys once at most: 70 pays the price of 30 and leaves 40, though that would cover a
  // second purchase. The next point of mana sets it off, and 41 - 30 leaves 11.
  manager().addLoseMp(70);
  EXPECT_EQ(port.count("beans 2"), 1);
  EXPECT_EQ(manager().getspentManaForPet(), 40);
  // Purchases reduce only the pet's counter; the total of lost mana keeps the full 70.
  EXPECT_EQ(manager().getLoseMp(), 70);
  manager().addLoseMp(1);
  EXPECT_EQ(port.count("beans 2"), 2);
  EXPECT_EQ(manager().getspentManaForPet(), 11);
  // 11 + 18 = 29, one short of the price, so the next single point must reach it exactly.
  manager().addLoseMp(18);
  EXPECT_EQ(port.count("beans 2"), 2) << "29 of 30";
  manager().addLoseMp(1);
  EXPECT_EQ(port.count("beans 2"), 3) << "exactly the price";
  EXPECT_EQ(manager().getspentManaForPet(), 0);
}

// The gold guard's bonus and payment need the mode's gold to reach the summed cost.
TEST_F(BuffTriggers, GoldGuardNeedsTheModesGoldToReachItsCost)
{
  GameController* game = GameController::getInstance();
  const bool writes = game->getWhriteToDb();
  // The controller is a shared instance that outlives the test, so writing is switched off while
  // the gold changes and the former setting is put back at the end.
  game->setWhriteToDb(false);
  const int mode = game->getChooseVornMode();
  // Takes away exactly what the mode holds, so the sums below start from 0 whatever was there
  // before.
  game->addGold(mode, -game->getGold(mode));
  // The first value is the cost of 50, the second the bonus of 40 %.
  putRows({{5000450, Row{0, 0, 0, 0, {106}, {50}, {40}}}});
  EXPECT_FLOAT_EQ(manager().getExtraStrikeGoldBonus(), 0.0f) << "no guard";
  manager().addBuff(5000450);
  game->addGold(mode, 49);
  EXPECT_FLOAT_EQ(manager().getExtraStrikeGoldBonus(), 0.0f) << "49 of 50";
  // Payment checks the cost again by itself: with 49 it takes nothing, not even a part.
  manager().payExtraStrikeGold();
  EXPECT_EQ(game->getGold(mode), 49);
  game->addGold(mode, 1);
  EXPECT_FLOAT_EQ(manager().getExtraStrikeGoldBonus(), 0.4f);
  manager().payExtraStrikeGold();
  EXPECT_EQ(game->getGold(mode), 0);
  game->setWhriteToDb(writes);
}

TEST_F(BuffTriggers, OneSecondTimerGrantsKnownMonsterBuffsOncePerCooldown)
{
  port.monster = true;
  putRows({{5000340, Row{0, 0, 0, 0, {214}, {6000050}, {}, {}, 3}}, {6000050, Row{0, 0, 0, 0, {46}, {5}}}});
  manager().addBuff(5000340);
  for (int frame = 0; frame < 5; ++frame) manager().tickMonsterBuffs(0.5f);
  // The timer fires at frames 3 and 5; the second finds the buff cooling down.
  ASSERT_EQ(manager().getMonsterBuffs().size(), 1u);
  // Still the full 3 after two more frames: ticking the monster buffs does not run cooldowns down,
  // updateBuffCooldowns does.
  EXPECT_FLOAT_EQ(manager().findBuff(5000340)->cooldownLeft, 3.0f);
}

TEST_F(BuffTriggers, TheFireSwordRateTakesItsMonsterBuffOncePerCooldownAndAShortRecordTakesNothing)
{
  port.monster = true;
  // Chance 100, a rate of 40 %, the monster buff to add, and a cooldown of 3.
  putRows({{5000350, Row{0, 0, 0, 0, {110}, {100}, {40}, {6000050}, 3}}, {6000050, Row{0, 0, 0, 0, {46}, {5}}}});
  manager().addBuff(5000350);
  EXPECT_FLOAT_EQ(manager().rollEffect110(), 0.4f);
  ASSERT_EQ(manager().getMonsterBuffs().size(), 1u);
  EXPECT_EQ(manager().getMonsterBuffs().front()->id, 6000050);
  EXPECT_FLOAT_EQ(manager().findBuff(5000350)->cooldownLeft, 3.0f);
  EXPECT_FLOAT_EQ(manager().rollEffect110(), 0.0f) << "cooling down";
  // A record made in code with only its chance: no rate, no monster buff, no read past its lists.
  manager().resetForTests();
  // Port and sources are handed over again after the reset, so the short record meets the same
  // hero and monster as the full one.
  manager().setCombatPort(&port);
  manager().setSources({nullptr, &hero, nullptr});
  BuffPtr shortRecord = makeBuff(5000350, true);
  // The effect type and its chance of 100 stay, so the entry would pass its roll and only the
  // missing rate and buff id can stop it.
  shortRecord->target_value2.clear();
  shortRecord->target_value3.clear();
  manager().addBuff(0, shortRecord);
  EXPECT_FLOAT_EQ(manager().rollEffect110(), 0.0f);
  EXPECT_TRUE(manager().getMonsterBuffs().empty());
}

// One attack trigger with every roll certain (chance 100 / 10000) or impossible (0): what the
// attack did to the actors and which buffs it added, by attack kind and monster state.
struct AttackCase {
  // Printed with a failure, so the row at fault can be found in the table.
  const char* what;
  // The one effect type of the trigger buff and the single entry of each of its three value lists.
  // What a value means depends on the effect: a chance, a percentage, a buff id or a selector.
  int effect, value, value2, value3;
  bool skill, critical, monster, blocking;
  std::vector<std::string> actions;  // strikes, health, mana, sounds and shows of the trigger buff
  size_t heroBuffs;                   // the trigger buff included
  // The monster's list is empty before the attack, so this is the number of buffs the trigger
  // added.
  size_t monsterBuffs;
};

TEST_F(BuffTriggers, AttackTriggersByKindAndMonsterState)
{
  constexpr int kTrigger = 5000360;
  // Buffs for the cases to grant; an effect finds them by the ids written in its value fields.
  constexpr int kHeroA = 5000361, kHeroB = 5000362, kMonster = 6000050;
  // Matched as a whole line, so the show of a granted monster buff is not taken for one of the
  // trigger buff.
  const std::string shown = "monster show " + std::to_string(kTrigger);
  const std::string execute = "strike 100 3 2 100";
  // A case that must do nothing mostly differs from a firing one in a single condition: attack
  // kind, chance, critical hit, a missing monster or a blocking one. Such a case has no actions
  // and the counts 1 and 0, because the trigger buff itself stays on the hero. For example, 334
  // with kHeroA, 0 and kHeroB ends with three hero buffs: the trigger and two grants, the 0 being
  // passed over.
  const AttackCase cases[] = {
      {"315 skill strike", 315, 100, 150, 2, true, false, true, false, {shown, "strike 150 2 1 100"}, 1, 0},
      {"315 not on normal", 315, 100, 150, 2, false, false, true, false, {}, 1, 0},
      {"315 needs a monster", 315, 100, 150, 2, true, false, false, false, {}, 1, 0},
      {"325 normal execute", 325, 100, 0, 0, false, false, true, false, {"sound 99", shown, execute}, 1, 0},
      {"325 not on skill", 325, 100, 0, 0, true, false, true, false, {}, 1, 0},
      {"325 blocked", 325, 100, 0, 0, false, false, true, true, {}, 1, 0},
      {"324 blocked", 324, 0, 0, 100, true, false, true, true, {}, 1, 0},
      {"399 execute and buff", 399, 100, kHeroA, 0, false, false, true, false, {"sound 99", shown, execute}, 2, 0},
      {"332 normal", 332, kMonster, 0, 0, false, false, true, false, {}, 1, 1},
      {"332 not on skill", 332, kMonster, 0, 0, true, false, true, false, {}, 1, 0},
      {"332 needs a monster", 332, kMonster, 0, 0, false, false, false, false, {}, 1, 0},
      {"334 skill, zero skipped", 334, kHeroA, 0, kHeroB, true, false, false, false, {}, 3, 0},
      {"334 not on normal", 334, kHeroA, 0, kHeroB, false, false, false, false, {}, 1, 0},
      {"365 normal strike", 365, 100, 120, 1, false, false, true, false, {"strike 120 1 1 100"}, 1, 0},
      {"365 not on skill", 365, 100, 120, 1, true, false, true, false, {}, 1, 0},
      {"366 to the hero", 366, 1, 1, kHeroA, true, false, true, false, {}, 2, 0},
      {"366 to the monster", 366, 2, 0, kMonster, false, false, true, false, {}, 1, 1},
      {"366 wrong kind", 366, 0, 1, kHeroA, true, false, true, false, {}, 1, 0},
      // 30 % of 100 mana taken from 10: never below 0.
      {"368 loss capped", 368, 100, -30, 0, false, false, false, false, {"mp -10"}, 1, 0},
      {"368 loss leaving 1", 368, 100, -9, 0, false, false, false, false, {"mp -9"}, 1, 0},
      {"368 gain", 368, 100, 20, 0, false, false, false, false, {"mp 20"}, 1, 0},
      {"368 not on skill", 368, 100, 20, 0, true, false, false, false, {}, 1, 0},
      {"376 normal", 376, 100, kHeroA, kHeroB, false, false, false, false, {}, 3, 0},
      {"376 not on skill", 376, 100, kHeroA, kHeroB, true, false, false, false, {}, 1, 0},
      {"378 normal", 378, 100, kMonster, 0, false, false, true, false, {}, 1, 1},
      {"378 needs a monster", 378, 100, kMonster, 0, false, false, false, false, {}, 1, 0},
      {"380 skill", 380, 100, kHeroA, kHeroB, true, false, false, false, {}, 3, 0},
      {"380 no chance", 380, 0, kHeroA, kHeroB, true, false, false, false, {}, 1, 0},
      {"388 skill strike", 388, 100, 130, 2, true, false, true, false, {"strike 130 2 3 100"}, 1, 0},
      {"388 no chance", 388, 0, 130, 2, true, false, true, false, {}, 1, 0},
      {"388 not on normal", 388, 100, 130, 2, false, false, true, false, {}, 1, 0},
      // 10 % of the maximum 200.
      {"390 skill critical", 390, 100, 10, 0, true, true, false, false, {"hp 20"}, 1, 0},
      {"390 not without critical", 390, 100, 10, 0, true, false, false, false, {}, 1, 0},
      {"390 not on normal", 390, 100, 10, 0, false, true, false, false, {}, 1, 0},
      {"406 skill", 406, 100, kMonster, 0, true, false, true, false, {}, 1, 1},
      {"406 needs a monster", 406, 100, kMonster, 0, true, false, false, false, {}, 1, 0},
      {"406 not on normal", 406, 100, kMonster, 0, false, false, true, false, {}, 1, 0},
      {"440 every attack", 440, 2, 10000, kMonster, false, false, true, false, {}, 1, 1},
      {"440 no chance", 440, 2, 0, kMonster, false, false, true, false, {}, 1, 0},
      {"440 skill only", 440, 1, 10000, kMonster, false, false, true, false, {}, 1, 0},
  };
  for (const AttackCase& c : cases) {
    SCOPED_TRACE(c.what);
    manager().resetForTests();
    // These are the maximums that percentages are taken from; port.hp and port.mp are what the
    // hero has at the moment. Effect 390 therefore heals 10 % of 200 = 20, not of 100.
    hero.record->hp = 200;
    hero.record->mp = 100;
    port.hp = 100;
    port.mp = 10;
    port.monster = c.monster;
    port.blocking = c.blocking;
    // With so little health the monster is within reach of the execution cases, so a strike that
    // does not come is held back by the attack kind or the block.
    port.mHp = 1;
    putRows({{kTrigger, Row{0, 0, 0, 0, {c.effect}, {c.value}, {c.value2}, {c.value3}}},
             {kHeroA, Row{0, 0, 0, 0, {1}, {1}}},
             {kHeroB, Row{0, 0, 0, 0, {2}, {1}}},
             {kMonster, Row{0, 0, 0, 0, {46}, {5}}}});
    manager().addBuff(kTrigger);
    // Lines written while the trigger buff was added must not count as actions of the attack.
    port.log.clear();
    manager().triggerAttackEffects(c.skill, c.critical);
    std::vector<std::string> actions;
    for (const std::string& line : port.log) {
      // Icon lines and the shows of granted buffs are dropped. rfind(kind, 0) == 0 tests for a
      // prefix, and no line can start with two of these, so each is taken once at most.
      for (const char* kind : {"strike ", "hp ", "mp ", "heal ", "sound ", "freeze "}) {
        if (line.rfind(kind, 0) == 0) actions.push_back(line);
      }
      if (line == shown) actions.push_back(line);
    }
    // Compares whole lists, so an extra action or a changed order fails as well: sound, then show,
    // then strike for effect 325.
    EXPECT_EQ(actions, c.actions);
    EXPECT_EQ(manager().getHeroBuffs().size(), c.heroBuffs);
    EXPECT_EQ(manager().getMonsterBuffs().size(), c.monsterBuffs);
  }
}

TEST_F(BuffTriggers, MonsterBuffOnAttackRestartsItsCooldown)
{
  port.monster = true;
  putRows({{5000370, Row{0, 0, 0, 0, {113}, {100}, {6000050}, {}, 4}}, {6000050, Row{0, 0, 0, 0, {46}, {5}, {}, {}}}});
  manager().addBuff(5000370);
  manager().triggerAttackEffects(false, false);
  ASSERT_EQ(manager().getMonsterBuffs().size(), 1u);
  EXPECT_FLOAT_EQ(manager().findBuff(5000370)->cooldownLeft, 4.0f);
  // Taken off so that the empty list below proves that the second attack granted nothing; with a
  // chance of 100 only the cooldown can be the cause.
  manager().removeMonsterBuff(6000050);
  manager().triggerAttackEffects(false, false);
  EXPECT_TRUE(manager().getMonsterBuffs().empty()) << "cooling down";
}

// Extra strikes: the last passing entry sets the factor; counter strikes wait for their cooldown.
TEST_F(BuffTriggers, ExtraAndCounterStrikeRolls)
{
  // Both 108 entries pass, and the later one replaces the earlier: the factor is 250 / 100 = 2.5,
  // neither 1.5 nor the sum 4.0.
  putRows({{5000380, Row{0, 0, 0, 0, {108, 108, 124}, {100, 100, 35}, {150, 250, 0}}},
           {5000381, Row{0, 0, 0, 0, {126}, {100}, {}, {}, 2}},
           {5000382, Row{0, 0, 0, 0, {108}, {0}, {900}}}});
  manager().addBuff(5000380);
  // Stands last in the list with a chance of 0; if it passed, its 900 would turn the factor into
  // 9.
  manager().addBuff(5000382);
  EXPECT_FLOAT_EQ(manager().rollExtraStrike(), 2.5f);
  EXPECT_FLOAT_EQ(manager().getEffect124Value(), 0.35f);
  EXPECT_FLOAT_EQ(manager().rollCounterStrike(), 0.0f) << "no counter buff";
  manager().addBuff(5000381);
  EXPECT_FLOAT_EQ(manager().rollCounterStrike(), 1.0f);
  EXPECT_FLOAT_EQ(manager().findBuff(5000381)->cooldownLeft, 2.0f);
  EXPECT_FLOAT_EQ(manager().rollCounterStrike(), 0.0f) << "cooling down";
}

// The skill-use grant: the first 213 entry with a value decides, once per cooldown.
TEST_F(BuffTriggers, SkillUseGrantsItsBuffOncePerCooldown)
{
  putRows({{5000390, Row{0, 0, 0, 0, {213}, {0}}},
           {5000391, Row{0, 0, 0, 0, {213}, {5000392}, {}, {}, 5}},
           {5000392, Row{0, 0, 0, 0, {1}, {3}}}});
  // This buff's value is 0 and it comes first, so the search has to go past it to reach the one
  // that names a buff.
  manager().addBuff(5000390);
  manager().addBuff(5000391);
  manager().triggerSkillUseBuff();
  ASSERT_NE(manager().findBuff(5000392), nullptr);
  EXPECT_FLOAT_EQ(manager().findBuff(5000391)->cooldownLeft, 5.0f);
  // Without this the buff from the first call would still be there and hide whether the second
  // call granted one.
  manager().removeBuff(5000392, 0);
  manager().triggerSkillUseBuff();
  EXPECT_EQ(manager().findBuff(5000392), nullptr) << "cooling down";
}

// The low-health grant fires at or below its health percent, then cools down.
TEST_F(BuffTriggers, LowHealthGrantFiresAtItsPercent)
{
  hero.record->hp = 200;
  putRows({{5000395, Row{0, 0, 0, 0, {367}, {50}, {1}, {5000396}, 6}}, {5000396, Row{0, 0, 0, 0, {1}, {3}}}});
  manager().addBuff(5000395);
  // One point above the edge: 101 / 200 is 50.5 %, which a percentage cut to a whole number would
  // take for 50.
  port.hp = 101;
  // A call that does not fire must leave the cooldown alone, or the next call at 50 % would find
  // it running.
  manager().triggerLowHealthBuff();
  EXPECT_EQ(manager().findBuff(5000396), nullptr) << "50.5 %";
  port.hp = 100;
  manager().triggerLowHealthBuff();
  ASSERT_NE(manager().findBuff(5000396), nullptr) << "50 %";
  EXPECT_FLOAT_EQ(manager().findBuff(5000395)->cooldownLeft, 6.0f);
}

// Gives the manager pet skills that a test can change at will. The manager is handed a pointer,
// not a copy, so later changes to the fields take effect; the object has to live for as long as
// the manager may ask it.
class PetSkills : public FeatureBuffSource {
 public:
  std::vector<PetSkillValues> skills;
  int race = 0;
  std::vector<PetSkillValues> battlePetSkills() const override { return skills; }
  int raceInUse() const override { return race; }
};

// The pet's low-health grant: above the skill's health share it takes the 212 buff away; at the
// share it grants its buff with the skill's amount (more for race 2) once per cooldown.
TEST_F(BuffTriggers, LowHealthPetGrantFollowsItsSkillsShare)
{
  PetSkills pet;
  // Skill 1095 carries the health share of 50 %, the amount 7 and the extra 3 for race 2.
  pet.skills = {{1095, 0, 1, {50, 7, 3}}};
  pet.race = 2;
  manager().setSources({nullptr, &hero, &pet});
  port.pet = true;
  hero.record->hp = 200;
  putRows({{5000410, Row{0, 0, 0, 0, {215}, {5000411}, {}, {}, 4}},
           {5000411, Row{0, 0, 0, 0, {1}, {1}}},
           {5000412, Row{0, 0, 0, 0, {212}, {1}}}});
  manager().addBuff(5000410);
  // Effect 212 is held beforehand so that the call above the share has something to take away.
  manager().addBuff(5000412);
  ASSERT_TRUE(manager().getEffect215Flag());
  port.hp = 101;  // (1 - 99 / 200) x 100 = 50.5 %
  manager().triggerLowHealthPetBuff();
  EXPECT_EQ(manager().findBuff(5000412), nullptr);
  EXPECT_EQ(manager().findBuff(5000411), nullptr);
  // Put back so that the second call can show that it is left alone once the share is reached.
  manager().addBuff(5000412);
  port.hp = 100;  // 50 %
  manager().triggerLowHealthPetBuff();
  ASSERT_NE(manager().findBuff(5000411), nullptr);
  // The amount replaces the 1 from the buff's own row.
  EXPECT_EQ(manager().findBuff(5000411)->target_value.front(), 10) << "7, and 3 more for race 2";
  EXPECT_NE(manager().findBuff(5000412), nullptr);
  EXPECT_FLOAT_EQ(manager().findBuff(5000410)->cooldownLeft, 4.0f);
}

// The shield-break heal: the lost health's hundredths times the skill value, at least 1.
TEST_F(BuffTriggers, LostHealthPetBonusIsAShareOfTheLostHealthAndAtLeastOne)
{
  PetSkills pet;
  pet.skills = {{1091, 0, 1, {0, 25}}};
  manager().setSources({nullptr, &hero, &pet});
  hero.record->hp = 200;
  port.hp = 100;
  // The minimum of 1 holds only when there is a battle pet with skill 1091; if either is missing
  // the answer is 0, in spite of the lost health.
  EXPECT_EQ(manager().getLostHealthPetBonus(), 0) << "no battle pet";
  port.pet = true;
  EXPECT_EQ(manager().getLostHealthPetBonus(), 25) << "100 / 100 x 25";
  port.hp = 199;
  EXPECT_EQ(manager().getLostHealthPetBonus(), 1) << "0.25 raised to 1";
  // The skills are asked for on each call, so emptying the list counts at once without setting the
  // sources again.
  pet.skills.clear();
  EXPECT_EQ(manager().getLostHealthPetBonus(), 0) << "no skill 1091";
}

// Shield 5 breaking heals that share as a number only, with no heal effect.
TEST_F(BuffTriggers, TheBrokenPetShieldHealsWithANumberAndNoEffect)
{
  PetSkills pet;
  pet.skills = {{1091, 0, 1, {0, 25}}};
  manager().setSources({nullptr, &hero, &pet});
  hero.record->hp = 200;
  port.hp = 100;
  port.pet = true;
  putRows({{5910065, Row{0, 0, 0, 0, {209}, {10}}}});
  // Effect 209 fills shield 5 with 10 % of 200 = 20.
  manager().addBuff(5910065);
  ASSERT_EQ(manager().getBuffAddShield5(), 20);
  port.log.clear();
  // The flags are kept in a list apart from the log, so it is emptied too and its last entry
  // belongs to the heal below.
  port.hpFlags.clear();
  // The shield takes 20 of the 30 and 10 is left over. Being empty, it takes its buff along and
  // sets off the heal.
  EXPECT_EQ(manager().spendHeroShields(30, 1), 10);
  EXPECT_EQ(manager().findBuff(5910065), nullptr);
  EXPECT_EQ(port.count("heal"), 0);
  ASSERT_EQ(port.count("hp 25"), 1) << "100 lost / 100 x 25";
  EXPECT_EQ(port.hpFlags.back(), std::make_pair(false, true));
}

// The stack rate: value / 100 per stack of the monster's poison kinds, once per cooldown.
TEST_F(BuffTriggers, StackRateCountsTheMonstersPoisonStacks)
{
  port.monster = true;
  putRows({{5000420, Row{0, 0, 0, 0, {117}, {150}, {}, {}, 3}}, {6000060, Row{3, 10, 5, 0, {1003}, {1}}}});
  manager().addBuff(5000420);
  manager().addMonsterBuff(6000060);
  // The second add makes a second stack on the same record, under the limit of 5, so the count of
  // 2 below is one of stacks, not of records.
  manager().addMonsterBuff(6000060);
  ASSERT_EQ(manager().countKind401Stacks(), 2);
  EXPECT_FLOAT_EQ(manager().takeEffect117(), 3.0f) << "1.5 x 2 stacks";
  EXPECT_FLOAT_EQ(manager().findBuff(5000420)->cooldownLeft, 3.0f);
  EXPECT_FLOAT_EQ(manager().takeEffect117(), 0.0f) << "cooling down";
}

// The musician's grant: each known first value, then buff 5910069, once per cooldown and never
// while an effect 216 is held.
TEST_F(BuffTriggers, MusicianGrantAddsItsKnownBuffsAndTheEncore)
{
  // The middle list holds 0, which names no buff and is passed over; the other two lists name one
  // buff each.
  putRows({{5000430, Row{0, 0, 0, 0, {211}, {5000431}, {0}, {5000432}, 2}},
           {5000431, Row{0, 0, 0, 0, {1}, {1}}},
           {5000432, Row{0, 0, 0, 0, {2}, {1}}},
           {5910069, Row{0, 0, 0, 0, {1}, {2}}},
           {5000433, Row{0, 0, 0, 0, {216}, {1}}}});
  manager().addBuff(5000430);
  manager().triggerMusicianBuffs();
  for (int id : {5000431, 5000432, 5910069}) EXPECT_NE(manager().findBuff(id), nullptr) << id;
  EXPECT_FLOAT_EQ(manager().findBuff(5000430)->cooldownLeft, 2.0f);
  // Taking off one granted buff is enough to show whether the whole grant runs again.
  manager().removeBuff(5910069, 0);
  manager().triggerMusicianBuffs();
  EXPECT_EQ(manager().findBuff(5910069), nullptr) << "cooling down";
  // Made ready by hand, so that only the held effect 216 can stop the third call.
  manager().findBuff(5000430)->cooldownLeft = 0.0f;
  manager().addBuff(5000433);
  manager().triggerMusicianBuffs();
  EXPECT_EQ(manager().findBuff(5910069), nullptr) << "an effect 216 is held";
}

// With pet skill 1093 the musician's records take the skill's values by their first effect type.
TEST_F(BuffTriggers, MusiciansPetSkillShapesTheGrantedRecords)
{
  PetSkills pet;
  // Three different numbers, so each result shows which one it took: 5 is a time, 6 and 7 are
  // values.
  pet.skills = {{1093, 0, 1, {5, 6, 7}}};
  manager().setSources({nullptr, &hero, &pet});
  port.pet = true;
  putRows({{5000460, Row{0, 0, 0, 0, {211}, {5000461}, {5000462}, {5000463}, 2}},
           {5000461, Row{0, 0, 0, 0, {210}, {1}}},
           {5000462, Row{0, 0, 0, 0, {11}, {1}}},
           {5000463, Row{0, 0, 0, 0, {51}, {1}}},
           {5910069, Row{0, 0, 0, 0, {1}, {2}}}});
  manager().addBuff(5000460);
  manager().triggerMusicianBuffs();
  const BuffPtr timed = manager().findBuff(5000461);
  const BuffPtr valued = manager().findBuff(5000462);
  const BuffPtr both = manager().findBuff(5000463);
  // All three records must exist before the lines below read through their pointers.
  ASSERT_TRUE(timed && valued && both);
  EXPECT_EQ(timed->timer_value, 5);
  // Effect 210 takes the time alone and keeps the value 1 of its row, while effect 51 takes both a
  // value and the time.
  EXPECT_EQ(timed->target_value.front(), 1);
  EXPECT_EQ(valued->target_value.front(), 6);
  EXPECT_EQ(both->target_value.front(), 7);
  EXPECT_EQ(both->timer_value, 5);
}

// Monster buffs of effect 394 and 395 add themselves again each second; other kinds do not.
TEST_F(BuffTriggers, SelfRenewingMonsterBuffsStackEachSecond)
{
  port.monster = true;
  for (int effect : {394, 395, 46}) {
    SCOPED_TRACE(effect);
    manager().resetForTests();
    // The limit of 5 leaves room for a renewal to show as a second stack on the same record.
    putRows({{6000070, Row{0, 0, 5, 0, {effect}, {1}}}});
    manager().addMonsterBuff(6000070);
    // Called directly in place of ticking, so exactly one second's effects run for each kind; 46
    // is the kind that must stay at one stack.
    manager().triggerOneSecondPetEffects();
    ASSERT_EQ(manager().getMonsterBuffs().size(), 1u);
    EXPECT_EQ(manager().getMonsterBuffs().front()->stackCount, effect == 46 ? 1 : 2);
  }
}

// The transformed pet's grants go by their value: 1 to the hero, 2 to the pet, others to the
// monster; a pet skill naming the granting buff sets the first value.
TEST_F(BuffTriggers, TransformedPetGrantsGoWhereTheirValueSays)
{
  PetSkills pet;
  // The sixth value names the granting buff, which ties the skill to it; the first, 9, is what the
  // granted record receives.
  pet.skills = {{1, 0, 1, {9, 0, 0, 0, 0, 5000441}}};
  manager().setSources({nullptr, &hero, &pet});
  port.pet = true;
  port.monster = true;
  putRows({{5000440, Row{0, 0, 0, 0, {358}, {1}}},
           {5000441, Row{0, 0, 0, 0, {357, 357, 357}, {1, 2, 0}, {5000442, 5000443, 6000050}}},
           {5000442, Row{0, 0, 0, 0, {1}, {3}}},
           {5000443, Row{0, 0, 0, 0, {2}, {3}}},
           {6000050, Row{0, 0, 0, 0, {46}, {5}}}});
  manager().grantPetEffect357Buffs();
  EXPECT_EQ(manager().findBuff(5000442), nullptr) << "not transformed";
  manager().addPetBuff(5000440);
  manager().addPetBuff(5000441);
  manager().grantPetEffect357Buffs();
  ASSERT_NE(manager().findBuff(5000442), nullptr);
  // The row says 3, so the 9 can only have come from the skill.
  EXPECT_EQ(manager().findBuff(5000442)->target_value.front(), 9);
  const auto& pets = manager().getPetBuffs();
  // Searched by id because the pet's list also holds the two buffs added above.
  EXPECT_TRUE(std::any_of(pets.begin(), pets.end(), [](const BuffPtr& b) { return b->id == 5000443; }));
  ASSERT_EQ(manager().getMonsterBuffs().size(), 1u);
  EXPECT_EQ(manager().getMonsterBuffs().front()->id, 6000050);
}

}  // namespace
