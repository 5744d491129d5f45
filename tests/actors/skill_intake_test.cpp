// What the hero's skills, counterattack buffs and suits do in fights: parry, strike back,
// counterattack effects, the free cast, the repeated cast, instant kills and turned-back heals.
#include "SkillFightSupport.h"

#include "actors/PetCompanion.h"
#include "items/EquipmentSuitData.h"

#include "cocos2d/spine/AnimationState.h"
#include "cocos2d/spine/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace actortest;

namespace {

// Any row of the suit table, its kind and first value replaced by the case's.
EquipmentSuitData* suit(int type, int v1)
{
  EquipmentSuitData* record = EquipmentSuitData::create(501);
  if (!record) return nullptr;
  record->type = type;
  record->value1 = v1;
  record->value2 = 0;
  return record;
}

}  // namespace

class SkillIntakeTest : public SkillFightTest {
 protected:
  void SetUp() override
  {
    SkillFightTest::SetUp();
    HeroManager::getInstance()->getUseData()->dodge = 0;
    placeActors(5000, 8, 10);
    monster->retain();
    hero->handleAttack(fightCell, 2, monster);
  }
  void TearDown() override
  {
    monster->release();
    SkillFightTest::TearDown();
  }
  void wear(std::initializer_list<std::array<int, 2>> rows)
  {
    cocos2d::Vector<EquipmentSuitData*> list;
    for (const auto& [type, v1] : rows) {
      EquipmentSuitData* record = suit(type, v1);
      ASSERT_NE(record, nullptr);
      list.pushBack(record);
    }
    hero->setSuits(list);
  }
};

TEST_F(SkillIntakeTest, Skill2005ParriesOneBlowOfItsCastAndPlaysItsSecondPart)
{
  learn({2005});
  ASSERT_TRUE(hero->useSkill(2005, true, false));
  EXPECT_EQ(hero->beAttack(20, RoleBase::kNoDamage, 1, 0, false), 3);
  EXPECT_EQ(heroHp(), 100);
  EXPECT_EQ(trackAnimation(hero->getSideSkeleton(), 6), "attack2005_2");
  EXPECT_EQ(skill(2005)->getUseCount(), 1);
  // The beat-back effect is made at the hero's own scale.
  cocos2d::Node* mount = hero->getMountNode("mount_fx2");
  ASSERT_NE(mount, nullptr);
  spine::SkeletonAnimation* effect = nullptr;
  for (cocos2d::Node* child : mount->getChildren()) {
    if (auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(child)) effect = skeleton;
  }
  ASSERT_NE(effect, nullptr);
  auto* plain = spine::SkeletonAnimation::createWithFile("effect_beatback_2005.json", "effect_beatback_2005.atlas", 1.0f);
  ASSERT_NE(plain, nullptr);
  plain->setAnimation(0, "trigger", false);
  ASSERT_GT(plain->getBoundingBox().size.height, 0.0f);
  EXPECT_NEAR(effect->getBoundingBox().size.height / plain->getBoundingBox().size.height, hero->getHeroScale(), 0.01f);
  ASSERT_LT(hero->getHeroScale(), 0.95f) << "the play hero is drawn smaller than its files";
  EXPECT_EQ(hero->beAttack(20, RoleBase::kNoDamage, 1, 0, false), 4) << "one parry a cast";
  EXPECT_EQ(heroHp(), 80);
}

TEST_F(SkillIntakeTest, Skill2003StrikesBackAShareOfWhatTheHeroTook)
{
  learn({2003});
  EXPECT_EQ(hero->beAttack(20, RoleBase::kNoDamage, 2, 0, false), 4);
  EXPECT_EQ(heroHp(), 80);
  // ceil(20 x 30 / 100), a skill blow on the monster.
  EXPECT_EQ(monster->getHp(), 5000 - static_cast<int>(std::ceil(20 * 0.3f)));
  EXPECT_EQ(hero->beAttack(20, RoleBase::kNoDamage, 3, 0, false), 4);
  EXPECT_EQ(monster->getHp(), 5000 - 6) << "reflected damage is not struck back";
}

TEST_F(SkillIntakeTest, CounterattackEffectsFreezeHitAndDebuffTheMonster)
{
  // 372: ordinary blows, always, monster buff 6000001; 387: always, 2 s; 392: 50 % of the magic power.
  battletest::putRows({{5001500, battletest::Row(0, 0, 0, 0, {372, 387, 392}, {0, 100, 0}, {100, 2, 0}, {6000001, 0, 50})},
                       {6000001, battletest::Row(0, 0, 0, 0, {1})}});
  VornBuffManager::getInstance()->addBuff(5001500);
  EXPECT_EQ(hero->beAttack(20, RoleBase::kNoDamage, 1, 0, false), 4);
  EXPECT_TRUE(monster->isFrozen());
  ASSERT_NE(monster->findRunningSuitSkill(8), nullptr) << "the freeze suit's skill holds the monster";
  auto* freezeSuit = dynamic_cast<EquipmentSuitData*>(monster->findRunningSuitSkill(8)->getSource());
  ASSERT_NE(freezeSuit, nullptr);
  EXPECT_EQ(freezeSuit->value2, 2);
  bool debuffed = false;
  for (const BuffPtr& buff : VornBuffManager::getInstance()->getMonsterBuffs()) debuffed = debuffed || buff->id == 6000001;
  EXPECT_TRUE(debuffed);
  // ceil(20 x 50 / 100) less the monster's five magic defences (2).
  EXPECT_EQ(monster->getHp(), 5000 - (10 - 2));
}

// A counterattack effect (371, always) takes its percent off an ordinary blow, at most 70.
TEST_F(SkillIntakeTest, ACounterattackTakesItsPercentOffTheBlowCappedAtSeventy)
{
  const auto dropWith = [this](int percent) {
    VornBuffManager::getInstance()->resetForTests();
    const int id = 5001600 + percent;
    battletest::putRows({{id, battletest::Row(0, 0, 0, 0, {371}, {0}, {100}, {percent})}});
    VornBuffManager::getInstance()->addBuff(id);
    HeroManager::getInstance()->nowHp = 100;
    (void)hero->beAttack(100, RoleBase::kNoDamage, 1, 0, false);
    return 100 - heroHp();
  };
  const int atCap = dropWith(70);
  EXPECT_EQ(dropWith(69) - atCap, 1) << "below the cap each point counts";
  EXPECT_EQ(dropWith(71), atCap) << "above it none";
  EXPECT_EQ(dropWith(95), atCap);
}

TEST_F(SkillIntakeTest, SuitKind13MakesTheNextPaidCastFreeAndEndsWithIt)
{
  learn({2010});
  wear({{13, 100}});
  hero->applyHitSuitEffects(10, monster, 0, false);
  ASSERT_TRUE(hero->isSuitKind13Running());
  const int mp = HeroManager::getInstance()->nowMp;
  ASSERT_TRUE(hero->useSkill(2010, true, false));
  EXPECT_EQ(HeroManager::getInstance()->nowMp, mp);
  EXPECT_FALSE(hero->isSuitKind13Running());
}

TEST_F(SkillIntakeTest, SuitKind17RepeatsTheUsedSkillOnceUnpaid)
{
  learn({2010});
  wear({{17, 100}});
  HeroManager::getInstance()->getUseData()->mp = 1000;
  HeroManager::getInstance()->nowMp = 100;
  ASSERT_TRUE(hero->useSkill(2010, true, false));
  ASSERT_NE(hero->findRunningSkill(3, 17), nullptr) << "the use is kept for one repetition";
  EXPECT_EQ(HeroManager::getInstance()->nowMp, 90);
  // Each blow of 2010 restores 3 + ceil(2 % of the maximum mana).
  const int gain = static_cast<int>(3.0f + std::ceil(1000.0f * 0.02f));
  const int cast = hero->getAttackTriggerCount();
  stepUntil([&] { return hero->getAttackTriggerCount() > cast; }, 300);
  EXPECT_EQ(trackAnimation(hero->getSideSkeleton(), 6), "attack2010") << "repeated at the next attack time";
  EXPECT_TRUE(hero->isSkillAttack());
  EXPECT_EQ(HeroManager::getInstance()->nowMp, 90 + gain) << "the repetition is not paid";
  EXPECT_EQ(hero->findRunningSkill(3, 17), nullptr);
  stepUntil([&] { return hero->getAttackTriggerCount() > cast + 1; }, 300);
  EXPECT_EQ(HeroManager::getInstance()->nowMp, 90 + 2 * gain);
  EXPECT_FALSE(hero->isSkillAttack()) << "once only: a normal attack follows";
  EXPECT_NE(trackAnimation(hero->getSideSkeleton(), Hero::kAttackTrack), "");
}

// Each skill use counts one more kind-18 stack up to V2 (attack + ceil(attack x V1 % x count)) and
// starts a kind-402 strike when none runs (attack + ceil(V1 % of the magic)).
TEST_F(SkillIntakeTest, SuitKinds18And402GrowOnSkillUse)
{
  learn({2010});
  EquipmentSuitData* stacks = suit(18, 50);
  EquipmentSuitData* strike = suit(402, 50);
  ASSERT_TRUE(stacks && strike);
  stacks->value2 = 2;
  cocos2d::Vector<EquipmentSuitData*> list;
  list.pushBack(stacks);
  list.pushBack(strike);
  hero->setSuits(list);
  HeroManager::getInstance()->getUseData()->mp = 1000;
  HeroManager::getInstance()->nowMp = 100;
  ASSERT_EQ(hero->findRunningSkill(3, 18), nullptr);
  ASSERT_TRUE(hero->useSkill(2010, true, false));
  Skill* counted = hero->findRunningSkill(3, 18);
  ASSERT_NE(counted, nullptr);
  EXPECT_EQ(counted->triggerNum, 1);
  ASSERT_NE(hero->findRunningSkill(3, 402), nullptr);
  EXPECT_EQ(hero->getSkillAttributeBonus(1, 20, 100, 100, 30),
            static_cast<int>(std::ceil(20 * 0.5 * 1)) + static_cast<int>(std::ceil(0.5 * 30)));
  hero->applySkillUseSuitEffects(nullptr);
  hero->applySkillUseSuitEffects(nullptr);
  EXPECT_EQ(hero->findRunningSkill(3, 18), counted) << "the running stack grows";
  EXPECT_EQ(counted->triggerNum, 2) << "at most V2";
}

namespace {

// The fixture's worn piece, now one of a suit whose effect is the given record.
class WornSuit : public WornBonus {
 public:
  explicit WornSuit(EquipmentSuitData* suit) : _suit(suit) {}
  std::vector<HeroWornPiece> getWornPieces(int wearerKind) const override
  {
    std::vector<HeroWornPiece> pieces = WornBonus::getWornPieces(wearerKind);
    for (HeroWornPiece& piece : pieces) {
      piece.suitId = 77;
      piece.hasSuitEffects = true;
    }
    return pieces;
  }
  int getSuitPieceCount(const HeroWornPiece&, const std::vector<HeroWornPiece>& worn) const override
  {
    return static_cast<int>(worn.size());
  }
  std::vector<HeroSuitEffect> getSuitDataForCount(const HeroWornPiece&, int) const override
  {
    return {{_suit->type, _suit->value1, _suit}};
  }

 private:
  EquipmentSuitData* _suit;
};

}  // namespace

// The dodge reads the suits the hero wears now, not the list the fight started with.
TEST_F(SkillIntakeTest, SuitKind24KillsAnOrdinaryMonsterWhenTheHeroDodges)
{
  HeroManager::getInstance()->getUseData()->dodge = 42;
  wear({});
  EquipmentSuitData* kill = suit(24, 101);
  ASSERT_NE(kill, nullptr);
  WornSuit wornSuit(kill);
  HeroSources sources;
  sources.equipment = &wornSuit;
  HeroManager::getInstance()->setSources(sources);
  // A boss is never killed outright; it loses nothing from the dodge.
  for (const bool boss : {true, false}) {
    SCOPED_TRACE(boss ? "boss" : "ordinary");
    monster->setBoss(boss);
    const int monsterHp = monster->getHp();
    int result = 0;
    for (int i = 0; i < 200 && result != 2; ++i) {
      HeroManager::getInstance()->nowHp = 100;
      result = hero->beAttack(1, RoleBase::kNoDamage, 1, 0, false);
    }
    ASSERT_EQ(result, 2) << "a dodge within 200 blows at 42 %";
    if (boss) {
      EXPECT_TRUE(monster->isAlive());
      EXPECT_EQ(monster->getHp(), monsterHp);
    } else {
      EXPECT_FALSE(monster->isAlive()) << "twice its maximum health";
    }
  }
  sources.equipment = &worn;
  HeroManager::getInstance()->setSources(sources);
}

TEST_F(SkillIntakeTest, SuitKind410TurnsAHealIntoAFifthOfItAsDamage)
{
  EquipmentSuitData* reflect = suit(410, 101);
  ASSERT_NE(reflect, nullptr);
  hero->addSkill(Skill::create(3, reflect));
  HeroManager::getInstance()->nowHp = 50;
  EXPECT_FALSE(hero->changeHp(20.0f, false, true));
  EXPECT_EQ(heroHp(), 50 - static_cast<int>(std::ceil(20 * 0.2)));
  EXPECT_TRUE(hero->changeHp(-5.0f, false, true)) << "losses pass";
}

TEST_F(SkillIntakeTest, ABuffShowsOneEffectPerContainerAfterATenthOfASecond)
{
  BuffData buff;
  buff.id = 5001600;
  buff.effect = "effect_heal_2002";
  buff.timer_type = 3;
  buff.target_type = {11};
  hero->addBuffEffectOffData(buff);
  hero->addBuffEffectOffData(buff);
  cocos2d::Node* mount = hero->getSideSkeleton()->getMountNode("mount_bottom");
  ASSERT_NE(mount, nullptr);
  EXPECT_EQ(mount->getChildByName("showBuff"), nullptr) << "nothing before 0.1 s";
  step(8);
  cocos2d::Node* container = mount->getChildByName("showBuff");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->getChildrenCount(), 1u) << "the second replaces the first by name";
  EXPECT_NE(container->getChildByName("5001600"), nullptr);
  hero->removeBuffEffect(buff);
  EXPECT_EQ(container->getChildrenCount(), 0u);
}

// Each of the three skeletons carries the effect on its own mount; a passing effect sits 100 up
// on the centre mount, and an effect on the hero itself keeps one copy under the skeletons.
TEST_F(SkillIntakeTest, ABuffEffectGoesOnEverySkeletonOrOnceOnTheHero)
{
  BuffData lasting;
  lasting.id = 5001601;
  lasting.effect = "effect_heal_2002";
  lasting.timer_type = 3;
  lasting.target_type = {11};
  BuffData passing = lasting;
  passing.id = 5001602;
  passing.timer_type = 1;
  BuffData onHero = lasting;
  onHero.id = 5001603;
  onHero.target_type = {341};
  for (const BuffData* buff : {&lasting, &passing, &onHero}) hero->addBuffEffectOffData(*buff);
  step(8);
  spine::SkeletonAnimation* skeletons[] = {hero->getSideSkeleton(), hero->getBackSkeleton(),
                                                 hero->getFrontSkeleton()};
  for (spine::SkeletonAnimation* skeleton : skeletons) {
    ASSERT_NE(skeleton, nullptr);
    cocos2d::Node* bottom = skeleton->getMountNode("mount_bottom");
    cocos2d::Node* centre = skeleton->getMountNode("mount_center");
    ASSERT_TRUE(bottom && centre);
    ASSERT_NE(bottom->getChildByName("showBuff"), nullptr);
    EXPECT_NE(bottom->getChildByName("showBuff")->getChildByName("5001601"), nullptr);
    EXPECT_EQ(bottom->getChildByName("showBuff")->getPosition(), cocos2d::Vec2(0.0f, 0.0f));
    cocos2d::Node* centreBox = centre->getChildByName("showBuff");
    ASSERT_NE(centreBox, nullptr);
    EXPECT_NE(centreBox->getChildByName("5001602"), nullptr);
    EXPECT_EQ(centreBox->getPosition(), cocos2d::Vec2(0.0f, 100.0f));
  }
  cocos2d::Node* own = hero->getChildByName("showBuff");
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->getLocalZOrder(), -1);
  EXPECT_EQ(own->getChildrenCount(), 1u) << "the three passes share one container";
  hero->removeBuffEffect(lasting);
  hero->removeBuffEffect(onHero);
  for (spine::SkeletonAnimation* skeleton : skeletons) {
    EXPECT_EQ(skeleton->getMountNode("mount_bottom")->getChildByName("showBuff")->getChildrenCount(), 0u);
  }
  EXPECT_EQ(own->getChildrenCount(), 0u);
}

TEST_F(SkillIntakeTest, EssencesDoubleTheDamageOnMonstersOrBlockOnePartOfTheBlowsTaken)
{
  EXPECT_TRUE(hero->addDreamEssence(3));
  EXPECT_FLOAT_EQ(monster->scaleDamageForMonster(10.0f), 20.0f) << "red doubles the hero's damage";
  EXPECT_FLOAT_EQ(monster->scaleDamageForMonster(RoleBase::kNoDamage), RoleBase::kNoDamage) << "no amount stays none";
  EXPECT_FLOAT_EQ(hero->scaleDamageForMonster(10.0f), 10.0f) << "only blows on monsters";
  EXPECT_TRUE(hero->addDreamEssence(4));
  EXPECT_EQ(hero->getDreamEssenceState(), 4) << "one essence at a time";
  EXPECT_FLOAT_EQ(monster->scaleDamageForMonster(10.0f), 10.0f);
  EXPECT_EQ(hero->beAttack(30, 7, 2, 0, false), 4);
  EXPECT_EQ(heroHp(), 100 - 7) << "yellow: no physical damage";
  EXPECT_TRUE(hero->addDreamEssence(5));
  EXPECT_EQ(hero->beAttack(30, 7, 2, 0, false), 4);
  EXPECT_EQ(heroHp(), 100 - 7 - 30) << "purple: no magic damage";
  HeroManager::getInstance()->nowHp = 10;
  EXPECT_TRUE(hero->addDreamEssence(1));
  EXPECT_EQ(heroHp(), 10 + static_cast<int>(hero->getMaxHp() * 0.2));
}

// The wound tear plays on the monster and, at its hurt event, the monster's running skill 2011
// hits once more: its attack number doubled by the red essence, as every hero damage on monsters.
TEST_F(SkillIntakeTest, TheWoundTearHitsTheRunningDamageOverTimeOnceMoreScaledByTheEssence)
{
  learn({2011});
  ASSERT_TRUE(hero->addDreamEssence(3));
  Skill* dot = Skill::create(1, skill(2011));
  dot->atkNum = 30;
  dot->triggerInterval = 1000.0f;  // its own ticks stay out of the way
  monster->addSkill(dot);
  cocos2d::Node* mount = monster->getMountNode("mount_center");
  ASSERT_NE(mount, nullptr);
  const ssize_t children = mount->getChildrenCount();
  const auto numbers = [&] {
    std::vector<int> values;
    if (const DamageLayer* layer = monster->getDamageLayer()) {
      for (const DamageLayer::Shown& entry : layer->getShown()) values.push_back(entry.value);
    }
    return values;
  };
  const size_t before = numbers().size();
  const auto dealt = [&](int value) {
    const std::vector<int> all = numbers();
    return std::find(all.begin() + static_cast<long>(before), all.end(), value) != all.end();
  };
  VornBuffManager::getInstance()->triggerMonsterHotBuffAndSkillDot();
  EXPECT_EQ(mount->getChildrenCount(), children + 1) << "the tear plays on the monster's centre";
  // int(30 x 2) at the hurt event, a quarter of a second in.
  stepUntil([&] { return dealt(60) || dealt(30); }, 120);
  EXPECT_TRUE(dealt(60));
  EXPECT_FALSE(dealt(30)) << "the unscaled attack number";
  step(60);
  EXPECT_EQ(mount->getChildrenCount(), children) << "the tear leaves when it completes";
}

// The damage-over-time kind counts read the running skill 2011's stack count on the fought
// monster, not its attack number: with no rune of 2011 the burning kind counts its 2 stacks.
TEST_F(SkillIntakeTest, TheDamageOverTimeKindsCountTheRunningSkillsStacksNotItsAttack)
{
  learn({2011});
  // Two hits of 15 stack on the monster: one running skill of attack 30 and 2 stacks.
  Skill* dot = nullptr;
  for (int hit = 0; hit < 2; ++hit) {
    Skill* added = Skill::create(1, skill(2011));
    added->atkNum = 15;
    added->triggerInterval = 1000.0f;
    monster->addSkill(added);
    if (!dot) dot = added;
  }
  ASSERT_EQ(dot->atkNum, 30);
  ASSERT_EQ(dot->positionNum, 2);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  EXPECT_EQ(buffs->countKind400Stacks(), 2);
  EXPECT_EQ(buffs->countKind401Stacks(), 0) << "no rune with 1113";
  EXPECT_EQ(buffs->countKind402Stacks(), 0) << "no rune with 1112";
}

// An essence on the hero ends with its "end" (0.4 s) on track 2 and leaves when that track
// completes; one that lost its parent is only forgotten.
TEST_F(SkillIntakeTest, AnEssenceEndsOnTrackTwoAndLeavesWhenThatTrackCompletes)
{
  const auto essence = [this]() -> spine::SkeletonAnimation* {
    cocos2d::Node* mount = hero->getMountNode("mount_bottom");
    return dynamic_cast<spine::SkeletonAnimation*>(mount ? mount->getChildByName("DreamEssence") : nullptr);
  };
  ASSERT_TRUE(hero->addDreamEssence(3));
  spine::SkeletonAnimation* shown = essence();
  ASSERT_NE(shown, nullptr);
  shown->retain();
  hero->removeDreamEssence();
  EXPECT_EQ(hero->getDreamEssenceState(), 0);
  spine::spTrackEntry* end = shown->getCurrent(2);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->animation->name, "end");
  EXPECT_FALSE(end->loop);
  step(18);
  EXPECT_NE(shown->getParent(), nullptr) << "still ending";
  step(12);
  EXPECT_EQ(shown->getParent(), nullptr);
  shown->release();

  ASSERT_TRUE(hero->addDreamEssence(4));
  spine::SkeletonAnimation* loose = essence();
  ASSERT_NE(loose, nullptr);
  loose->retain();
  loose->removeFromParent();
  hero->removeDreamEssence();
  EXPECT_EQ(hero->getDreamEssenceState(), 0);
  EXPECT_EQ(loose->getCurrent(2), nullptr) << "no end without a parent";
  loose->release();
}

TEST_F(SkillIntakeTest, SuitKind532GrantsItsBuffOnceEnoughManaWasSpent)
{
  learn({2010});
  battletest::putRows({{5001700, battletest::Row(0, 0, 0, 0, {11}, {1})}});
  wear({{532, 15}});
  EquipmentSuitData* manaSuit = hero->getSuits().at(0);
  manaSuit->buffId = 5001700;
  manaSuit->value2 = 7;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->setLoseMp(0);
  ASSERT_TRUE(hero->useSkill(2010, true, false));
  EXPECT_EQ(buffs->getLoseMp(), 10) << "10 of 15";
  EXPECT_EQ(buffs->findBuff(5001700), nullptr);
  stepUntil([&] { return !hero->isSkillAttack(); }, 300);
  ASSERT_TRUE(hero->useSkill(2010, true, false));
  EXPECT_EQ(buffs->getLoseMp(), 0) << "20 reached 15: the count starts again";
  ASSERT_NE(buffs->findBuff(5001700), nullptr);
  EXPECT_EQ(buffs->findBuff(5001700)->target_value.at(0), 7);
}

TEST_F(SkillIntakeTest, TheCounterattackBuffsStrikeOrdinaryBlowsAndFilteredOnes)
{
  HeroManager::getInstance()->getUseData()->crit = 0;
  // 322: 50 % of the rolled attack as physical; 364: skill blows only (filter 1), 100 % of the
  // magic power as magic.
  battletest::putRows({{5001510, battletest::Row(0, 0, 0, 0, {322}, {50}, {1})},
                       {5001511, battletest::Row(0, 0, 0, 0, {364}, {1}, {100}, {2})}});
  VornBuffManager::getInstance()->addBuff(5001510);
  VornBuffManager::getInstance()->addBuff(5001511);
  const int physical = static_cast<int>(std::ceil(12.0f * 50.0f / 100.0f * ratio()));
  EXPECT_EQ(hero->beAttack(20, RoleBase::kNoDamage, 1, 0, false), 4);
  EXPECT_EQ(monster->getHp(), 5000 - physical) << "an ordinary blow: 322 only";
  // ceil(20 x 100 / 100) less the five magic defences (2).
  EXPECT_EQ(hero->beAttack(20, RoleBase::kNoDamage, 2, 0, false), 4);
  EXPECT_EQ(monster->getHp(), 5000 - physical - (20 - 2)) << "a skill blow: 364 only";
}

TEST_F(SkillIntakeTest, TheCombosOfSkill2006PickItsAnimation)
{
  struct Case {
    std::initializer_list<int> runes;
    int suits551;
    const char* animation;
  };
  // From 3: 1061 adds one, 1062 sets one, and only the first suit of kind 551 adds one.
  const Case cases[] = {{{}, 0, "attack2006"},
                        {{9008}, 1, "attack2006_5batter"},
                        {{9009}, 1, "attack2006_2batter"},
                        {{9009}, 0, "attack2006_1batter"},
                        {{}, 2, "attack2006_4batter"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    learn({2006}, c.runes);
    cocos2d::Vector<EquipmentSuitData*> list;
    for (int i = 0; i < c.suits551; ++i) list.pushBack(suit(551, 0));
    hero->setSuits(list);
    ASSERT_TRUE(hero->useSkill(2006, false, false));
    EXPECT_EQ(trackAnimation(hero->getSideSkeleton(), 6), c.animation);
  }
}

TEST_F(SkillIntakeTest, TheDodgeWinsAtItsRollAndTheReductionsStopAtTheirCaps)
{
  hero->pauseForEvent();
  monster->freeze(1000.0f);
  HeroData* data = HeroManager::getInstance()->getUseData();
  // The dodge roll is the blow's first draw: a chance equal to it dodges, one below does not.
  for (const int below : {0, 1}) {
    RandomSource::getInstance()->seed(kSeed + 1);
    RandomSource twin(kSeed + 1);
    const int roll = static_cast<int>(twin.nextUInt32() % 100) + 1;
    data->dodge = roll - below;
    ASSERT_EQ(hero->getAttackByType(8), roll - below);
    HeroManager::getInstance()->nowHp = 100;
    EXPECT_EQ(hero->beAttack(10, RoleBase::kNoDamage, 1, 0, false), below == 0 ? 2 : 4) << "roll " << roll;
  }
  data->dodge = 0;
  struct Case {
    const char* what;
    int effect, value, type;
    float cap;  // 0.7 for the damage reductions, 1 for the damage over time protection
  };
  const Case cases[] = {
      {"a reduction of 50 %", 76, 50, 2, 0.7f},
      {"a reduction stops at 70 %", 76, 90, 2, 0.7f},
      {"damage over time protection of 60 %", 145, 60, 4, 1.0f},
      {"damage over time protection stops at all of it", 145, 150, 4, 1.0f},
      {"piercing damage keeps what the advanced discount leaves", 310, 50, 6, 0.7f},
      {"the advanced discount stops at 70 %", 310, 90, 6, 0.7f},
  };
  constexpr int kBlow = 60;
  for (const Case& c : cases) {
    VornBuffManager::getInstance()->removeBuff(5000401, 0);
    battletest::putRows({{5000401, battletest::Row(0, 0, 0, 0, {c.effect}, {c.value})}});
    VornBuffManager::getInstance()->addBuff(5000401);
    HeroManager::getInstance()->nowHp = 100;
    (void)hero->beAttack(kBlow, RoleBase::kNoDamage, c.type, 0, false);
    const float kept = std::max(0.0f, 1.0f - std::min(c.value / 100.0f, c.cap));
    EXPECT_EQ(100 - HeroManager::getInstance()->nowHp, static_cast<int>(kBlow * kept)) << c.what;
  }
}

// Suits 403 and 404 take ceil((physical + magic) x V1 / 100) off damage over time of kinds 400 and
// 401; the last matching suit wins, and nothing below 0 is left.
TEST_F(SkillIntakeTest, SuitKinds403And404LowerTheirDamageOverTime)
{
  constexpr int kNo = RoleBase::kNoDamage;
  struct Case {
    const char* what;
    std::initializer_list<std::array<int, 2>> suits;
    int physical, magic, type, little;
    int lost;
  };
  const Case cases[] = {
      {"403 lowers kind 400 by ceil(30 x 25 / 100) = 8", {{403, 25}}, 30, kNo, 4, 400, 30 - 8},
      {"403 leaves kind 401 alone", {{403, 25}}, 30, kNo, 4, 401, 30},
      {"404 lowers the magic of kind 401", {{404, 25}}, kNo, 30, 4, 401, 30 - 8},
      {"404 leaves kind 400 alone", {{404, 25}}, 30, kNo, 4, 400, 30},
      {"no damage over time, no reduction", {{403, 25}}, 30, kNo, 2, 400, 30},
      {"the last matching suit wins", {{403, 50}, {403, 10}}, 30, kNo, 4, 400, 30 - 3},
      {"a reduction above the blow leaves nothing", {{403, 100}, {403, 200}}, 30, kNo, 4, 400, 0},
  };
  for (const Case& c : cases) {
    wear(c.suits);
    HeroManager::getInstance()->nowHp = 100;
    (void)hero->beAttack(c.physical, c.magic, c.type, c.little, false);
    EXPECT_EQ(100 - heroHp(), c.lost) << c.what;
  }
}

// Every ordinary blow of the fought monster stacks suit 29 up to five; each stack raises the dodge
// by V1 percent of the hero's own dodge.
TEST_F(SkillIntakeTest, SuitKind29StacksOnEachOrdinaryBlowUpToFiveAndRaisesTheDodge)
{
  HeroManager::getInstance()->getUseData()->dodge = 20;
  wear({{29, 10}});
  ASSERT_EQ(hero->getAttackByType(8), 20);
  for (int blow = 1; blow <= 6; ++blow) {
    HeroManager::getInstance()->nowHp = 100;
    (void)hero->beAttack(1, RoleBase::kNoDamage, 1, 0, false);
    // 20 + int(20 x 10 / 100 x stacks).
    EXPECT_EQ(hero->getAttackByType(8), 20 + static_cast<int>(20 * 10 / 100.0 * std::min(blow, 5))) << blow;
  }
  HeroManager::getInstance()->nowHp = 100;
  (void)hero->beAttack(1, RoleBase::kNoDamage, 2, 0, false);
  EXPECT_EQ(hero->getAttackByType(8), 30) << "a skill blow stacks nothing";
}

namespace {

// A battle pet whose shield skill (1025) has the given first value.
class ShieldHealingPet : public PetCompanion {
 public:
  int battlePetSkillValue(int skillId) const override { return skillId == 1025 ? percent : 0; }
  int percent = 0;
};

}  // namespace

// The pet's shield skill heals int(V1 / 100 x (max - health)) once for every shield the blow broke,
// before the blow's rest is taken off.
TEST_F(SkillIntakeTest, ThePetsShieldSkillHealsOnceForEveryBrokenShield)
{
  ShieldHealingPet pet;
  PetCompanion::install(&pet);
  struct Uninstall {
    ~Uninstall() { PetCompanion::install(nullptr); }
  } uninstall;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  ASSERT_EQ(hero->getMaxHp(), 100);
  // A blow of 50 at 60 health against one or two pools of 10.
  const auto blow = [&](int percent, int pools) {
    pet.percent = percent;
    buffs->setBuffAddShield(10);
    buffs->setBuffAddShield2(pools > 1 ? 10 : 0);
    HeroManager::getInstance()->nowHp = 60;
    (void)hero->beAttack(50, RoleBase::kNoDamage, 2, 0, false);
    return heroHp();
  };
  EXPECT_EQ(blow(0, 2), 60 - 30) << "without the skill";
  // 60 + int(0.5 x 40) = 80, then 80 + int(0.5 x 20) = 90, less the 30 left of the blow.
  EXPECT_EQ(blow(50, 2), 90 - 30);
  // One pool breaks: 60 + int(0.5 x 40) = 80, less 40.
  EXPECT_EQ(blow(50, 1), 80 - 40);
  // A pool that holds breaks nothing.
  pet.percent = 50;
  buffs->setBuffAddShield(100);
  buffs->setBuffAddShield2(0);
  HeroManager::getInstance()->nowHp = 60;
  (void)hero->beAttack(50, RoleBase::kNoDamage, 2, 0, false);
  EXPECT_EQ(heroHp(), 60);
  buffs->setBuffAddShield(0);
}

// Mana spent equal to the suit's Value1 is enough: one cast of 10 against 10 grants at once.
TEST_F(SkillIntakeTest, SuitKind532GrantsWhenTheManaSpentEqualsItsValue)
{
  learn({2010});
  battletest::putRows({{5001701, battletest::Row(0, 0, 0, 0, {11}, {1})}});
  wear({{532, 10}});
  hero->getSuits().at(0)->buffId = 5001701;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  buffs->setLoseMp(0);
  ASSERT_TRUE(hero->useSkill(2010, true, false));
  EXPECT_EQ(buffs->getLoseMp(), 0);
  EXPECT_NE(buffs->findBuff(5001701), nullptr);
}

// Rebuilding the suit list recomputes the skills' costs: a rune of kind 1053 at -50 % switched on
// meanwhile halves the cost of 10 to 5.
TEST_F(SkillIntakeTest, ReloadingTheSuitsRecomputesTheSkillCosts)
{
  learn({2010});
  ASSERT_EQ(skill(2010)->getCost(), 10);
  RunesData* rune = nullptr;
  for (RunesData* r : SkillManager::getInstance()->getRunes()) {
    if (r->getRuneId() == 9016) rune = r;
  }
  ASSERT_NE(rune, nullptr);
  rune->setLevel(1);
  rune->setInUse(true);
  hero->reloadSuits();
  EXPECT_EQ(skill(2010)->getCost(), 5);
  rune->setLevel(0);
  rune->setInUse(false);
}
