// The hero's skills in fights: the damage formulas with their runes, casting each skill through
// the skill bar's call, pending free casts, shields, damage over time and the naga blow.
#include "SkillFightSupport.h"
#include "actors/HeroStatusBar.h"
#include "data/RandomSource.h"
#include "cocos2d/scene/LayerColor.h"
#include "ui/SoundController.h"

#include "hero/NagaSkillData.h"
#include "hero/NagaSkillManager.h"
#include "hero/ZevuziDodOrazeru.h"

#include "cocos2d/testing/LogGuard.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace actortest;

namespace {

std::vector<std::pair<int, int>> shownOf(const DamageLayer* layer)
{
  std::vector<std::pair<int, int>> out;
  if (layer) {
    for (const DamageLayer::Shown& entry : layer->getShown()) out.emplace_back(entry.kind, entry.value);
  }
  return out;
}

}  // namespace

TEST_F(SkillFightTest, SkillFormulasWithTheirRunesGiveThePartsNumbers)
{
  placeActors(1000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  const float r = ratio();
  const int maxHp = hero->getMaxHp();
  const int maxMp = hero->getMaxMp();
  ASSERT_EQ(maxHp, 100);
  struct Case {
    const char* what;
    int skillId;
    std::initializer_list<int> runes;
    bool critical;
    int hpBefore, mpBefore;
    int physical, magic;  // -999: no such part
    int hpAfter, mpAfter;
  };
  const int kNo = RoleBase::kNoDamage;
  // 2001 with rune 1012 (+20 %): A = int(12 x 1.2) = 14, damage int(14 x ratio); heal damage x 50 % + 5.
  const int d2001 = static_cast<int>(14.0f * r * 1.0f);
  // 2006 with rune 1012 (0.5): A = int(12 x (0.5 x 100 + 150) / 100) = 24; its magic is the element sum,
  // fire 5 - defence 2 doubled on the fire weak point.
  const int d2006 = static_cast<int>(24.0f * r * 1.0f);
  // 2009: A = int(12 x 200 / 100) = 24; the health cost int(100 x 10 / 100) = 10 goes through the intake.
  const int d2009 = static_cast<int>(24.0f * r * 1.0f);
  // 2013 at 60 of 100 health with rune 1131 (10 % of 100): A = int(12 + 40 x 50 / 100 + 10) = 42.
  const int d2013 = static_cast<int>(42.0f * r * 1.0f);
  // 2017 critical with rune 1171 (1.0): m = 250 / 100 + 1.0 x crit 25 / 100 = 2.75; plain when not critical.
  const int d2017c = static_cast<int>(12.0f * r * 2.75f);
  const int d2017 = static_cast<int>(12.0f * r * 1.0f);
  // 2010 with runes 1021 (0.25) and 1101 (0.01): magic int(20 x 1.5 + 7) = 37 less (2 fire defence) / 5 = 0;
  // mana a2 3 + ceil(maxMp x 0.03).
  const int gain2010 = static_cast<int>(3.0f + std::ceil(static_cast<float>(maxMp) * (0.02f + 0.01f)));
  // 2014 at 50 mana: magic int(20 x 100 / 100 + 50 x 10 / 100) = 25.
  const std::vector<Case> cases = {
      {"2001 strike heals", 2001, {9004}, false, 80, 0, d2001, kNo, 80 + static_cast<int>(d2001 * 0.5f + 5.0f), 0},
      {"2002 heals and has no blow", 2002, {9005}, false, 50, 0, kNo, kNo, 50 + 13, 0},
      {"2006 wind strike", 2006, {9001}, false, 100, 0, d2006, 6, 100, 0},
      {"2009 paid with health", 2009, {}, false, 100, 0, d2009, kNo, 90, 0},
      {"2010 energy ball restores mana", 2010, {9006}, false, 100, 0, kNo, 37, 100, std::min(maxMp, gain2010)},
      {"2013 grows with missing health", 2013, {9002}, false, 60, 0, d2013, kNo, 60, 0},
      {"2014 grows with mana", 2014, {}, false, 100, 50, kNo, 25, 100, 50},
      {"2017 critical", 2017, {9003}, true, 100, 0, d2017c, kNo, 100, 0},
      {"2017 not critical", 2017, {9003}, false, 100, 0, d2017, kNo, 100, 0},
      {"2018 has no blow", 2018, {}, false, 100, 0, kNo, kNo, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    learn({c.skillId}, c.runes);
    HeroManager::getInstance()->nowHp = c.hpBefore;
    HeroManager::getInstance()->nowMp = c.mpBefore;
    EXPECT_EQ(hero->getSkillDamage(c.critical, skill(c.skillId)), c.physical);
    EXPECT_EQ(hero->getSkillMagicDamage(c.critical, skill(c.skillId)), c.magic);
    EXPECT_EQ(heroHp(), c.hpAfter);
    EXPECT_EQ(HeroManager::getInstance()->nowMp, c.mpAfter);
  }
}

// The edges of the skill formulas: a fifth of the monster's five magic defences comes off, the health
// cost of 2009 leaves at least one point and buys the kind-552 suit buff, and the 2014 proc chance
// grows by the stacks of the hero's effect-17 buffs.
TEST_F(SkillFightTest, SkillFormulaEdgesDefencesHealthCostAndStackedChance)
{
  placeActors(1000, 8, 10);
  monster->def_water = 18;
  hero->handleAttack(fightCell, 2, monster);
  learn({2014});
  HeroManager::getInstance()->nowMp = 50;
  EXPECT_EQ(hero->getSkillMagicDamage(false, skill(2014)), 25 - (2 + 18) / 5);

  battletest::putRows({{5001800, battletest::Row(0, 0, 0, 0, {54}, {1})}});
  EquipmentSuitData* paid = EquipmentSuitData::create(501);
  ASSERT_NE(paid, nullptr);
  paid->type = 552;
  paid->buffId = 5001800;
  cocos2d::Vector<EquipmentSuitData*> worn;
  worn.pushBack(paid);
  hero->setSuits(worn);
  learn({2009});
  HeroManager::getInstance()->nowHp = 10;
  EXPECT_GT(hero->getSkillDamage(false, skill(2009)), 0) << "a cost of 10 at 10 health is cut to 9";
  EXPECT_EQ(heroHp(), 1);
  EXPECT_NE(VornBuffManager::getInstance()->findBuff(5001800), nullptr);

  learn({2014}, {9012});
  (void)hero->getSkillMagicDamage(false, skill(2014));
  EXPECT_EQ(hero->getPendingSkillId(), 0) << "a chance of 0 never procs";
  battletest::putRows({{5001801, battletest::Row(0, 0, 0, 0, {17, 135}, {0, 10000})}});
  VornBuffManager::getInstance()->addBuff(5001801);
  (void)hero->getSkillMagicDamage(false, skill(2014));
  EXPECT_EQ(hero->getPendingSkillId(), 2010) << "one stack of 10000";

  // Two stacks of one buff at 5000 each make the chance 10000 on every cast.
  VornBuffManager::getInstance()->resetForTests();
  battletest::putRows({{5001802, battletest::Row(0, 0, 2, 0, {17, 135}, {0, 5000})}});
  VornBuffManager::getInstance()->addBuff(5001802);
  VornBuffManager::getInstance()->addBuff(5001802);
  ASSERT_EQ(VornBuffManager::getInstance()->findBuff(5001802)->stackCount, 2);
  RandomSource::getInstance()->seed(kSeed);
  for (int cast = 0; cast < 8; ++cast) {
    ASSERT_TRUE(hero->useSkill(2014, true, true)) << "a free cast clears the pending skill";
    ASSERT_EQ(hero->getPendingSkillId(), 0);
    (void)hero->getSkillMagicDamage(false, skill(2014));
    EXPECT_EQ(hero->getPendingSkillId(), 2010) << "cast " << cast;
  }
}

TEST_F(SkillFightTest, EveryActiveSkillCastsFromTheSkillBarAndActsAtItsEvents)
{
  struct Case {
    int skillId;
    const char* animation;
    bool blackScreen, exposure;
    int sound;
  };
  const Case cases[] = {{2001, "attack2001", true, true, 89},    {2002, "attack2002", false, false, 90},
                        {2005, "attack2005_1", true, false, 91}, {2006, "attack2006", true, false, 92},
                        {2009, "attack2009", true, true, 93},    {2010, "attack2010", true, false, 94},
                        {2013, "attack2013", true, false, 95},   {2014, "attack2014", true, false, 96},
                        {2017, "attack2017", true, false, 97},   {2018, "attack2018", true, false, 98}};
  // The cast's black veil: a window-sized black colour layer beside the hero, the hero above it.
  const auto veilOf = [](cocos2d::Node* parent) -> cocos2d::LayerColor* {
    for (cocos2d::Node* child : parent->getChildren()) {
      auto* layer = dynamic_cast<cocos2d::LayerColor*>(child);
      if (layer && layer->getColor() == cocos2d::Color3B::BLACK && layer->getLocalZOrder() == 100000) return layer;
    }
    return nullptr;
  };
  const auto burstOf = [](Hero* caster) {
    int effects = 0;
    if (cocos2d::Node* mount = caster->getMountNode("mount_bottom")) {
      for (cocos2d::Node* child : mount->getChildren()) effects += dynamic_cast<spine::SkeletonAnimation*>(child) ? 1 : 0;
    }
    return effects;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skillId);
    learn({c.skillId});
    placeActors(5000, 8, 10);
    HeroManager::getInstance()->nowHp = 40;
    HeroManager::getInstance()->nowMp = hero->getMaxMp();
    const int mp = HeroManager::getInstance()->nowMp;
    EXPECT_FALSE(hero->useSkill(c.skillId, true, false)) << "not in a fight";
    hero->handleAttack(fightCell, 2, monster);
    std::vector<int> sounds;
    SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
    const int bursts = burstOf(hero);
    ASSERT_TRUE(hero->useSkill(c.skillId, true, false));
    SoundController::setRequestListener(nullptr);
    EXPECT_EQ(HeroManager::getInstance()->nowMp, mp - 10) << "its mana cost";
    EXPECT_EQ(trackAnimation(hero->getSideSkeleton(), 6), c.animation);
    EXPECT_EQ(hero->getCurrentSkill(), skill(c.skillId));
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), c.sound), sounds.end()) << "its cast sound";
    EXPECT_EQ(burstOf(hero) - bursts, c.exposure ? 1 : 0) << "the exposure burst";
    cocos2d::LayerColor* veil = veilOf(hero->getParent());
    EXPECT_EQ(veil != nullptr, c.blackScreen);
    if (veil) {
      EXPECT_EQ(hero->getLocalZOrder(), 100001) << "drawn over its veil";
      EXPECT_EQ(veil->getContentSize(), cocos2d::Director::getInstance()->getWinSize());
      step(12);  // 0.2 s: faded in
      EXPECT_EQ(veil->getOpacity(), 90);
    }
    stepUntil([&] { return !hero->isSkillAttack() && !veilOf(hero->getParent()); }, 300);
    EXPECT_EQ(veilOf(hero->getParent()), nullptr) << "the veil goes by itself";
    EXPECT_EQ(hero->getLocalZOrder(), static_cast<int>(100000 - hero->getPositionY()));
    EXPECT_FALSE(hero->isSkillAttack()) << "the skill attack ends after its animation";
    const bool strikes = c.skillId != 2002 && c.skillId != 2018;
    EXPECT_EQ(monster->getHp() < 5000, strikes);
    if (c.skillId == 2002) {
      // Magic 20 x 40 / 100 + 3.
      const auto shown = shownOf(hero->getDamageLayer());
      EXPECT_NE(std::find(shown.begin(), shown.end(), std::make_pair(3, 11)), shown.end());
    }
    if (c.skillId == 2018) {
      EXPECT_EQ(hero->getSkillShield(), static_cast<int>(20.0f * (50.0f / 100.0f) + 6.0f));
      EXPECT_NE(hero->findRunningSkill(1, 2018), nullptr);
    }
    if (c.skillId == 2009) {
      EXPECT_NE(monster->findRunningSkill(1, 2009), nullptr) << "its running skill is inflicted at the monster event";
    }
    hero->removeFromParent();
    monster->removeFromParent();
  }
}

// A buff counted in skill blows loses one count at each skill that strikes; the normal blows
// before it leave the count alone.
TEST_F(SkillFightTest, ASkillBlowCountsDownTheBuffsThatLastSomeSkillBlows)
{
  constexpr int kBuff = 5000452;
  battletest::putRows({{kBuff, battletest::Row(7, 2, 0, 0, {21}, {0})}});
  learn({2001});
  placeActors(5000, 0, 0);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(kBuff);
  ASSERT_NE(buffs->findBuff(kBuff), nullptr);
  HeroManager::getInstance()->nowMp = hero->getMaxMp();
  hero->handleAttack(fightCell, 2, monster);
  stepUntil([&] { return monster->getHp() < 5000; }, 300);
  ASSERT_LT(monster->getHp(), 5000) << "a normal blow struck";
  ASSERT_NE(buffs->findBuff(kBuff), nullptr);
  EXPECT_EQ(buffs->findBuff(kBuff)->timer_value, 2);
  for (const int left : {1, 0}) {
    const int before = monster->getHp();
    ASSERT_TRUE(hero->useSkill(2001, false, false));
    stepUntil([&] { return !hero->isSkillAttack(); }, 300);
    ASSERT_LT(monster->getHp(), before) << "the skill struck";
    const BuffPtr buff = buffs->findBuff(kBuff);
    if (left > 0) {
      ASSERT_NE(buff, nullptr);
      EXPECT_EQ(buff->timer_value, left);
    } else {
      EXPECT_EQ(buff, nullptr) << "its last skill blow ends it";
    }
  }
  buffs->removeBuff(kBuff, 0);
}

TEST_F(SkillFightTest, RefusedCastsChangeNothingButTheUseCounter)
{
  learn({2010});
  placeActors(500, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  HeroManager::getInstance()->nowMp = 9;
  skill(2010)->setUseCount(4);
  EXPECT_FALSE(hero->useSkill(2010, true, false)) << "9 mana for a cost of 10";
  EXPECT_EQ(skill(2010)->getUseCount(), 0);
  EXPECT_EQ(HeroManager::getInstance()->nowMp, 9);
  EXPECT_FALSE(hero->isSkillAttack());
  EXPECT_TRUE(hero->useSkill(2010, false, false)) << "unpaid casts test no mana";
  EXPECT_EQ(HeroManager::getInstance()->nowMp, 9);
  learn({});
  EXPECT_FALSE(hero->useSkill(2013, true, false)) << "not learned";
  EXPECT_FALSE(hero->useSkill(4242, true, true)) << "no such skill";
}

// The refusal edges: mana exactly at the cost casts (and leaves none), one short refuses; a skill of
// level 0 casts only with the free-cast flag.
TEST_F(SkillFightTest, ManaAtExactlyTheCostCastsAndALevelZeroSkillOnlyCastsFree)
{
  learn({2010});
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  const int cost = skill(2010)->getMpCost();
  ASSERT_GT(cost, 0);
  HeroManager::getInstance()->nowMp = cost - 1;
  EXPECT_FALSE(hero->useSkill(2010, true, false)) << "one short";
  HeroManager::getInstance()->nowMp = cost;
  ASSERT_TRUE(hero->useSkill(2010, true, false)) << "exactly the cost";
  EXPECT_EQ(HeroManager::getInstance()->nowMp, 0);
  stepUntil([&] { return !hero->isSkillAttack(); }, 300);
  ASSERT_FALSE(hero->isSkillAttack());

  skill(2010)->setLevel(0);
  HeroManager::getInstance()->nowMp = hero->getMaxMp();
  EXPECT_FALSE(hero->useSkill(2010, true, false)) << "level 0, not free";
  EXPECT_FALSE(hero->useSkill(2010, false, false)) << "level 0, unpaid but not free";
  EXPECT_FALSE(hero->isSkillAttack());
  EXPECT_TRUE(hero->useSkill(2010, true, true)) << "level 0 cast free";
}

// A 2013 rune procs when its chance is at least the draw in 1..10000 that follows the skill's
// attack roll: at the draw it procs, one below it does not. The draw is read from the seeded source.
TEST_F(SkillFightTest, ARuneProcsWhenItsChanceReachesTheDraw)
{
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  constexpr unsigned long long kChanceSeed = 77;
  RandomSource* random = RandomSource::getInstance();
  random->seed(kChanceSeed);
  (void)random->nextUInt32();  // the attack roll
  const int draw = random->getRandomNum(1, 10000);
  ASSERT_GT(draw, 1);
  for (const int chance : {draw, draw - 1}) {
    SCOPED_TRACE(chance);
    cocos2d::ValueMap runes;
    runes["9016"] = cocos2d::ValueMap{
        {"skill_id", cocos2d::Value("2013")},
        {"order", cocos2d::Value("1")},
        {"1", cocos2d::Value(cocos2d::ValueMap{{"value_type", cocos2d::Value(battletest::ints({1063, 1142}))},
                                               {"value", cocos2d::Value(battletest::ints({chance, 2010}))}})}};
    SkillManager::getInstance()->overridePlist("rune.plist", runes);
    SkillManager::getInstance()->reloadForMode(1, false);
    learn({2013}, {9016});
    random->seed(kChanceSeed);
    (void)hero->getSkillDamage(false, skill(2013));
    EXPECT_EQ(hero->getPendingSkillId(), chance >= draw ? 2010 : 0);
    ASSERT_TRUE(hero->useSkill(2013, false, true)) << "a free cast clears the pending skill";
    stepUntil([&] { return !hero->isSkillAttack(); }, 300);
  }
}

TEST_F(SkillFightTest, ARuneProcLeavesAPendingSkillCastFreeAndFasterAtTheNextAttackTime)
{
  learn({2013, 2010}, {9007});
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_TRUE(hero->useSkill(2013, true, false));
  stepUntil([&] { return hero->getPendingSkillId() != 0; }, 120);
  EXPECT_EQ(hero->getPendingSkillId(), 2010) << "rune 1063 at 10000 always procs";
  const int mp = HeroManager::getInstance()->nowMp;
  stepUntil([&] { return trackAnimation(hero->getSideSkeleton(), 6) == "attack2010"; }, 300);
  ASSERT_EQ(trackAnimation(hero->getSideSkeleton(), 6), "attack2010");
  EXPECT_EQ(hero->getPendingSkillId(), 0);
  EXPECT_EQ(HeroManager::getInstance()->nowMp, mp) << "a free cast takes no mana";
  EXPECT_FLOAT_EQ(hero->getSideSkeleton()->getTimeScale(), 4.5f) << "1 + magic speed 0 + 3.5";
}

TEST_F(SkillFightTest, ShieldsAbsorbUntilTheyBreak)
{
  learn({2018});
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  // A buff shield pool: 15 of a 20 blow absorbed, the pool breaks and its animation ends.
  buffs->setBuffAddShield(15);
  step(1);
  ASSERT_NE(hero->getShieldAnim(0), nullptr) << "shown while a pool holds points";
  EXPECT_EQ(hero->beAttack(20, RoleBase::kNoDamage, 2, 0, false), 4);
  EXPECT_EQ(heroHp(), 95);
  EXPECT_EQ(buffs->getBuffAddShield(), 0);
  stepUntil([&] { return hero->getShieldAnim(0) == nullptr; }, 60);
  EXPECT_EQ(hero->getShieldAnim(0), nullptr) << "its end animation plays and it goes";

  // The shield of skill 2018: int(20 x 50 / 100 + 6) = 16 points.
  ASSERT_TRUE(hero->useSkill(2018, true, false));
  stepUntil([&] { return hero->getSkillShield() > 0; }, 60);
  ASSERT_EQ(hero->getSkillShield(), 16);
  EXPECT_EQ(hero->beAttack(10, RoleBase::kNoDamage, 2, 0, false), 5) << "fully absorbed";
  EXPECT_EQ(hero->getSkillShield(), 6);
  EXPECT_EQ(heroHp(), 95);
  EXPECT_EQ(hero->beAttack(20, RoleBase::kNoDamage, 2, 0, false), 4);
  EXPECT_EQ(hero->getSkillShield(), 0);
  EXPECT_EQ(heroHp(), 95 - 14);
  EXPECT_EQ(hero->findRunningSkill(1, 2018), nullptr) << "the broken shield ends its running skill";
  EXPECT_EQ(hero->beAttack(30, RoleBase::kNoDamage, 6, 0, false), 4);
  EXPECT_EQ(heroHp(), 95 - 14 - 30);

  // Piercing damage passes a standing skill shield by.
  ASSERT_TRUE(hero->useSkill(2018, true, false));
  stepUntil([&] { return hero->getSkillShield() > 0; }, 60);
  const int shield = hero->getSkillShield();
  ASSERT_GT(shield, 5);
  HeroManager::getInstance()->nowHp = 100;
  EXPECT_EQ(hero->beAttack(5, RoleBase::kNoDamage, 6, 0, false), 4);
  EXPECT_EQ(hero->getSkillShield(), shield);
  EXPECT_EQ(heroHp(), 95);
}

// The numbers of every blow stand over the hero where it stands on the screen then, also when the
// map has scrolled since the last frame.
TEST_F(SkillFightTest, EachBlowPlacesTheNumbersOverTheHero)
{
  cocos2d::Node* host = cocos2d::Node::create();
  scene->addChild(host);
  screen.numbersHost = host;
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_EQ(hero->getDamageLayer(), nullptr);
  ASSERT_NE(hero->beAttack(1, RoleBase::kNoDamage, 2, 0, false), 0);
  DamageLayer* layer = hero->getDamageLayer();
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->getParent(), host) << "the numbers are on the screen";
  const cocos2d::Vec2 first = layer->getPosition();
  // The screen and the hero's floor move apart within the frame; the hero itself is not moved.
  host->setPosition(host->getPosition() - cocos2d::Vec2(40.0f, 0.0f));
  ASSERT_NE(hero->beAttack(1, RoleBase::kNoDamage, 2, 0, false), 0);
  EXPECT_EQ(hero->getDamageLayer(), layer);
  EXPECT_NEAR(layer->getPositionX() - first.x, 40.0f, 0.01f);
}

// A buff whose value lists are shorter than its effects ends the blow with result 4 at the bad
// read: the shield pool it broke stays broken and no health is taken after it.
TEST_F(SkillFightTest, AShortBuffValueListEndsTheIntakeWithResultFour)
{
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  battletest::putRows({{5000480, battletest::Row(0, 0, 0, 0, {302}, {10})}});
  buffs->addBuff(5000480);
  ASSERT_NE(buffs->findBuff(5000480), nullptr);
  buffs->findBuff(5000480)->target_value2.clear();  // the tables pad their lists; a record made in code need not
  buffs->setBuffAddShield7(10);
  HeroManager::getInstance()->nowHp = 100;
  const cocos2d::testing::LogAllowance outside("is outside");
  EXPECT_EQ(hero->beAttack(25, RoleBase::kNoDamage, 2, 0, false), 4);
  EXPECT_EQ(buffs->getBuffAddShield7(), 0);
  EXPECT_NE(buffs->findBuff(5000480), nullptr) << "its removal comes after the bad read";
  EXPECT_EQ(heroHp(), 100);
  EXPECT_EQ(hero->beAttack(25, RoleBase::kNoDamage, 2, 0, false), 4) << "the pool is empty: a plain blow";
  EXPECT_EQ(heroHp(), 75);
}

// A counterattack effect whose value lists are shorter than its types ends the intake before
// the blow takes any health.
TEST_F(SkillFightTest, AShortCounterattackValueListEndsTheIntakeBeforeTheHealthLoss)
{
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  battletest::putRows({{5000481, battletest::Row(0, 0, 0, 0, {371}, {0})}});
  buffs->addBuff(5000481);
  ASSERT_NE(buffs->findBuff(5000481), nullptr);
  buffs->findBuff(5000481)->target_value2.clear();
  buffs->findBuff(5000481)->target_value3.clear();
  HeroManager::getInstance()->nowHp = 100;
  const cocos2d::testing::LogAllowance outside("is outside");
  EXPECT_EQ(hero->beAttack(30, RoleBase::kNoDamage, 1, 0, false), 4);
  EXPECT_EQ(heroHp(), 100);
}

// The pools take the damage as the reductions left it: each part is reduced and truncated on its own
// (every rate capped at 70 %), then the pool takes the magic part first.
TEST_F(SkillFightTest, ShieldPoolsTakeTheDamageTheReductionsLeft)
{
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  struct Case {
    int rate, pool;
    int poolLeft, hpLost, result;
    std::vector<std::pair<int, int>> numbers;
  };
  // 33 x 0.5 = 16.5 -> 16 per part, total 32. Pool 40 keeps 8. Pool 20: 12 left, taken from the
  // magic 16 first (all of it) and 4 from the physical 16, which leaves 12.
  // Rate 90 counts as 70: 33 x 0.3 = 9.9 -> 9 per part, total 18; pool 5 comes off the magic part: 9 and 4.
  const Case cases[] = {
      {50, 40, 8, 0, 5, {{5, 0}}},
      {50, 20, 0, 12, 4, {{5, 12}}},
      {90, 5, 0, 13, 4, {{5, 9}, {6, 4}}},
  };
  int row = 5000470;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pool);
    VornBuffManager* buffs = VornBuffManager::getInstance();
    buffs->resetForTests();
    battletest::putRows({{row, battletest::Row(0, 0, 0, 0, {76}, {c.rate})}});
    buffs->addBuff(row++);
    buffs->setBuffAddShield(c.pool);
    HeroManager::getInstance()->nowHp = 100;
    const size_t shown = hero->getDamageLayer() ? hero->getDamageLayer()->getShown().size() : 0;
    EXPECT_EQ(hero->beAttack(33, 33, 2, 0, false), c.result);
    EXPECT_EQ(buffs->getBuffAddShield(), c.poolLeft);
    EXPECT_EQ(heroHp(), 100 - c.hpLost);
    const auto numbers = shownOf(hero->getDamageLayer());
    const std::vector<std::pair<int, int>> added(numbers.begin() + static_cast<long>(shown), numbers.end());
    EXPECT_EQ(added, c.numbers);
  }
}

// The skill shield and the attack bonus last while the hero fights: setting the fight status again
// keeps them, any other status drops them with the shield's running skill.
TEST_F(SkillFightTest, OnlyTheFightStatusKeepsTheSkillShield)
{
  learn({2018});
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_TRUE(hero->useSkill(2018, true, false));
  stepUntil([&] { return hero->getSkillShield() > 0; }, 60);
  ASSERT_GT(hero->getSkillShield(), 0);
  hero->setStatus(3);
  EXPECT_GT(hero->getSkillShield(), 0);
  EXPECT_NE(hero->findRunningSkill(1, 2018), nullptr);
  hero->setStatus(4);
  EXPECT_EQ(hero->getSkillShield(), 0);
  EXPECT_EQ(hero->findRunningSkill(1, 2018), nullptr);
}

// While the shield of 2018 holds, the hero's magic is worth 1.5 times plus its runes' 1181 values.
TEST_F(SkillFightTest, TheShieldSkillRaisesMagicByHalfAndItsRunesOnlyWhileTheShieldHolds)
{
  learn({2018}, {9014});
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  HeroData* use = HeroManager::getInstance()->getUseData();
  hero->updateAttributes(false);
  const int plain = use->mage;
  ASSERT_GT(plain, 0);
  hero->updateAttributes(false);
  EXPECT_EQ(use->mage, plain) << "no shield, no raise";
  ASSERT_TRUE(hero->useSkill(2018, true, false));
  stepUntil([&] { return hero->getSkillShield() > 0; }, 60);
  ASSERT_GT(hero->getSkillShield(), 0);
  hero->updateAttributes(false);
  EXPECT_EQ(use->mage, static_cast<int>(plain * (1.5 + 2000 / 10000.0 + 500 / 10000.0)));
  hero->updateAttributes(false);
  EXPECT_EQ(use->mage, static_cast<int>(plain * 1.75)) << "raised from the plain value, not again";
}

// A recomputation of the hero's attributes always brings health and mana along with their maxima:
// in the dungeon they are only held under the new maxima, elsewhere they follow the change.
TEST_F(SkillFightTest, HealthAndManaStayUnderTheMaximaAPieceTakenOffLeaves)
{
  struct Scene : HeroRunSource {
    bool dungeon = false;
    bool isDungeonScene() const override { return dungeon; }
  } run;
  HeroManager* heroes = HeroManager::getInstance();
  HeroSources sources;
  sources.equipment = &worn;
  sources.run = &run;
  heroes->setSources(sources);
  placeActors(5000, 8, 10);
  struct Case {
    bool dungeon;
    int hpBelowMax, mpBelowMax;  // before the piece comes off
    const char* why;
  };
  const Case cases[] = {
      {true, 0, 0, "full health and mana in the dungeon: cut to the new maxima"},
      {true, 45, 18, "below the new maxima in the dungeon: kept"},
      {false, 10, 5, "in town they lose what the maxima lost"},
  };
  for (const Case& c : cases) {
    run.dungeon = c.dungeon;
    worn.attributes()->hp = 50;
    worn.attributes()->mp = 20;
    hero->updateAttributes(false);
    const int armedHp = heroes->getMaxHp();
    const int armedMp = heroes->getMaxMp();
    heroes->nowHp = armedHp - c.hpBelowMax;
    heroes->nowMp = armedMp - c.mpBelowMax;
    worn.attributes()->hp = 0;  // the piece is taken off
    worn.attributes()->mp = 0;
    hero->updateAttributes(false);
    const int bareHp = heroes->getMaxHp();
    const int bareMp = heroes->getMaxMp();
    ASSERT_EQ(bareHp, armedHp - 50) << c.why;
    ASSERT_EQ(bareMp, armedMp - 20) << c.why;
    if (c.dungeon) {
      EXPECT_EQ(heroes->nowHp, std::min(armedHp - c.hpBelowMax, bareHp)) << c.why;
      EXPECT_EQ(heroes->nowMp, std::min(armedMp - c.mpBelowMax, bareMp)) << c.why;
    } else {
      EXPECT_EQ(heroes->nowHp, armedHp - c.hpBelowMax - 50) << c.why;
      EXPECT_EQ(heroes->nowMp, armedMp - c.mpBelowMax - 20) << c.why;
    }
  }
  worn.attributes()->hp = 0;
  worn.attributes()->mp = 0;
}

TEST_F(SkillFightTest, DamageOverTimeStacksAndKillsOverSeconds)
{
  learn({2011});
  placeActors(30, 8, 10);
  screen.showBattleLayer(monster);  // its bar shows the stacks
  monster->retain();
  const auto dot = [] {
    Skill* running = Skill::create(1, skill(2011));
    running->atkNum = 10;
    running->triggerInterval = 1.0f;
    return running;
  };
  monster->addSkill(dot());
  monster->addSkill(dot());
  Skill* running = monster->findRunningSkill(1, 2011);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->triggerNum, 2) << "the second stacks on the first";
  EXPECT_EQ(running->atkNum, 20);
  EXPECT_EQ(monster->getSkills().size(), 1u);
  for (int i = 0; i < 3; ++i) monster->addSkill(dot());
  EXPECT_EQ(running->triggerNum, 3) << "at most the second value, 3";
  EXPECT_EQ(running->atkNum, 30);
  step(55);
  EXPECT_EQ(monster->getHp(), 30) << "nothing before its first second";
  step(10);
  EXPECT_EQ(monster->getHp(), 0);
  EXPECT_FALSE(monster->isAlive()) << "30 a second kills it at one second";
  monster->release();
}

// Each critical blow stacks skill 2007 on one running skill, at most three stacks; the third grants
// the buff of its rune once, and the stacks raise the attack by 50 % of the rolled 12 each.
TEST_F(SkillFightTest, CriticalBlowsStackSkill2007ToThreeAndTheThirdGrantsItsRuneBuff)
{
  learn({2007}, {9013});
  battletest::putRows({{5000450, battletest::Row(0, 0, 0, 0, {54}, {1})}});
  HeroManager::getInstance()->getUseData()->crit = 100;
  placeActors(1000000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const auto stacks = [&] {
    const Skill* running = hero->findRunningSkill(1, 2007);
    return running ? running->triggerNum : 0;
  };
  const BuffData* granted = nullptr;
  for (int blow = 1; blow <= 4; ++blow) {
    SCOPED_TRACE(blow);
    const int hp = monster->getHp();
    stepUntil([&] { return monster->getHp() < hp; }, 300);
    ASSERT_LT(monster->getHp(), hp);
    EXPECT_EQ(stacks(), std::min(blow, 3));
    int running = 0;
    for (Skill* s : hero->getSkills()) running += s->getSource() == skill(2007) && !s->isOver() ? 1 : 0;
    EXPECT_EQ(running, 1) << "the stacks ride on one skill";
    EXPECT_EQ(hero->getAttackByType(1), 12 + static_cast<int>(12 * 50 / 100.0 * std::min(blow, 3)));
    const BuffData* buff = buffs->findBuff(5000450).get();
    if (blow < 3) {
      EXPECT_EQ(buff, nullptr);
    } else {
      ASSERT_NE(buff, nullptr);
      EXPECT_EQ(buff->target_value.at(0), 25) << "2500 x 100 / 10000";
      if (!granted) granted = buff;
      EXPECT_EQ(buff, granted) << "granted once, at the third stack";
    }
  }
}

TEST_F(SkillFightTest, DodgingWithSkill2012WeakensTheMonsterAtMostThreeTimes)
{
  learn({2012});
  placeActors(500, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  for (int i = 0; i < 4; ++i) monster->addWeakenStack(skill(2012));
  EXPECT_EQ(monster->getWeakenStacks(), 3);
  EXPECT_FLOAT_EQ(monster->getDamageRate(), static_cast<float>(1.0 - 10.0 * 3 / 100.0));
  monster->resetFight();
  EXPECT_EQ(monster->getWeakenStacks(), 0);
  EXPECT_FLOAT_EQ(monster->getDamageRate(), 1.0f);
}

class NagaFightTest : public SkillFightTest {
 protected:
  void SetUp() override
  {
    SkillFightTest::SetUp();
    ZevuziDodOrazeru::resetInstance();
    ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
    races->createRaceTable();
    ASSERT_TRUE(races->loadRaces());
    races->unlockRace(106);
    races->setRaceInUse(106);
    ASSERT_NE(races->getSetOffRace(), nullptr);
    ASSERT_EQ(races->getSetOffRace()->race, ZevuziDodOrazeru::kNagaRace);
    NagaSkillManager* naga = NagaSkillManager::getInstance();
    naga->setUseTempTable(false);
    ASSERT_TRUE(naga->createTables());
    naga->updateData(1, false);
    for (const auto& s : naga->getSkills()) {
      if (s->id == 6102) nagaSkill = s.get();
    }
    ASSERT_NE(nagaSkill, nullptr);
    nagaSkill->active = true;
    nagaSkill->cost = 10;
    // A double strike: 100 % physical and 50 % physical of the rolled attack.
    battletest::putRows({{5000390, battletest::Row(0, 0, 0, 0, {339}, {100}, {1}, {50})}});
    nagaSkill->setBuffId("5000390");
  }
  void TearDown() override
  {
    if (nagaSkill) nagaSkill->active = false;
    ZevuziDodOrazeru::getInstance()->setRaceInUse(ZevuziDodOrazeru::kDefaultRaceId);
    ZevuziDodOrazeru::resetInstance();
    SkillFightTest::TearDown();
  }

  // Casts the naga skill and returns the numbers the monster showed for its blow.
  std::vector<std::pair<int, int>> castAndStrike(bool freeCast)
  {
    const size_t before = monster->getDamageLayer() ? monster->getDamageLayer()->getShown().size() : 0;
    EXPECT_TRUE(hero->useSkill(6102, true, freeCast));
    EXPECT_EQ(hero->getCurrentNagaSkill(), nagaSkill);
    EXPECT_EQ(trackAnimation(hero->getSideSkeleton(), 6), "skill2");
    stepUntil([&] { return monster->getDamageLayer() && monster->getDamageLayer()->getShown().size() > before; }, 120);
    auto shown = shownOf(monster->getDamageLayer());
    shown.erase(shown.begin(), shown.begin() + static_cast<long>(before));
    stepUntil([&] { return !hero->isSkillAttack(); }, 300);
    return shown;
  }

  NagaSkillData* nagaSkill = nullptr;
};

TEST_F(NagaFightTest, TheDoubleStrikeDealsBothPartsAsOneNumberOnlyWithSkill2011Stacks)
{
  learn({2011});
  HeroManager::getInstance()->getUseData()->crit = 0;
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  // Each part: ceil(12 x percent / 100 x ratio).
  const int first = static_cast<int>(std::ceil(12.0f * 100.0f / 100.0f * ratio()));
  const int second = static_cast<int>(std::ceil(12.0f * 50.0f / 100.0f * ratio()));
  const int mp = HeroManager::getInstance()->nowMp;
  EXPECT_EQ(castAndStrike(false), (std::vector<std::pair<int, int>>{{0, first}})) << "no stacks: the first part alone";
  EXPECT_EQ(HeroManager::getInstance()->nowMp, mp - 10);

  Skill* dot = Skill::create(1, skill(2011));
  dot->atkNum = 1;
  monster->addSkill(dot);
  EXPECT_EQ(castAndStrike(true), (std::vector<std::pair<int, int>>{{0, first + second}}));
  EXPECT_EQ(HeroManager::getInstance()->nowMp, mp - 20) << "a free naga cast skips the mana check, not the cost";
}

// The cast pays its cost less the mana-loss reduction (none at 1 or more); the spent mana counts it whole.
TEST_F(NagaFightTest, AManaLossReductionCutsTheCastWhileTheSpentManaCountsTheFullCost)
{
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  struct Case {
    int reduction, paid;
  };
  // Cost 10: int(10 x (1 - r)), and nothing at r = 1 or beyond.
  const Case cases[] = {{50, 5}, {25, 7}, {100, 0}, {150, 0}};
  int row = 5000420;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reduction);
    VornBuffManager* buffs = VornBuffManager::getInstance();
    buffs->resetForTests();
    battletest::putRows({{row, battletest::Row(0, 0, 0, 0, {335}, {0}, {c.reduction})}});
    buffs->addBuff(row++);
    // Room below the top, so a cost turned into a gain would show.
    ASSERT_GE(hero->getMaxMp(), 18);
    HeroManager::getInstance()->nowMp = hero->getMaxMp() - 8;
    const int mp = HeroManager::getInstance()->nowMp;
    const int spent = buffs->getLoseMp();
    ASSERT_TRUE(hero->useSkill(6102, true, false));
    EXPECT_EQ(HeroManager::getInstance()->nowMp, mp - c.paid);
    EXPECT_EQ(buffs->getLoseMp() - spent, 10);
    stepUntil([&] { return !hero->isSkillAttack(); }, 300);
  }
}

TEST_F(NagaFightTest, TheShieldTopUpTakesTheFirstSelfNamingBuffAndAShortRecordDealsNothing)
{
  // G: 385 at position 0; 369 names a record (5000392) too short for its position 1.
  // 5000394 names itself only at position 1, 5000393 at position 0 with a share of 40.
  battletest::putRows({{5000391, battletest::Row(0, 0, 0, 0, {385, 369}, {0, 0}, {0, 0}, {0, 5000392})},
                       {5000392, battletest::Row(0, 0, 0, 0, {301}, {100}, {1})},
                       {5000393, battletest::Row(0, 0, 0, 0, {0}, {5000393}, {40})},
                       {5000394, battletest::Row(0, 0, 0, 0, {0, 0}, {0, 5000394}, {90, 90})}});
  nagaSkill->setBuffId("5000391");
  HeroManager::getInstance()->getUseData()->mage = 30;
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->addBuff(5000394);
  buffs->addBuff(5000393);
  const size_t heroBuffs = buffs->getHeroBuffs().size();
  for (const int shield : {10, 0}) {
    buffs->setBuffAddShield9(shield);
    const int mgc = hero->getMgc();
    ASSERT_GT(mgc, 0);
    ASSERT_TRUE(hero->useSkill(6102, true, false));
    stepUntil([&] { return !hero->isSkillAttack(); }, 300);
    EXPECT_EQ(buffs->getBuffAddShield9(), shield > 0 ? shield + mgc * 40 / 100 : 0) << "shield " << shield;
  }
  EXPECT_EQ(monster->getHp(), 5000) << "the short record strikes nothing";
  EXPECT_EQ(buffs->getHeroBuffs().size(), heroBuffs);
}

TEST_F(SkillFightTest, TheFireSwordAndThePoisonBurstStrikeAtTheirEffectsHurtEvent)
{
  struct Case {
    const char* what;
    int effect;          // 110 fire sword (chance 100, rate 50 %), 117 poison burst (rate 50 %)
    bool critical;       // of the blow that may start the effect
    int little;          // 100: the blow of a suit effect itself
    bool stacks;         // the monster bears a stack of damage over time
    bool strikes;
  };
  const Case cases[] = {
      {"fire sword on a plain blow", 110, false, 0, false, true},
      {"fire sword not from a suit's own blow", 110, false, 100, false, false},
      {"poison burst needs a critical blow", 117, false, 0, true, false},
      {"poison burst on a critical blow with stacks", 117, true, 0, true, true},
      {"poison burst without stacks has no rate", 117, true, 0, false, false},
      {"poison burst not from a suit's own blow", 117, true, 100, true, false},
  };
  for (const Case& c : cases) {
    if (hero) hero->removeFromParent();
    if (monster) monster->removeFromParent();
    VornBuffManager::getInstance()->resetForTests();
    learn({2011});
    HeroManager::getInstance()->getUseData()->crit = 0;
    battletest::putRows({{5000395, c.effect == 110 ? battletest::Row(0, 0, 0, 0, {110}, {100}, {50}, {0})
                                                   : battletest::Row(0, 0, 0, 0, {117}, {50})},
                         {5000396, battletest::Row(0, 0, 0, 0, {1003}, {1})}});
    placeActors(5000, 1, 1);
    FightScene::setHero(hero);
    hero->handleAttack(fightCell, 2, monster);
    VornBuffManager::getInstance()->addBuff(5000395);
    // One stack of the damage over time (effect 1003) on the monster.
    if (c.stacks) VornBuffManager::getInstance()->addMonsterBuff(5000396);
    cocos2d::Node* mount = monster->getMountNode("mount_center");
    ASSERT_NE(mount, nullptr);
    const ssize_t effects = mount->getChildrenCount();
    ASSERT_EQ(monster->beAttack(5, RoleBase::kNoDamage, 1, c.little, c.critical), 4) << c.what;
    EXPECT_EQ(mount->getChildrenCount(), effects + (c.strikes ? 1 : 0)) << c.what;
    const int afterBlow = monster->getHp();
    const size_t shown = monster->getDamageLayer()->getShown().size();
    // The effect's hurt event comes within its 0.6 s; the hero's own blows are kept out.
    hero->pauseForEvent();
    step(45);
    const auto& numbers = monster->getDamageLayer()->getShown();
    if (!c.strikes) {
      EXPECT_EQ(monster->getHp(), afterBlow) << c.what;
      continue;
    }
    ASSERT_EQ(numbers.size(), shown + 1) << c.what << ": one strike";
    EXPECT_GT(numbers.back().value, 0) << c.what;
    EXPECT_EQ(monster->getHp(), afterBlow - numbers.back().value) << c.what;
    EXPECT_EQ(mount->getChildrenCount(), effects) << c.what << ": the effect removed itself";
  }
}

TEST_F(NagaFightTest, TheSelfCostNeverTakesTheLastHitPoint)
{
  // 370: K = max hp x 40 / 100, at most health - 1; then G goes to the hero's buffs.
  battletest::putRows({{5000397, battletest::Row(0, 0, 0, 0, {370}, {40})}});
  nagaSkill->setBuffId("5000397");
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  const int k = hero->getMaxHp() * 40 / 100;
  ASSERT_GT(k, 2);
  struct Case {
    int hp;
    int left;
  };
  // Nothing else moves the hero's health meanwhile.
  HeroManager::getInstance()->getUseData()->reply_hp = 0;
  monster->freeze(1000.0f);
  for (const Case& c : {Case{k + 1, 1}, Case{k, 1}, Case{1, 1}, Case{k + 10, 10}}) {
    HeroManager::getInstance()->nowHp = c.hp;
    ASSERT_TRUE(hero->useSkill(6102, true, true));
    stepUntil([&] { return !hero->isSkillAttack(); }, 300);
    EXPECT_EQ(HeroManager::getInstance()->nowHp, c.left) << "health " << c.hp;
    EXPECT_NE(VornBuffManager::getInstance()->findBuff(5000397), nullptr);
  }
}

TEST_F(SkillFightTest, TheMonstersDamageDiscountStopsAtSeventyPercent)
{
  placeActors(5000, 1, 1);
  FightScene::setHero(hero);
  hero->handleAttack(fightCell, 2, monster);
  // The hero's own blows are kept out.
  hero->pauseForEvent();
  struct Case {
    int discount;
    int taken;  // of a blow of 100
  };
  for (const Case& c : {Case{50, 50}, Case{70, 30}, Case{90, 30}}) {
    VornBuffManager* buffs = VornBuffManager::getInstance();
    buffs->clearMonsterBuffs();
    battletest::putRows({{5000398, battletest::Row(0, 0, 0, 0, {310}, {c.discount})}});
    buffs->addMonsterBuff(5000398);
    const int hp = monster->getHp();
    ASSERT_EQ(monster->beAttack(100, RoleBase::kNoDamage, 1, 0, false), 4);
    EXPECT_EQ(hp - monster->getHp(), c.taken) << "discount " << c.discount;
  }
}

// Damage over time on a monster: the hero's dot bonus first (int(100 x 1.2) = 120), then x 1.5 on a
// critical tick: 180; without the bonus a critical tick of 100 takes 150.
TEST_F(SkillFightTest, AMonstersDamageOverTimeTakesTheDotBonusAndThenTheCriticalFactor)
{
  placeActors(5000, 1, 1);
  FightScene::setHero(hero);
  hero->handleAttack(fightCell, 2, monster);
  hero->pauseForEvent();
  VornBuffManager* buffs = VornBuffManager::getInstance();
  struct Case {
    int bonus;
    bool critical;
    int taken;
  };
  for (const Case& c : {Case{0, false, 100}, Case{0, true, 150}, Case{20, false, 120}, Case{20, true, 180}}) {
    SCOPED_TRACE(testing::Message() << c.bonus << " " << c.critical);
    buffs->removeBuff(5000399, 0);
    if (c.bonus) {
      battletest::putRows({{5000399, battletest::Row(0, 0, 0, 0, {143}, {c.bonus})}});
      buffs->addBuff(5000399);
    }
    const int hp = monster->getHp();
    ASSERT_EQ(monster->beAttack(100, RoleBase::kNoDamage, 4, 0, c.critical), 4);
    EXPECT_EQ(hp - monster->getHp(), c.taken);
  }
}

// Effect 134 drops a meteor on the monster when its chance reaches the roll; at its hurt event it
// strikes int(magic x tv2 / 100) less the monster's five magic defences / 5, as magic.
TEST_F(SkillFightTest, ASuitMeteorStrikesWithTheHerosMagicLessAFifthOfTheMagicDefences)
{
  for (const int chance : {100, 0}) {
    SCOPED_TRACE(chance);
    if (hero) hero->removeFromParent();
    if (monster) monster->removeFromParent();
    VornBuffManager::getInstance()->resetForTests();
    battletest::putRows({{5000397, battletest::Row(0, 0, 0, 0, {134}, {chance}, {50}, {0})}});
    placeActors(5000, 1, 1);
    monster->def_water = 18;
    hero->handleAttack(fightCell, 2, monster);
    hero->pauseForEvent();
    VornBuffManager::getInstance()->addBuff(5000397);
    cocos2d::Node* mount = monster->getMountNode("mount_center");
    ASSERT_NE(mount, nullptr);
    const ssize_t effects = mount->getChildrenCount();
    hero->dropSuitMeteors(monster, false);
    ASSERT_EQ(mount->getChildrenCount(), effects + (chance ? 1 : 0));
    const int hp = monster->getHp();
    step(45);
    const int expected = chance ? static_cast<int>(static_cast<float>(hero->getMgc()) * 0.5f) - (2 + 18) / 5 : 0;
    EXPECT_EQ(hp - monster->getHp(), expected);
  }
}

// The wind strike (2006) takes the element damage and the kind-544 suit like a normal blow: its
// magic part, the element sum 6, grows by the suit's 50 % to int(6 x 1.5) = 9.
TEST_F(SkillFightTest, TheWindStrikesMagicGrowsByTheElementDamageSuit)
{
  EquipmentSuitData* element = EquipmentSuitData::create(501);
  ASSERT_NE(element, nullptr);
  element->type = 544;
  element->value1 = 100;
  element->value2 = 50;
  cocos2d::Vector<EquipmentSuitData*> worn;
  worn.pushBack(element);
  learn({2006}, {9001});
  placeActors(1000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_EQ(hero->getSkillMagicDamage(false, skill(2006)), 6);
  hero->setSuits(worn);
  ASSERT_TRUE(hero->useSkill(2006, true, false));
  stepUntil([&] { return !hero->isSkillAttack(); }, 300);
  std::vector<int> magic;
  for (const auto& [kind, value] : shownOf(monster->getDamageLayer())) {
    if (kind == 2) magic.push_back(value);
  }
  ASSERT_FALSE(magic.empty()) << "the strike's magic part";
  EXPECT_EQ(std::count(magic.begin(), magic.end(), 6), 0) << "no strike without the suit's share";
  EXPECT_NE(std::find(magic.begin(), magic.end(), 9), magic.end());
}

namespace {

// How often the status bar was asked to show all its values again.
class CountingStatusBar : public HeroStatusBar {
 public:
  void refreshAll() override { ++refreshes; }
  int refreshes = 0;
};

}  // namespace

// A rune buff of 2013 and every rune of 2014 that has kinds show on the status bar at once.
TEST_F(SkillFightTest, TheRuneBuffsOf2013And2014ShowOnTheStatusBarAtOnce)
{
  placeActors(1000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  battletest::putRows({{5001900, battletest::Row(0, 0, 0, 0, {1}, {1})}});
  CountingStatusBar bar;
  HeroStatusBar::install(&bar);
  struct Case {
    int skillId;
    std::vector<int> runes;
    int refreshes;
  };
  const Case cases[] = {{2013, {}, 0}, {2013, {9002}, 0}, {2013, {9017}, 1}, {2014, {}, 0}, {2014, {9012}, 1}};
  for (const Case& c : cases) {
    learn({c.skillId}, c.runes);
    bar.refreshes = 0;
    (void)hero->getSkillDamage(false, skill(c.skillId));
    (void)hero->getSkillMagicDamage(false, skill(c.skillId));
    EXPECT_EQ(bar.refreshes, c.refreshes) << c.skillId << " with " << c.runes.size() << " runes";
  }
  HeroStatusBar::install(nullptr);
  EXPECT_NE(VornBuffManager::getInstance()->findBuff(5001900), nullptr) << "the 2013 rune's buff";
}

// A shield dropped with points left takes its magic raise with it at once.
TEST_F(SkillFightTest, AShieldDroppedWithPointsLeftTakesItsMagicRaiseAtOnce)
{
  learn({2018});
  placeActors(5000, 8, 10);
  hero->handleAttack(fightCell, 2, monster);
  HeroData* use = HeroManager::getInstance()->getUseData();
  hero->updateAttributes(false);
  const int plain = use->mage;
  ASSERT_TRUE(hero->useSkill(2018, true, false));
  stepUntil([&] { return hero->getSkillShield() > 0; }, 60);
  ASSERT_GT(hero->getSkillShield(), 0);
  ASSERT_EQ(use->mage, static_cast<int>(plain * 1.5));
  hero->setStatus(4);
  EXPECT_EQ(hero->getSkillShield(), 0);
  EXPECT_EQ(use->mage, plain);
}

// A critical skill blow stacks skill 2007 as a critical normal blow does, and its stack raises the
// attack of the blows after it by 50 % of the rolled 12.
TEST_F(SkillFightTest, ACriticalSkillBlowStacksSkill2007AndRaisesTheAttack)
{
  learn({2007, 2010});
  HeroManager::getInstance()->getUseData()->crit = 100;
  placeActors(1000000, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  ASSERT_TRUE(hero->useSkill(2010, false, false));
  const int hp = monster->getHp();
  stepUntil([&] { return monster->getHp() < hp; }, 300);
  ASSERT_LT(monster->getHp(), hp);
  EXPECT_EQ(hero->getCurrentSkill(), skill(2010)) << "the skill's own blow";
  const Skill* running = hero->findRunningSkill(1, 2007);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->triggerNum, 1);
  EXPECT_EQ(hero->getAttackByType(1), 12 + static_cast<int>(12 * 50 / 100.0));
}
