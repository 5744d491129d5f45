// Monster values from monster buffs, instant and per-second strikes, kill grants and shield state.
#include "BattleTestSupport.h"

using namespace battletest;

namespace {

// A monster with attack 95-105, defence 200, five magic attacks and defences; strikes log their flag.
class MonsterPort : public RecordingPort {
 public:
  // The attack bounds are odd so that 10 % gives 9.5 and 10.5, which shows how fractions are cut.
  MonsterPort()
  {
    monster = true;
    mAtkMin = 95;
    mAtkMax = 105;
    mDef = 200;
  }
  // The five numbers differ from each other, so a wrong index shows in the result. Fire is first,
  // water second and dark last, as the expected values below rely on.
  std::array<int, 5> monsterMagicAttacks() const override { return {50, 60, 70, 80, 90}; }
  std::array<int, 5> monsterMagicDefences() const override { return {40, 30, 20, 10, 100}; }
  // The strike line of the base port leaves out the flag, so a set flag gets a log line of its own
  // just before it.
  StrikeResult heroStrike(int percent, int kind, int base, bool flag, int code, bool shown) override
  {
    if (flag) log.push_back("flagged");
    return RecordingPort::heroStrike(percent, kind, base, flag, code, shown);
  }
  // Logs percent, type, base and number of strikes in this order. The expected "deal" lines are
  // read the same way.
  void monsterDealBuffDamageToHero(int percent, int type, int base, int times) override
  {
    log.push_back("deal " + std::to_string(percent) + " " + std::to_string(type) + " " + std::to_string(base) + " " +
                  std::to_string(times));
  }
  void monsterHeal(int amount) override { log.push_back("monster heal " + std::to_string(amount)); }
  void heroShieldAnim(int which, bool shown) override
  {
    log.push_back("anim " + std::to_string(which) + (shown ? " on" : " off"));
  }
  int heroSkillShield() const override { return skillShield; }
  // Hero and pet have different attacks, 200 and 300, so 10 % gives 20 or 30 and tells whose
  // attack a tick used.
  int heroAttackByType(int) const override { return 200; }
  int petAttackByType(int) const override { return 300; }
  // The part of the hero's protection that comes from a skill and is not held by the buff manager.
  // Cases set it to check that it counts as a shield.
  int skillShield = 0;
};

// Equipment source whose active suits are set by the case.
class Suits : public EquipmentBuffSource {
 public:
  std::vector<SuitEffect> suits;
  std::vector<SuitEffect> getActiveSuits() const override { return suits; }
};

// Fixture that works through the monster port above. There is no feature source, so the third
// pointer is null and these cases must not need one.
class MonsterValues : public BuffTest {
 protected:
  void SetUp() override
  {
    BuffTest::SetUp();
    manager().setCombatPort(&monster);
    manager().setSources({&equipment, &hero, nullptr});
  }
  MonsterPort monster;
  Suits equipment;
};

// Each effect's part, from the monster's own values (stacks 2 where the row stacks).
TEST_F(MonsterValues, EachEffectAddsItsPartOfTheMonstersOwnValue)
{
  using M = VornBuffManager;
  // Values are mostly percent of the monster's own number. 395 takes 10 % of 95 and 105, cut to -9
  // and -10. 306 uses its second value for magic defence: 50 % of water 30 is 15. 433 counts in
  // ten-thousandths: 500 of defence 200 is 10, and 1000 of fire 40 is 4.
  const struct {
    const char* name;
    Row row;
    // How often the buff is added. Rows with a stacking of 3 are added twice, so their part
    // doubles: 1100 gives 10 % of 200 x 2 = 40.
    int adds;
    // Common type for the readers. Getters that return whole numbers are cast to float, so one
    // comparison serves all rows.
    std::function<float(const M&)> read;
    float expected;
  } cases[] = {
      {"310 scaled", Row{0, 0, 3, 0, {310}, {15}}, 2, [](const M& m) { return m.getMonsterAdvancedDamageDiscount(); }, 0.30f},
      {"394 scaled", Row{0, 0, 3, 0, {394}, {10}}, 2, [](const M& m) { return m.getIgnoreMageDefenceMonsterPart(); }, 0.20f},
      {"2001 lowers", Row{0, 0, 0, 0, {2001}, {10}}, 1, [](const M& m) { return m.getMonsterAtkSpeed(); }, -0.10f},
      {"395 min", Row{0, 0, 0, 0, {395}, {10}}, 1, [](const M& m) { return float(m.getMonsterAtkMin()); }, -9},
      {"395 max", Row{0, 0, 0, 0, {395}, {10}}, 1, [](const M& m) { return float(m.getMonsterAtkMax()); }, -10},
      {"3002 dark", Row{0, 0, 0, 0, {3002}, {10}}, 1, [](const M& m) { return float(m.getMonsterMageAtkDarkAttr()); }, -9},
      {"306 def", Row{0, 0, 0, 0, {306}, {10}, {50}}, 1, [](const M& m) { return float(m.getMonsterDef()); }, 20},
      {"306 water", Row{0, 0, 0, 0, {306}, {10}, {50}}, 1, [](const M& m) { return float(m.getMonsterMageDefenceWaterAttr()); }, 15},
      {"433 def", Row{0, 0, 0, 0, {433}, {500}, {1000}}, 1, [](const M& m) { return float(m.getMonsterDef()); }, 10},
      {"433 fire", Row{0, 0, 0, 0, {433}, {500}, {1000}}, 1, [](const M& m) { return float(m.getMonsterMageDefenceFireAttr()); }, 4},
      {"1008 def", Row{0, 0, 0, 0, {1008}, {10}}, 1, [](const M& m) { return float(m.getMonsterDef()); }, -20},
      {"1008 fire", Row{0, 0, 0, 0, {1008}, {10}}, 1, [](const M& m) { return float(m.getMonsterMageDefenceFireAttr()); }, -4},
      {"1100 scaled", Row{0, 0, 3, 0, {1100}, {10}}, 2, [](const M& m) { return float(m.getMonsterDef()); }, 40},
      {"3001 lowers", Row{0, 0, 0, 0, {3001}, {10}}, 1, [](const M& m) { return float(m.getMonsterDef()); }, -20},
      {"1005 fire", Row{0, 0, 0, 0, {1005}, {25}}, 1, [](const M& m) { return float(m.getMonsterMageDefenceFireAttr()); }, -10},
      {"1005 weak", Row{0, 0, 0, 0, {1005}, {25}}, 1, [](const M& m) { return float(m.getMonsterFireWeakness()); }, 1},
      {"3008 wood", Row{0, 0, 0, 0, {3008}, {0}}, 1, [](const M& m) { return float(m.getMonsterWoodWeakness()); }, 1},
      {"3008 not water", Row{0, 0, 0, 0, {3008}, {0}}, 1, [](const M& m) { return float(m.getMonsterWaterWeakness()); }, 0},
      {"3011 dark", Row{0, 0, 0, 0, {3011}, {0}}, 1, [](const M& m) { return float(m.getMonsterDarkWeakness()); }, 1},
      {"309", Row{0, 0, 0, 0, {309}, {0}}, 1, [](const M& m) { return float(m.getMonsterUseSkillAntiInjury()); }, 1},
      {"rune cap", Row{0, 0, 0, 0, {394}, {150}}, 1, [](const M& m) { return m.getRuneDefenceReduction(); }, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows reuse id 6000100, so the buff of the previous row has to go before the new row is
    // stored under that id.
    manager().resetForTests();
    putRows({{6000100, c.row}});
    for (int i = 0; i < c.adds; ++i) manager().addMonsterBuff(6000100);
    EXPECT_NEAR(c.read(manager()), c.expected, 1e-5);
  }
}

// 307 detonates the named buff (flagged by its stack count) and itself; 308 strikes off the maximum
// health while the named buff is on and removes nothing.
TEST_F(MonsterValues, DetonationsStrikeAndTakeTheirBuffs)
{
  // For 307 and 308 the first value names the buff they look for, the second is the percent of the
  // strike and the third its kind.
  putRows({{6000110, Row{0, 0, 0, 0, {46}, {1}}}, {6000111, Row{0, 0, 0, 0, {307}, {6000110}, {30}, {2}}},
           {6000112, Row{0, 0, 0, 0, {308}, {6000110}, {40}, {3}}}});
  // The named buff must be on before the 308 buff is added, because the strike is made during that
  // add.
  manager().addMonsterBuff(6000110);
  manager().addMonsterBuff(6000112);
  // The line reads percent 40, kind 3, base 2 and code 0. Base 2 is the maximum health, while the
  // 307 strike below uses base 1.
  EXPECT_EQ(monster.count("strike 40 3 2 0"), 1);
  EXPECT_EQ(manager().getMonsterBuffs().size(), 2u);
  // Clears the strike of 308, so the counts below belong to the detonation alone.
  monster.log.clear();
  manager().addMonsterBuff(6000111);
  EXPECT_EQ(monster.count("strike 30 2 1 0"), 1);
  EXPECT_EQ(monster.count("flagged"), 1);
  // Both the detonated buff and the one that set it off must be gone. A detonator left in the list
  // would break the rule that it takes itself along.
  for (const BuffPtr& buff : manager().getMonsterBuffs()) {
    EXPECT_NE(buff->id, 6000110);
    EXPECT_NE(buff->id, 6000111);
  }
}

// Instant buffs: 11 heals the monster by its share of maximum health, 301 on the hero is the monster's
// strike off its attack range.
TEST_F(MonsterValues, InstantBuffsHealTheMonsterAndStrikeTheHero)
{
  // Timer type 8 marks an instant buff: it acts when it is added or applied.
  putRows({{6000120, Row{8, 0, 0, 0, {11}, {10}}}, {5000120, Row{8, 0, 0, 0, {301}, {20}, {3}}}});
  manager().addMonsterBuff(6000120);
  EXPECT_EQ(monster.count("monster heal 100"), 1);
  manager().applyInstantBuff(1, *makeBuff(5000120, true));
  // The percent 20 and type 3 come from the two value lists of the row. The base of 1 is the
  // attack range, struck once.
  EXPECT_EQ(monster.count("deal 20 3 1 1"), 1);
}

// Per-second effects: the hero's 341 is the monster's strike, 11 takes the share of maximum health,
// 330 heals health and mana; the monster's 342, 1003, 3004 and 318 strike with their codes and kinds.
TEST_F(MonsterValues, SecondTicksStrikeWithTheirKinds)
{
  hero.record->hp = 500;
  hero.record->mp = 200;
  putRows({{5000130, Row{3, 5, 0, 0, {341}, {25}, {4}}}, {5000131, Row{3, 5, 0, 0, {11}, {2}}},
           {5000132, Row{3, 5, 0, 0, {330}, {10}, {5}}}});
  // One tick is applied straight from a fresh record. No time has to pass, and the buff need not
  // be listed.
  manager().applyHeroTickEffects(*makeBuff(5000130));
  EXPECT_EQ(monster.count("deal 25 4 1 1"), 1);
  manager().applyHeroTickEffects(*makeBuff(5000131));
  EXPECT_EQ(monster.count("hp 10"), 1) << "2 % of 500";
  manager().applyHeroTickEffects(*makeBuff(5000132));
  // Effect 330 uses both lists: 10 % of 500 health is 50, and 5 % of 200 mana is 10.
  EXPECT_EQ(monster.count("hp 50"), 1);
  EXPECT_EQ(monster.count("mp 10"), 1);

  monster.pet = true;
  monster.strikeResult = StrikeResult{};
  monster.strikeResult.damagePart1 = 80;
  // A negative part must not lower the heal: 50 % of 80 is 40, while adding the -5 first would
  // give 37.
  monster.strikeResult.damagePart2 = -5;
  putRows({{6000130, Row{3, 5, 0, 0, {342}, {15}, {2}}}, {6000131, Row{3, 5, 0, 0, {1003}, {10}}},
           {6000132, Row{3, 5, 0, 0, {3004}, {10}}}, {6000133, Row{3, 5, 0, 0, {318}, {12}, {50}, {3}}}});
  monster.log.clear();
  manager().applyMonsterTickEffects(*makeBuff(6000130, true));
  // The last number is the code that tells damage over time kinds apart. 342, 1003 and 3004 all
  // use 401, and the drain 318 uses 500.
  EXPECT_EQ(monster.count("strike 15 2 1 401"), 1);
  manager().applyMonsterTickEffects(*makeBuff(6000131, true));
  EXPECT_EQ(monster.count("monster hurt 20 4 401"), 1) << "10 % of the hero's 200";
  manager().applyMonsterTickEffects(*makeBuff(6000132, true));
  EXPECT_EQ(monster.count("monster hurt 30 4 401"), 1) << "10 % of the pet's 300";
  manager().applyMonsterTickEffects(*makeBuff(6000133, true));
  EXPECT_EQ(monster.count("strike 12 3 3 500"), 1);
  EXPECT_EQ(monster.count("heal 40"), 1) << "half of the positive parts";
}

// A kill grants the buffs of suit kind 505; suit kind 577 follows whether any shield holds; 329 strikes
// only while fighting; the shield animations follow their shields.
TEST_F(MonsterValues, KillGrantsAndShieldState)
{
  // 5000142 strikes with 10 % and kind 2, and has a cooldown of 5 at the end of its row.
  putRows({{5000140, Row{0, 0, 0, 0, {54}, {1}}}, {5000141, Row{0, 0, 0, 0, {54}, {2}}},
           {5000142, Row{0, 0, 0, 0, {329}, {10}, {2}, {}, 5}}});
  equipment.suits = {{505, 0, 0, 0, 5000140}, {577, 0, 0, 0, 5000141}};
  manager().applyMonsterDeathEffects();
  EXPECT_NE(manager().findBuff(5000140), nullptr);

  // The manager's own shields are all empty here, so the suit buff can only come from the skill
  // shield. When that drops to 0, the next refresh must take the buff off again.
  monster.skillShield = 3;
  manager().refreshShieldState();
  EXPECT_NE(manager().findBuff(5000141), nullptr) << "the skill shield counts";
  monster.skillShield = 0;
  manager().refreshShieldState();
  EXPECT_EQ(manager().findBuff(5000141), nullptr);

  monster.status = 0;
  manager().addBuff(5000142);
  // Cleared after the add, so only what the refresh does is counted.
  monster.log.clear();
  manager().refreshShieldState();
  EXPECT_EQ(monster.count("strike 10 2 3 500"), 0) << "not fighting";
  monster.status = 3;
  // No time has passed since the refresh outside the fight, so the strike held back there must not
  // have used up the cooldown.
  manager().refreshShieldState();
  EXPECT_EQ(monster.count("strike 10 2 3 500"), 1);

  // Shield 11 drives animation 1 and shield 3 drives animation 3. Animation 4 belongs to neither
  // and is switched off by the same refresh.
  manager().setBuffAddShield11(5);
  manager().setBuffAddShield3(5);
  monster.log.clear();
  manager().refreshShieldState();
  EXPECT_EQ(monster.count("anim 1 on"), 1);
  EXPECT_EQ(monster.count("anim 3 on"), 1);
  EXPECT_EQ(monster.count("anim 4 off"), 1);

  manager().setBuffAddShield11(0);  // shield 3 alone has its own animation only
  monster.log.clear();
  manager().refreshShieldState();
  EXPECT_EQ(monster.count("anim 1 off"), 1);
  EXPECT_EQ(monster.count("anim 3 on"), 1);
}

// Attack type 6 passes every shield; 436 is in ten-thousandths; 105 speeds the step.
TEST_F(MonsterValues, ShieldsPassType6AndReductionsAndSpeedReadTheirUnits)
{
  manager().setBuffAddShield(100);
  // The whole 50 comes back as damage still to be taken, and the shield keeps its 100.
  EXPECT_EQ(manager().spendHeroShields(50, 6), 50);
  EXPECT_EQ(manager().getBuffAddShield(), 100);
  // One buff carries both effects: 2500 ten-thousandths is 0.25, and 105 is read although it
  // stands second.
  putRows({{5000150, Row{0, 0, 0, 0, {436, 105}, {2500, 100}}}});
  manager().addBuff(5000150);
  const auto reductions = manager().getDamageReductions();
  ASSERT_FALSE(reductions.empty());
  EXPECT_NEAR(reductions[0], 0.25f, 1e-6);
  manager().updateMoveTime();
  // 100 more speed halves the step: 100 / (100 + 100) x 0.25 = 0.125.
  EXPECT_NEAR(manager().getMoveTime(), 0.125f, 1e-6);
}

// Lost health is floored; the stack counts weigh a stacking buff by its stacks; the pet's 2003 is
// kind 403; the monster's 329 restarts the buff's cooldown.
TEST_F(MonsterValues, LostHealthStackCountsAndPetKinds)
{
  hero.record->hp = 200;
  monster.hp = 153;
  // 47 of 200 health is missing, which is 23.5 %.
  EXPECT_EQ(manager().getLostHealthPercent(), 23) << "23.5 floored";
  putRows({{6000140, Row{3, 5, 3, 0, {2003}, {10}}}, {6000141, Row{3, 5, 3, 0, {3004}, {10}}},
           {6000142, Row{3, 5, 0, 0, {329}, {10}, {2}, {}, 4}}});
  manager().addMonsterBuff(6000140);
  manager().addMonsterBuff(6000140);
  manager().addMonsterBuff(6000141);
  manager().addMonsterBuff(6000141);
  // Two adds make one entry with two stacks, and the count goes by the stacks. The 3004 buff
  // counts as kind 401 and not here.
  EXPECT_EQ(manager().countKind403Stacks(), 2);
  EXPECT_EQ(manager().countKind401Stacks(), 2);
  monster.pet = true;
  manager().applyMonsterTickEffects(*makeBuff(6000140, true));
  // A fresh record has one stack, so the tick is 10 % of the pet's 300, whatever the listed buff
  // has gathered.
  EXPECT_EQ(monster.count("monster hurt 30 4 403"), 1);
  BuffPtr cooling = makeBuff(6000142, true);
  // The restart only acts on a buff with this flag, so the check of the time left below depends on
  // it.
  ASSERT_TRUE(cooling->hasCooldown);
  manager().applyMonsterTickEffects(*cooling);
  // The code is 100 here, while the hero's own 329 strikes with 500.
  EXPECT_EQ(monster.count("strike 10 2 3 100"), 1);
  // The tick starts the row's cooldown of 4 on the record it was given.
  EXPECT_GT(cooling->cooldownLeft, 3.0f);
}

}  // namespace
