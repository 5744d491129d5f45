// The rules of one hero blow and of one effect hit, worked out from the fixture's values: attack 12,
// magic 20, fire 5 against a level 1 monster of defence 4, fire defence 2 and the fire weak point.
#include "SkillFightSupport.h"
#include "../support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace actortest;

namespace {

constexpr int kNo = RoleBase::kNoDamage;

class BlowRules : public SkillFightTest {
 protected:
  void SetUp() override
  {
    SkillFightTest::SetUp();
    HeroManager::getInstance()->getUseData()->crit = 0;
    learn({});
  }
  static HeroData* data() { return HeroManager::getInstance()->getUseData(); }
  // The physical part of the monster's damage numbers (kinds 0 and 1), in order.
  std::vector<int> physicalShown() const
  {
    std::vector<int> out;
    if (const DamageLayer* layer = monster->getDamageLayer()) {
      for (const DamageLayer::Shown& entry : layer->getShown()) {
        if (entry.kind == 0 || entry.kind == 1) out.push_back(entry.value);
      }
    }
    return out;
  }
};

TEST_F(BlowRules, EffectHitsTakeTheirKindsDefencesAndBases)
{
  placeActors(1000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  HeroManager::getInstance()->nowHp = 40;  // the base is the maximum, not what is left
  const float r = ratio();
  struct Case {
    const char* what;
    int percent, kind, base;
    int physical, magic;
  };
  const Case cases[] = {
      {"physical of the rolled attack", 100, 1, 1, static_cast<int>(std::ceil(12.0f * r)), kNo},
      {"magic less the five magic defences", 50, 2, 3, kNo, 10 - 2},
      {"direct of the hero's maximum health", 30, 3, 4, kNo, 30},
      {"direct of the monster's maximum health", 10, 3, 2, kNo, 100},
      {"fire on the fire weak point", 100, 4, 3, kNo, (20 - 2) * 2},
      {"water without a weakness", 100, 5, 3, kNo, 20},
      {"dark without a weakness", 50, 8, 3, kNo, 10},
      {"a kind outside 1 to 8 deals nothing", 100, 9, 3, kNo, kNo},
      {"an unknown base counts 0", 100, 3, 5, kNo, kNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const EffectHit hit = hero->computeMagicDamage(c.percent, c.kind, c.base, true, 100, 1);
    EXPECT_EQ(hit.result, 0) << "no intake asked";
    EXPECT_FALSE(hit.critical);
    EXPECT_EQ(c.kind == 1 ? hit.physical : hit.magic, c.kind == 1 ? c.physical : c.magic);
    EXPECT_EQ(c.kind == 1 ? hit.magic : hit.physical, kNo);
  }
  EXPECT_EQ(monster->getHp(), 1000);
  // Twice as much with the multiplier; with the intake the monster takes it.
  const EffectHit twice = hero->computeMagicDamage(30, 3, 4, false, 100, 2);
  EXPECT_EQ(twice.magic, 60);
  EXPECT_EQ(twice.result, 4);
  EXPECT_EQ(monster->getHp(), 1000 - 60);
}

TEST_F(BlowRules, AnEffectHitIsCriticalByItsRollOrTheNextCriticalFlagOfSourceZero)
{
  placeActors(1000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  const int physical = static_cast<int>(std::ceil(12.0f * ratio()));
  data()->crit = 100;
  EffectHit hit = hero->computeMagicDamage(100, 1, 1, true, 100, 1);
  EXPECT_TRUE(hit.critical);
  EXPECT_EQ(hit.physical, static_cast<int>(physical * 1.5f));
  // Direct damage never rolls; magic only with the buff that lets it.
  hit = hero->computeMagicDamage(30, 3, 4, true, 100, 1);
  EXPECT_FALSE(hit.critical);
  EXPECT_EQ(hit.magic, 30);
  data()->crit = 0;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->setNextCrit(true);
  hit = hero->computeMagicDamage(30, 3, 4, true, 100, 1);
  EXPECT_FALSE(hit.critical) << "a periodic source leaves the flag";
  EXPECT_TRUE(buffs->getNextCrit());
  hit = hero->computeMagicDamage(30, 3, 4, true, 0, 1);
  EXPECT_TRUE(hit.critical);
  EXPECT_EQ(hit.magic, 45);
  EXPECT_FALSE(buffs->getNextCrit()) << "spent by the hit";
}

// A normal blow: int(attack x factor), through the monster's intake ratio, x 1.5 when critical, at
// least 1; the attack roll reads a reversed range as its minimum.
TEST_F(BlowRules, ANormalBlowIsOneAndAHalfTimesWhenCriticalAndNeverBelowOne)
{
  placeActors(1000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  data()->atk_min = 40;
  data()->atk_max = 40;
  const float r = ratio();
  EXPECT_EQ(hero->computeNormalDamage(false, 1.0f), static_cast<int>(40.0f * r));
  EXPECT_EQ(hero->computeNormalDamage(true, 1.0f), static_cast<int>(40.0f * r * 1.5f));
  EXPECT_EQ(hero->computeNormalDamage(true, 1.25f), static_cast<int>(50.0f * r * 1.5f)) << "int(40 x 1.25) first";
  data()->atk_min = 30;
  data()->atk_max = 10;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(hero->rollAttack(), 30);
  data()->atk_min = 0;
  data()->atk_max = 0;
  EXPECT_EQ(hero->computeNormalDamage(true, 1.0f), 1) << "nothing to hit with still deals 1";
}

TEST_F(BlowRules, Skill2008RaisesTheWeaknessAndItsRunesTheElementsOnMonstersWithAWeakPoint)
{
  placeActors(1000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  EXPECT_FLOAT_EQ(hero->getWeaknessFactor(), 2.0f);
  learn({2008});
  // 2 + 50 / 100 - 1 without its rune; its kind-1082 rune adds 2500 / 10000.
  EXPECT_FLOAT_EQ(hero->getWeaknessFactor(), 1.5f);
  learn({2008}, {9010});
  const float w = 2.0f + 0.5f + 0.25f - 1.0f;
  EXPECT_FLOAT_EQ(hero->getWeaknessFactor(), w);
  // Kind 1083 (0.1) joins the factor on the weak point and lifts the other elements to 1.1.
  EXPECT_EQ(hero->computeElementDamage(0, 1, 20, false, false, w), static_cast<int>(18.0f * (w + 0.1f)));
  EXPECT_EQ(hero->computeElementDamage(0, 2, 20, false, false, w), static_cast<int>(20.0f * 1.1f));
  EXPECT_EQ(hero->computeElementDamage(0, 2, 20, false, true, w), static_cast<int>(20.0f * (w + 0.1f))) << "forced";
  monster->weakPoint = 0;
  EXPECT_EQ(hero->computeElementDamage(0, 1, 20, false, false, w), 18) << "no weak point: no rune share";
  EXPECT_EQ(hero->computeElementDamage(0, 1, 1, false, false, w), 0) << "below 1 is 0";
}

TEST_F(BlowRules, TheExecutionSkillsAddHealthToNormalBlowsOnlyAgainstMonstersThatAreNoBosses)
{
  battletest::putRows({{5000360, battletest::Row{0, 0, 0, 0, {999}, {0}}}});
  // The plain blow: int(12 x ratio) physical.
  const int plain = static_cast<int>(12.0f * ratio());
  struct Case {
    const char* what;
    int skillId;
    bool boss;
    int physical;
  };
  const Case cases[] = {
      {"nothing learned", 0, false, plain},
      {"2015 adds half the current health", 2015, false, static_cast<int>(800 * 0.5 + plain)},
      {"2016 adds the whole maximum health", 2016, false, 1000 + plain},
      {"2015 never fires on a boss", 2015, true, plain},
      {"2016 never fires on a boss", 2016, true, plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.skillId != 0) {
      learn({c.skillId});
    } else {
      learn({});
    }
    placeActors(1000, 1, 1);
    // A kill of the case before may have raised the hero's attributes again.
    data()->crit = 0;
    data()->atk_min = data()->atk_max = 12;
    monster->hp = 800;
    monster->setBoss(c.boss);
    hero->handleAttack(fightCell, 2, monster);
    hero->triggerOneHurt();
    EXPECT_EQ(physicalShown(), std::vector<int>{c.physical});
    if (c.skillId == 2015) {
      EXPECT_EQ(monster->findRunningSkill(1, 2015) != nullptr, !c.boss);
    }
    hero->removeFromParent();
    monster->removeFromParent();
  }
}

TEST_F(BlowRules, TheRunesOfAnExecutionRestoreWhatIsMissing)
{
  learn({2015}, {9011});
  placeActors(5000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  HeroManager::getInstance()->nowHp = 60;
  HeroManager::getInstance()->nowMp = 0;
  const int maxMp = hero->getMaxMp();
  hero->triggerOneHurt();
  // 5000 / 10000 of the missing 40 health and of the whole mana.
  EXPECT_EQ(heroHp(), 60 + 20);
  EXPECT_EQ(HeroManager::getInstance()->nowMp, static_cast<int>(maxMp * 0.5));
}

// Effect 183's addition counts only while a buff of effect 11, 17, 203 or 330 unlocks it.
TEST_F(BlowRules, TheAdditionOfEffect183CountsOnlyWithAnUnlockingEffect)
{
  placeActors(5000, 1, 1);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  for (const auto& [effect, unlocks] : {std::pair{11, true}, std::pair{17, true}, std::pair{203, true},
                                        std::pair{330, true}, std::pair{12, false}, std::pair{182, false}}) {
    SCOPED_TRACE(effect);
    buffs->resetForTests();
    battletest::putRows({{5000363, battletest::Row{0, 0, 0, 0, {effect}, {0}}}, {5000364, battletest::Row{0, 0, 0, 0, {183}, {40}}}});
    buffs->addBuff(5000363);
    const float without = hero->getDamageAdditions(false, nullptr, true).allAddition;
    buffs->addBuff(5000364);
    const float with = hero->getDamageAdditions(false, nullptr, true).allAddition;
    EXPECT_NEAR(with - without, unlocks ? 0.4f : 0.0f, 1e-5f);
  }
  buffs->resetForTests();
}

TEST_F(BlowRules, LifeStealHealsAShareOfThePhysicalDamageBeforeTheBonusesWhenItsChanceReachesTheRoll)
{
  // The blow's draws: the critical roll, the rolled attack, then effect 225's chance.
  Mirror mirror;
  (void)mirror.raw();
  (void)mirror.raw();
  const int roll = mirror.rng.getRandomNum(1, 100);
  const int plain = static_cast<int>(12.0f * ratio());
  // Effect 225 steals half; effect 183 adds 100 % to the blow once effect 11 unlocks it.
  for (const int chance : {roll, roll - 1}) {
    SCOPED_TRACE(chance);
    battletest::putRows({{5000361, battletest::Row{0, 0, 0, 0, {225}, {chance}, {50}}},
                         {5000362, battletest::Row{0, 0, 0, 0, {11, 183}, {0, 100}}}});
    placeActors(5000, 1, 1);
    hero->handleAttack(fightCell, 2, monster);
    VornBuffManager::getInstance()->addBuff(5000361);
    VornBuffManager::getInstance()->addBuff(5000362);
    HeroManager::getInstance()->nowHp = 50;
    RandomSource::getInstance()->seed(kSeed);
    hero->triggerOneHurt();
    ASSERT_EQ(physicalShown(), std::vector<int>{plain * 2}) << "the addition doubles the blow";
    EXPECT_EQ(heroHp(), chance == roll ? 50 + 50 * plain / 100 : 50);
    hero->removeFromParent();
    monster->removeFromParent();
    VornBuffManager::getInstance()->resetForTests();
  }
}

// After a normal blow the extra strike of effect 108 (chance 100, half the attack) lands its own
// physical number, then effect 312 hits with 50 % of the rolled attack as physical damage. The
// monster's physical intake ratio is logged.
TEST_F(BlowRules, ANormalBlowsExtraStrikeAndFollowUpHitLandAfterIt)
{
  battletest::putRows({{5000371, battletest::Row{0, 0, 0, 0, {108, 312}, {100, 50}, {50, 1}}}});
  placeActors(5000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  VornBuffManager::getInstance()->addBuff(5000371);
  {
    test_support::LogCapture log;
    hero->triggerOneHurt();
    EXPECT_TRUE(log.contains("monster 物理免伤比=0.885714")) << "1 / (1 + 4 / 31)";
  }
  const int plain = static_cast<int>(12.0f * ratio());
  const int extra = static_cast<int>(static_cast<float>(static_cast<int>(12.0f * 0.5f)) * ratio());
  const int followUp = static_cast<int>(std::ceil(12.0f * 50 / 100 * ratio()));
  EXPECT_EQ(physicalShown(), (std::vector<int>{plain, extra, followUp}));
  const int fire = (5 - 2) * 2;  // the normal blow's fire part on the fire weak point
  EXPECT_EQ(monster->getHp(), 5000 - plain - fire - extra - followUp);
}

}  // namespace
