// Suit effects an actor owns: the tests, rolls and attribute operations, as a table of cases.
#include "ActorTestSupport.h"
#include "../battle/BattleTestSupport.h"

#include "actors/HeroFloor.h"
#include "battle/Skill.h"
#include "battle/SkillEffect.h"
#include "battle/SkillManager.h"
#include "dungeon/model/TileData.h"
#include "dungeon/views/TreasureItem.h"
#include "items/EquipmentSuitData.h"
#include "ui/SoundController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace actortest;

namespace {

// Any row of the suit table, its kind and values replaced by the case's.
EquipmentSuitData* suit(int type, int v1, int v2)
{
  EquipmentSuitData* record = EquipmentSuitData::create(501);
  if (!record) return nullptr;
  record->type = type;
  record->value1 = v1;
  record->value2 = v2;
  return record;
}

cocos2d::Vector<EquipmentSuitData*> suits(std::initializer_list<std::array<int, 3>> rows)
{
  cocos2d::Vector<EquipmentSuitData*> list;
  for (const auto& [type, v1, v2] : rows) {
    if (EquipmentSuitData* record = suit(type, v1, v2)) list.pushBack(record);
  }
  return list;
}

}  // namespace

class SuitRules : public FightTest {};

TEST_F(SuitRules, TestsRollsAndAttributeOperationsByKind)
{
  placeActors(100, 1, 1);
  ASSERT_NE(EquipmentSuitData::create(501), nullptr) << "the suit table has row 501";
  struct Case {
    const char* what;
    cocos2d::Vector<EquipmentSuitData*> owned;
    std::function<float(RoleBase&)> run;
    float expected;
  };
  const Case cases[] = {
      {"kind 12 on the first blow", suits({{12, 0, 0}}), [](RoleBase& a) { return a.checkSuitEffect(false, 1, 1) ? 1.f : 0.f; }, 1},
      {"kind 12 after the first blow", suits({{12, 0, 0}}), [](RoleBase& a) { return a.checkSuitEffect(true, 1, 1) ? 1.f : 0.f; }, 0},
      {"kind 25 below its share", suits({{25, 30, 0}}), [](RoleBase& a) { return a.checkSuitEffect(true, 20, 100) ? 1.f : 0.f; }, 1},
      {"kind 25 at its share", suits({{25, 30, 0}}), [](RoleBase& a) { return a.checkSuitEffect(true, 30, 100) ? 1.f : 0.f; }, 0},
      {"no suit", suits({}), [](RoleBase& a) { return a.checkSuitEffect(false, 0, 1) ? 1.f : 0.f; }, 0},
      // 45 % lost in steps of 10 %: n = 5; + ceil(100 x 5 x 5 / 100).
      {"kind 27 attack per lost share", suits({{27, 10, 5}}),
       [](RoleBase& a) { return static_cast<float>(a.getSkillAttributeBonus(1, 100, 55, 100, 0)); }, 25},
      {"kind 27 with a zero step adds nothing", suits({{27, 0, 5}}),
       [](RoleBase& a) { return static_cast<float>(a.getSkillAttributeBonus(1, 100, 55, 100, 0)); }, 0},
      {"kind 27 without maximum health adds nothing", suits({{27, 10, 5}}),
       [](RoleBase& a) { return static_cast<float>(a.getSkillAttributeBonus(1, 100, 0, 0, 0)); }, 0},
      {"kind 28 ceil per suit", suits({{28, 10, 0}, {28, 15, 0}}),
       [](RoleBase& a) { return static_cast<float>(a.getSuitKind28Bonus(50)); }, 5 + 8},
      {"kind 31 gold share", suits({{31, 50, 0}, {31, 25, 0}}), [](RoleBase& a) { return a.getGoldSuitPercent(); }, 0.75f},
      {"kind 30 at 100 always passes", suits({{30, 100, 0}}), [](RoleBase& a) { return a.rollSuitChance() ? 1.f : 0.f; }, 1},
      {"kind 30 at 0 never passes", suits({{30, 0, 0}}), [](RoleBase& a) { return a.rollSuitChance() ? 1.f : 0.f; }, 0},
      {"interval without kind 14", suits({}), [](RoleBase& a) { return a.getAttackInterval(1.2f); }, 1.2f},
  };
  for (const Case& c : cases) {
    MonsterBase* actor = MonsterBase::create();
    actor->setSuits(c.owned);
    EXPECT_FLOAT_EQ(c.run(*actor), c.expected) << c.what;
  }
}

TEST_F(SuitRules, Kind14SpeedsTheNextAttacksUntilItsCountIsSpent)
{
  placeActors(100, 1, 1);
  EquipmentSuitData* haste = suit(14, 100, 2);
  ASSERT_NE(haste, nullptr);
  hero->addSkill(Skill::create(3, haste));
  // Each interval spends one step: 1.2 / 1.5 twice, then the skill is over.
  EXPECT_FLOAT_EQ(hero->getAttackInterval(1.2f), 0.8f);
  EXPECT_FLOAT_EQ(hero->getAttackInterval(1.2f), 0.8f);
  hero->updateRole(0.0f);
  EXPECT_FLOAT_EQ(hero->getAttackInterval(1.2f), 1.2f);
}

TEST_F(SuitRules, DodgeIsCappedAt42WhateverTheStacksGive)
{
  placeActors(100, 1, 1);
  EXPECT_EQ(hero->getAttackByType(8), 10) << "the fixture's dodge";
  EquipmentSuitData* stacks = suit(29, 100, 0);
  ASSERT_NE(stacks, nullptr);
  for (int i = 0; i < 7; ++i) hero->addSkill(Skill::create(3, stacks));
  // Five stacks at most: 10 + 10 x 100 / 100 x 5 = 60, capped.
  EXPECT_EQ(hero->getSuitStackBonus(10), 50);
  EXPECT_EQ(hero->getAttackByType(8), 42);
}

TEST_F(SuitRules, Kind11PutsADamageOverTimeOnTheTargetThatTicksEverySecondForFiveSeconds)
{
  placeActors(100, 1, 1);
  EquipmentSuitData* bleed = suit(11, 100, 10);
  ASSERT_NE(bleed, nullptr);
  cocos2d::Vector<EquipmentSuitData*> owned;
  owned.pushBack(bleed);
  hero->setSuits(owned);
  // A blow of 70: n = 70 x 10 / 100 = 7 physical per tick, the first at once, then every second,
  // five ticks in all (duration 5 s over interval 1 s).
  hero->applyHitSuitEffects(70, monster, 0, false);
  ASSERT_EQ(monster->getSkills().size(), 1u);
  monster->updateRole(kFrame);
  EXPECT_EQ(monster->getHp(), 93);
  for (int frame = 0; frame < 60 * 6; ++frame) monster->updateRole(kFrame);
  EXPECT_EQ(monster->getHp(), 100 - 5 * 7);
  EXPECT_TRUE(monster->getSkills().empty());
}

// Kind 16 blocks the target's magic for value2 seconds; a hit while it runs starts the time again.
TEST_F(SuitRules, Kind16BlocksForItsSecondsAndAHitWhileItRunsStartsThemAgain)
{
  placeActors(100, 1, 1);
  EquipmentSuitData* block = suit(16, 100, 3);
  ASSERT_NE(block, nullptr);
  // No view of its own: a played-out view would end the skill before its time.
  block->heroEffect = block->monsterEffect = 0;
  cocos2d::Vector<EquipmentSuitData*> owned;
  owned.pushBack(block);
  hero->setSuits(owned);
  const auto run = [this](float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) monster->updateRole(kFrame);
  };
  hero->applyHitSuitEffects(50, monster, 0, false);
  ASSERT_NE(monster->findRunningSuitSkill(16), nullptr);
  run(2.0f);
  hero->applyHitSuitEffects(50, monster, 0, false);
  EXPECT_EQ(monster->getSkills().size(), 1u) << "the running one is refreshed, not doubled";
  run(2.0f);
  EXPECT_NE(monster->findRunningSuitSkill(16), nullptr) << "4 s from the first hit, 2 s from the second";
  run(1.5f);
  EXPECT_EQ(monster->findRunningSuitSkill(16), nullptr) << "3 s after the second hit";
}

TEST_F(SuitRules, OnHitKindsHealFreezePayAndPoisonByTheirValues)
{
  placeActors(100, 1, 1);
  hero->handleAttack(fightCell, 2, monster);
  HeroData* data = HeroManager::getInstance()->getUseData();
  data->atk_wood = 10;
  const auto wear = [&](int type, int v1, int v2) {
    cocos2d::Vector<EquipmentSuitData*> owned;
    if (EquipmentSuitData* record = suit(type, v1, v2)) owned.pushBack(record);
    hero->setSuits(owned);
  };
  // Kind 2 heals a share of the blow.
  HeroManager::getInstance()->nowHp = 50;
  wear(2, 20, 0);
  hero->applyHitSuitEffects(50, monster, 9, false);
  EXPECT_EQ(heroHp(), 50 + 10);
  // Kind 8 freezes ordinary monsters for at least a second, with the freeze sound; a boss is spared.
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  wear(8, 100, 0);
  hero->applyHitSuitEffects(50, monster, 9, true);
  EXPECT_EQ(monster->findRunningSuitSkill(8), nullptr) << "a boss";
  EXPECT_TRUE(sounds.empty());
  hero->applyHitSuitEffects(50, monster, 9, false);
  ASSERT_NE(monster->findRunningSuitSkill(8), nullptr);
  EXPECT_FLOAT_EQ(monster->findRunningSuitSkill(8)->duration, 1.0f);
  EXPECT_TRUE(monster->isFrozen());
  EXPECT_EQ(sounds, std::vector<int>{104});
  sounds.clear();
  // Kind 15 takes half the monster's coin value, never from a boss.
  wear(15, 100, 50);
  const int gold = game()->getGold(1);
  hero->applyHitSuitEffects(50, monster, 9, true);
  EXPECT_EQ(game()->getGold(1), gold);
  hero->applyHitSuitEffects(50, monster, 9, false);
  EXPECT_EQ(game()->getGold(1), gold + 4);
  // Kind 9 poisons with the wood attack measured as fire: (10 - 2) x 2 on the fire weak point;
  // kind 10 burns with the fire attack, (5 - 2) x 2; kind 11 bleeds 10 % of the blow.
  const std::pair<int, int> dots[] = {{9, 16}, {10, 6}, {11, 5}};
  for (const auto& [kind, tick] : dots) {
    SCOPED_TRACE(kind);
    wear(kind, 100, 10);
    hero->applyHitSuitEffects(50, monster, 9, false);
    ASSERT_NE(monster->findRunningSuitSkill(kind), nullptr);
    EXPECT_EQ(monster->findRunningSuitSkill(kind)->atkNum, tick);
    EXPECT_EQ(sounds, kind == 10 ? std::vector<int>{105} : std::vector<int>{}) << "the burn has its sound";
    sounds.clear();
  }
  SoundController::setRequestListener({});
}

// A freeze from the hero's effects: the freeze suit's skill lasts the rounded seconds and a new
// freeze replaces the running one.
TEST_F(SuitRules, AFreezeEffectPutsTheFreezeSuitOnTheMonsterWithItsSound)
{
  placeActors(100, 1, 1);
  std::vector<int> sounds;
  SoundController::setRequestListener([&sounds](int sound) { sounds.push_back(sound); });
  monster->applyFreezeSuit(2.6f);
  SoundController::setRequestListener({});
  EXPECT_TRUE(monster->isFrozen());
  EXPECT_EQ(sounds, std::vector<int>{104});
  Skill* first = monster->findRunningSuitSkill(8);
  ASSERT_NE(first, nullptr);
  auto* freezeSuit = dynamic_cast<EquipmentSuitData*>(first->getSource());
  ASSERT_NE(freezeSuit, nullptr);
  EXPECT_EQ(freezeSuit->suitId, 10801);
  EXPECT_EQ(freezeSuit->value2, 3) << "floor(2.6 + 0.5)";
  EXPECT_FALSE(first->isOwn) << "inflicted";
  monster->applyFreezeSuit(2.4f);
  EXPECT_TRUE(first->isOver()) << "the running freeze makes way";
  step(138);
  EXPECT_TRUE(monster->isFrozen()) << "2.3 s into the second freeze";
  step(12);
  EXPECT_FALSE(monster->isFrozen()) << "thawed after 2.4 s";
}

// A timed suit kind (201-204) runs once per actor: a second one starts the running one's time
// again. Different kinds add up in the attack; a defence takes the value of its kind.
TEST_F(SuitRules, RunningSuitSkillsLowerTheAttackBySumAndTheDefencesByTheLastOne)
{
  placeActors(100, 1, 1);
  int nextId = 90001;
  const auto running = [&](int type, int v1, int v2) {
    EquipmentSuitData* record = suit(type, v1, v2);
    record->suitId = nextId++;
    Skill* skill = Skill::create(3, record);
    monster->addSkill(skill);
    return skill;
  };
  Skill* lowered = running(201, 3, 5);
  step(30);
  const float elapsed = lowered->waitingTime;
  ASSERT_GT(elapsed, 0.4f);
  lowered->triggerNum = 2;
  Skill* again = running(201, 4, 5);
  EXPECT_FALSE(monster->getSkills().contains(again)) << "the second of a kind is dropped";
  EXPECT_EQ(lowered->triggerNum, 0);
  EXPECT_FLOAT_EQ(lowered->waitingTime, 0.0f) << "its time starts again";
  running(202, 5, 5);
  EXPECT_EQ(monster->getSkillAttributeBonus(1, 100, 100, 100, 0), -3) << "only the first 201 runs";
  EXPECT_EQ(monster->getSkillAttributeBonus(2, 0, 100, 100, 0), -5);
  // Kind 209 lowers the attack by V2 per stack; a worn kind-406 suit takes 25 % off, rounded up.
  Skill* stacks = running(209, 0, 3);
  stacks->triggerNum = 2;
  EXPECT_EQ(monster->getSkillAttributeBonus(1, 100, 100, 100, 0), -3 - 6);
  cocos2d::Vector<EquipmentSuitData*> owned;
  owned.pushBack(suit(406, 25, 0));
  monster->setSuits(owned);
  EXPECT_EQ(monster->getSkillAttributeBonus(1, 100, 100, 100, 0), -3 - static_cast<int>(std::ceil(6 * 0.75)));
  // On a defence the later skill's value replaces the earlier one's: 203 then 208 on the fire
  // defence, 204 then 208 on the dark one.
  running(203, 7, 5);
  running(204, 9, 5);
  EXPECT_EQ(monster->getSkillAttributeBonus(3, 0, 100, 100, 0), -7);
  Skill* spread = running(208, 0, 2);
  spread->triggerNum = 3;
  EXPECT_EQ(monster->getSkillAttributeBonus(3, 0, 100, 100, 0), -2 * 3);
  EXPECT_EQ(monster->getSkillAttributeBonus(7, 0, 100, 100, 0), -2 * 3);
}

// The suits that act on a skill use are added as any suit skill is: with their effect on the hero,
// and not at all to a dead hero.
TEST_F(SuitRules, SkillUseSuitsAreAddedWithTheirEffectAndNotToADeadHero)
{
  SkillManager::getInstance()->overridePlist(
      "skillEffect.plist", cocos2d::ValueMap{{"151", cocos2d::Value(cocos2d::ValueMap{{"role_node", cocos2d::Value(5)}})}});
  placeActors(100, 1, 1);
  SkillData* used = SkillManager::getInstance()->getSkills().at(0);
  ASSERT_NE(used, nullptr);
  struct Case {
    int kind, v1, v2;
  };
  for (const Case& c : {Case{18, 50, 3}, Case{402, 50, 0}, Case{17, 100, 0}}) {
    SCOPED_TRACE(c.kind);
    cocos2d::Vector<EquipmentSuitData*> owned = suits({{c.kind, c.v1, c.v2}});
    owned.at(0)->heroEffect = 151;
    hero->setSuits(owned);
    hero->setStatus(Hero::kDead);
    hero->applySkillUseSuitEffects(used);
    EXPECT_TRUE(hero->getSkills().empty()) << "a dead hero takes no suit skill";
    hero->setStatus(Hero::kReady);
    hero->applySkillUseSuitEffects(used);
    ASSERT_EQ(hero->getSkills().size(), 1u);
    Skill* added = hero->getSkills().at(0);
    ASSERT_EQ(added->getEffects().size(), 1u);
    EXPECT_EQ(added->getEffects().at(0)->getParent(), hero->getMountNode("mount_bottom"));
    added->remove = true;
    hero->updateRole(0.0f);
    ASSERT_TRUE(hero->getSkills().empty());
  }
  SkillManager::getInstance()->clearPlistOverrides();
}

TEST_F(SuitRules, TheElementProcsFireAtTheirKindWhenTheChanceReachesTheRollOutOf101)
{
  placeActors(100, 1, 1);
  // The roll is one raw draw % 101; a suit of that chance exactly fires.
  Mirror mirror;
  const int roll = static_cast<int>(mirror.raw() % 101);
  struct Case {
    int kind, element, chance, bonus;
  };
  const Case cases[] = {{3, 1, roll, 20}, {3, 1, roll - 1, 0}, {7, 5, roll, 20}, {4, 1, 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " for element " + std::to_string(c.element) + " at " + std::to_string(c.chance));
    cocos2d::Vector<EquipmentSuitData*> owned;
    owned.pushBack(suit(c.kind, c.chance, 50));
    hero->setSuits(owned);
    RandomSource::getInstance()->seed(kSeed);
    // ceil(39 x 50 / 100).
    EXPECT_EQ(hero->rollElementSuitProc(39, c.element, monster), c.bonus);
  }
}

TEST_F(SuitRules, TheHerosAttributesNeverGoBelowZeroWhateverTheSuitsTakeOff)
{
  placeActors(100, 1, 1);
  ASSERT_EQ(hero->getAttackByType(2), 6) << "the fixture's defence";
  hero->addSkill(Skill::create(3, suit(202, 100, 0)));
  EXPECT_EQ(hero->getAttackByType(2), 0);
  hero->addSkill(Skill::create(3, suit(201, 1000, 0)));
  EXPECT_EQ(hero->getAttackByType(1), 0);
}

// A free-cast suit that fires on a blow marks the battle view's skills as free while its effect
// runs; one that does not fire leaves them priced.
TEST_F(SuitRules, AFreeCastSuitFiringOnABlowMarksTheBattleViewsSkillsFree)
{
  for (const int chance : {0, 100}) {
    SCOPED_TRACE(chance);
    placeActors(1000000, 1, 1);
    hero->handleAttack(fightCell, 2, monster);
    hero->setSuits(suits({{13, chance, 0}}));
    BattleLayer* view = BattleLayer::current();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->isFreeCast());
    const int before = monster->getHp();
    for (int frame = 0; frame < 300 && monster->getHp() == before; ++frame) step(1);
    ASSERT_LT(monster->getHp(), before) << "the hero's blow landed";
    EXPECT_EQ(hero->isSuitKind13Running(), chance == 100);
    EXPECT_EQ(view->isFreeCast(), chance == 100);
    // A further blow adds none while one runs.
    const int second = monster->getHp();
    for (int frame = 0; frame < 300 && monster->getHp() == second; ++frame) step(1);
    ASSERT_LT(monster->getHp(), second) << "a second blow landed";
    int running = 0;
    for (Skill* skill : hero->getSkills()) {
      const auto* record = dynamic_cast<EquipmentSuitData*>(skill->getSource());
      if (skill->getSkillType() == Skill::kSuitSource && record && record->type == 13 && !skill->isOver()) ++running;
    }
    EXPECT_EQ(running, chance == 100 ? 1 : 0);
    hero->removeFromParent();
    monster->removeFromParent();
    BattleLayer::removeShown();
  }
}

// A worn suit effect of kind 558 grants its buff when a fight with an elite or a boss starts,
// never against an ordinary monster.
TEST_F(SuitRules, TheEliteAndBossSuitGrantsItsBuffAtTheStartOfSuchAFight)
{
  constexpr int kBuff = 5000440;
  battletest::putRows({{kBuff, battletest::Row(0, 0, 0, 0, {47}, {50})}});
  class SuitWorn : public HeroEquipmentSource {
   public:
    std::vector<HeroWornPiece> getWornPieces(int wearerKind) const override
    {
      if (wearerKind != kHeroWorn || !record) return {};
      HeroWornPiece piece;
      piece.part = 1;
      piece.ownSuit = HeroSuitEffect{record->type, record->value1, record};
      return {piece};
    }
    EquipmentSuitData* record = nullptr;
  } worn558;
  EquipmentSuitData* record = suit(558, 0, 0);
  ASSERT_NE(record, nullptr);
  record->retain();
  record->buffId = kBuff;
  worn558.record = record;
  HeroSources sources;
  sources.equipment = &worn558;
  HeroManager::getInstance()->setSources(sources);
  const struct {
    bool boss;
    int grade;
    bool granted;
  } cases[] = {{false, 0, false}, {false, 1, true}, {true, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.boss) + "/" + std::to_string(c.grade));
    VornBuffManager::getInstance()->resetForTests();
    placeActors(1000000, 1, 1);
    monster->setBoss(c.boss);
    monster->grade = c.grade;
    hero->handleAttack(fightCell, 2, monster);
    EXPECT_EQ(VornBuffManager::getInstance()->findBuff(kBuff) != nullptr, c.granted);
    hero->removeFromParent();
    monster->removeFromParent();
    BattleLayer::removeShown();
  }
  HeroManager::getInstance()->setSources({});
  record->release();
}

// The attack-buff suits roll in their order, a suit without a buff too: with an empty 518 first,
// the 522 fires on the second draw of the blow.
TEST_F(SuitRules, AttackBuffSuitsRollInTheirOrderEvenWithoutABuff)
{
  constexpr int kBuff = 5000451;
  battletest::putRows({{kBuff, battletest::Row(0, 0, 0, 0, {21}, {7})}});
  placeActors(100, 1, 1);
  cocos2d::Vector<EquipmentSuitData*> owned = suits({{518, 100, 9}, {522, 50, 0}});
  ASSERT_EQ(owned.size(), 2u);
  owned.at(0)->buffId = 0;
  owned.at(1)->buffId = kBuff;
  hero->setSuits(owned);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  int fired = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    buffs->removeBuff(kBuff, 0);
    RandomSource twin(seed);
    (void)twin.nextUInt32();  // the empty suit's roll
    const bool fires = static_cast<int>(twin.nextUInt32() % 100) + 1 <= 50;
    fired += fires ? 1 : 0;
    RandomSource::getInstance()->seed(seed);
    hero->triggerSuitBuffsOnAttack(false, false);
    EXPECT_EQ(buffs->findBuff(kBuff) != nullptr, fires) << "seed " << seed;
  }
  EXPECT_GT(fired, 0);
  EXPECT_LT(fired, 30);
  buffs->removeBuff(kBuff, 0);
}

namespace {

// A floor with one treasure next to the hero; its opening waits until the test answers it.
class TreasureFloor : public HeroFloor {
 public:
  TileData* tileAt(const cocos2d::Vec2& /*cell*/) const override { return &tile; }
  FloorCell cellOf(const TileData* /*tile*/) const override
  {
    FloorCell here;
    here.cell = cell;
    here.ground = FloorCell::Ground::Walkable;
    here.occupant = 3;
    return here;
  }
  TreasureItem* treasureAt(const cocos2d::Vec2& at) const override { return at == cell ? treasure : nullptr; }
  int treasureKind(const TreasureItem* /*treasure*/) const override { return kind; }
  void openTreasure(TreasureItem* /*treasure*/, std::function<void(bool)> onOpened) override { opened = std::move(onOpened); }
  cocos2d::Vec2 cell{6.0f, 4.0f};
  mutable TileData tile{6, 4};
  TreasureItem* treasure = nullptr;
  int kind = 0;
  std::function<void(bool)> opened;
};

}  // namespace

// A kind-569 suit grants its buff when a box is opened and again once its goods are in the bag;
// the paid box (2006) grants it only then, and goods kept out of the bag grant nothing more.
TEST_F(SuitRules, ATreasureBuffSuitGrantsAtTheOpeningAndOnceTheGoodsAreTaken)
{
  constexpr int kBuff = 5000452;
  battletest::putRows({{kBuff, battletest::Row(0, 0, 0, 0, {21}, {7})}});
  placeActors(100, 1, 1);
  cocos2d::Vector<EquipmentSuitData*> owned = suits({{569, 0, 0}});
  ASSERT_EQ(owned.size(), 1u);
  owned.at(0)->buffId = kBuff;
  hero->setSuits(owned);
  TreasureFloor floor;
  floor.treasure = TreasureItem::create();
  ASSERT_NE(floor.treasure, nullptr);
  floor.treasure->retain();
  HeroFloor::install(&floor);
  VornBuffManager* buffs = VornBuffManager::getInstance();
  const struct {
    int kind;
    bool granted;
    bool atOnce, afterwards;
  } cases[] = {{TreasureItem::kKeyBox, true, true, true},
               {TreasureItem::kPaidBox, true, false, true},
               {TreasureItem::kPaidBox, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.granted);
    buffs->removeBuff(kBuff, 0);
    floor.kind = c.kind;
    floor.opened = nullptr;
    EXPECT_EQ(hero->handleCollision(&floor.tile, 3, 0.2f), 0);
    ASSERT_TRUE(floor.opened) << "the box is opened";
    EXPECT_EQ(buffs->findBuff(kBuff) != nullptr, c.atOnce);
    buffs->removeBuff(kBuff, 0);
    floor.opened(c.granted);
    EXPECT_EQ(buffs->findBuff(kBuff) != nullptr, c.afterwards);
  }
  buffs->removeBuff(kBuff, 0);
  HeroFloor::install(nullptr);
  floor.treasure->release();
}
