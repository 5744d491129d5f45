// Map trigger objects acting on the hero as it enters a cell, and the trap damage by type.
#include "ActorTestSupport.h"
#include "../battle/BattleTestSupport.h"

#include "battle/Skill.h"
#include "battle/SkillEffect.h"
#include "battle/SkillManager.h"
#include "dungeon/model/TriggerObjectData.h"

#include <gtest/gtest.h>

#include <map>

using namespace actortest;

namespace {

TriggerObjectData* trap(int effectType, int damageType, float value1, int type = 0, int steps = 0)
{
  auto* object = new TriggerObjectData();
  object->autorelease();
  object->effect_type = effectType;
  object->damage_type = damageType;
  object->value1 = value1;
  object->type = type;
  object->value2Int = steps;
  object->id = 77;
  return object;
}

// A floor whose cells hold the test's objects.
class TrapFloor : public RecordingScene {
 public:
  bool hasTile(const cocos2d::Vec2&) const override { return true; }
  std::vector<TriggerEffect*> triggerObjectsAt(const cocos2d::Vec2& cell) const override
  {
    const auto found = cells.find({cell.x, cell.y});
    return found == cells.end() ? std::vector<TriggerEffect*>{} : found->second;
  }
  void triggerNode(const cocos2d::Vec2&, TriggerEffect*) override { ++triggered; }
  std::map<std::pair<float, float>, std::vector<TriggerEffect*>> cells;
  int triggered = 0;
};

class TriggerObjects : public FightTest {
 protected:
  void SetUp() override
  {
    FightTest::SetUp();
    FightScene::install(&floor);
    placeActors(100, 1, 1);
    HeroManager::getInstance()->getUseData()->def_fire = 40;
  }
  TrapFloor floor;
};

}  // namespace

TEST_F(TriggerObjects, TrapDamageByDamageType)
{
  struct Case {
    const char* what;
    int damageType;
    float value1;
    int loss;
  };
  // Fire defence 40, every other defence 0; traps strike as attack type 3, never dodged.
  const Case cases[] = {
      {"physical type 6", 6, 30.0f, 30},
      {"physical type 7, value truncated", 7, 12.9f, 12},
      {"fire below the fire defence gives 0", 1, 30.0f, 0},
      {"fire above it", 1, 55.0f, 15},
      {"water against no defence", 2, 9.0f, 9},
      {"unknown type deals nothing", 9, 30.0f, 0},
  };
  for (const Case& c : cases) {
    HeroManager::getInstance()->nowHp = 100;
    hero->onTriggerObjectDamage(trap(1, c.damageType, c.value1));
    EXPECT_EQ(heroHp(), 100 - c.loss) << c.what;
  }
}

TEST_F(TriggerObjects, EffectTypesOnEnteringACell)
{
  const cocos2d::Vec2 cell(2.0f, 2.0f);
  // Instant traps act only when instant ones are asked for; a skipped one does not trigger.
  floor.cells[{2.0f, 2.0f}] = {trap(1, 6, 10.0f)};
  hero->handleTriggerObjects(cell, false);
  EXPECT_EQ(heroHp(), 100);
  EXPECT_EQ(floor.triggered, 0);
  hero->handleTriggerObjects(cell, true);
  EXPECT_EQ(heroHp(), 90);
  EXPECT_EQ(floor.triggered, 1);

  // A per-step trap with two steps: it hits on the next two steps, then it is over.
  floor.cells[{2.0f, 2.0f}] = {trap(3, 6, 5.0f, 0, 2)};
  hero->handleTriggerObjects(cell, true);
  EXPECT_EQ(heroHp(), 90) << "entering starts it";
  hero->tickStepTriggerSkills();
  hero->tickStepTriggerSkills();
  hero->tickStepTriggerSkills();
  EXPECT_EQ(heroHp(), 80);
  hero->updateRole(0.0f);
  EXPECT_TRUE(hero->getSkills().empty());
}

// A trigger object's skill shows the object's effect for its side: the hero's own effect when the
// hero meets it, the inflicted one when the skill is inflicted; a saved skill put back shows it too.
TEST_F(TriggerObjects, ATriggerSkillShowsTheObjectsEffectForItsSide)
{
  // 151 hangs at the bottom mount, 153 at the centre.
  SkillManager::getInstance()->overridePlist(
      "skillEffect.plist", cocos2d::ValueMap{{"151", cocos2d::Value(cocos2d::ValueMap{{"role_node", cocos2d::Value(5)}})},
                                             {"153", cocos2d::Value(cocos2d::ValueMap{{"role_node", cocos2d::Value(1)}})}});
  const auto effectsOf = [](Skill* skill) {
    std::vector<std::pair<int, int>> shown;  // (data id, position)
    for (SkillEffect* effect : skill->getEffects()) shown.push_back({effect->getEffectData()->getEffectId(), effect->getEffectKind()});
    return shown;
  };
  const cocos2d::Vec2 cell(3.0f, 3.0f);
  TriggerObjectData* object = trap(3, 6, 5.0f, 0, 4);
  object->heroeffect = 151;
  object->monsterseffect = 153;
  floor.cells[{3.0f, 3.0f}] = {object};
  hero->handleTriggerObjects(cell, true);
  ASSERT_EQ(hero->getSkills().size(), 1u);
  Skill* met = hero->getSkills().at(0);
  EXPECT_EQ(effectsOf(met), (std::vector<std::pair<int, int>>{{151, 1}}));
  EXPECT_EQ(met->getEffects().at(0)->getParent(), hero->getMountNode("mount_bottom"));

  Skill* inflicted = Skill::create(2, object);
  inflicted->isOwn = false;
  hero->addSkill(inflicted);
  EXPECT_EQ(effectsOf(inflicted), (std::vector<std::pair<int, int>>{{153, 2}}));

  Skill* saved = Skill::create(2, object);
  cocos2d::Vector<Skill*> restored;
  restored.pushBack(saved);
  hero->restoreTriggerSkills(restored);
  EXPECT_TRUE(hero->getSkills().contains(saved));
  EXPECT_EQ(effectsOf(saved), (std::vector<std::pair<int, int>>{{151, 1}}));

  object->heroeffect = 0;
  Skill* plain = Skill::create(2, object);
  hero->addSkill(plain);
  EXPECT_TRUE(hero->getSkills().contains(plain));
  EXPECT_TRUE(plain->getEffects().empty()) << "an object without an effect shows none";
  SkillManager::getInstance()->clearPlistOverrides();
}

TEST_F(TriggerObjects, AType10AreaHitsOnEachNewStepUntilItsCounterKeepsTheRunningSkill)
{
  // The counter: -1 per step, +2 per step that finds the running area skill, 0 after a step
  // without it; the skill continues once the counter is above 2.
  floor.cells[{3.0f, 3.0f}] = {trap(2, 6, 4.0f, 10)};
  const cocos2d::Vec2 cell(3.0f, 3.0f);
  const int expected[] = {96, 92, 88, 88, 88};
  for (int step = 0; step < 5; ++step) {
    hero->handleTriggerObjects(cell, true);
    EXPECT_EQ(heroHp(), expected[step]) << "step " << step + 1;
    EXPECT_EQ(hero->getSkills().size(), 1u) << "one area skill runs";
  }
}

TEST_F(TriggerObjects, AnAreaOfAnotherTypeSetsTheType10CounterBackToZero)
{
  // Four steps in the type-10 gas bring the counter to 3; a step in a plain area keeps the running
  // skill without the mark, so the counter is 0 again and the gas hits anew on the next step.
  floor.cells[{3.0f, 3.0f}] = {trap(2, 6, 4.0f, 10)};
  floor.cells[{4.0f, 3.0f}] = {trap(2, 6, 4.0f, 0)};
  const cocos2d::Vec2 gas(3.0f, 3.0f);
  for (int step = 0; step < 4; ++step) hero->handleTriggerObjects(gas, true);
  ASSERT_EQ(heroHp(), 88);
  hero->handleTriggerObjects(cocos2d::Vec2(4.0f, 3.0f), true);
  EXPECT_EQ(heroHp(), 88) << "the plain area continues the running skill";
  hero->handleTriggerObjects(gas, true);
  EXPECT_EQ(heroHp(), 84);
}

TEST_F(TriggerObjects, ReversedControlsStartOnceWithTheirBuffAndEnteringAgainCountsFromZero)
{
  battletest::putRows({{5090004, battletest::Row{0, 0, 0, 0, {999}, {0}}}});
  floor.cells[{5.0f, 5.0f}] = {trap(5, 0, 3.0f)};
  const cocos2d::Vec2 cell(5.0f, 5.0f);
  hero->handleTriggerObjects(cell, true);
  ASSERT_EQ(hero->getSkills().size(), 1u);
  EXPECT_NE(VornBuffManager::getInstance()->findBuff(5090004), nullptr);
  EXPECT_TRUE(hero->hasPendingCountSkill());
  EXPECT_FALSE(hero->countCellForStepEffects(cocos2d::Vec2(6.0f, 5.0f)));
  EXPECT_FALSE(hero->countCellForStepEffects(cocos2d::Vec2(7.0f, 5.0f)));
  EXPECT_EQ(hero->getSkills().at(0)->triggerNum, 2);
  hero->handleTriggerObjects(cell, true);
  ASSERT_EQ(hero->getSkills().size(), 1u) << "no second skill";
  EXPECT_EQ(hero->getSkills().at(0)->triggerNum, 0);
  // Three new cells end it.
  EXPECT_FALSE(hero->countCellForStepEffects(cocos2d::Vec2(8.0f, 5.0f)));
  EXPECT_FALSE(hero->countCellForStepEffects(cocos2d::Vec2(9.0f, 5.0f)));
  EXPECT_TRUE(hero->countCellForStepEffects(cocos2d::Vec2(10.0f, 5.0f)));
  EXPECT_FALSE(hero->hasPendingCountSkill());
  BuffTables::clearOverrides();
}

// Entering a per-step trap again replaces its running skill, and the old skill's effect leaves the
// hero's mount with it.
TEST_F(TriggerObjects, APerStepTrapEnteredAgainTakesTheOldSkillsEffectAway)
{
  SkillManager::getInstance()->overridePlist(
      "skillEffect.plist", cocos2d::ValueMap{{"151", cocos2d::Value(cocos2d::ValueMap{{"role_node", cocos2d::Value(5)}})}});
  TriggerObjectData* object = trap(3, 6, 5.0f, 0, 4);
  object->heroeffect = 151;
  floor.cells[{3.0f, 3.0f}] = {object};
  cocos2d::Node* mount = hero->getMountNode("mount_bottom");
  ASSERT_NE(mount, nullptr);
  const auto effectsOnMount = [mount] {
    int count = 0;
    for (cocos2d::Node* child : mount->getChildren()) count += dynamic_cast<SkillEffect*>(child) ? 1 : 0;
    return count;
  };
  hero->handleTriggerObjects(cocos2d::Vec2(3.0f, 3.0f), true);
  ASSERT_EQ(effectsOnMount(), 1);
  hero->handleTriggerObjects(cocos2d::Vec2(3.0f, 3.0f), true);
  EXPECT_EQ(hero->getSkills().size(), 1u);
  EXPECT_EQ(effectsOnMount(), 1) << "the old skill's effect is gone";
  SkillManager::getInstance()->clearPlistOverrides();
}

// Arriving on a floor, the hero stands ready before its cell's objects act, instant ones included;
// an object that holds the hero (a dialog it opens) keeps it held.
TEST_F(TriggerObjects, ArrivingOnAFloorTheCellsInstantObjectsActOnAReadyHero)
{
  class HoldingFloor : public TrapFloor {
   public:
    void triggerNode(const cocos2d::Vec2& cell, TriggerEffect* object) override
    {
      TrapFloor::triggerNode(cell, object);
      statusAtTrigger = hero->getHeroStatus();
      if (holds) hero->setStatus(Hero::kLeaving);
    }
    Hero* hero = nullptr;
    bool holds = false;
    int statusAtTrigger = -1;
  } holding;
  FightScene::install(&holding);
  holding.hero = hero;
  GameController* game = GameController::getInstance();
  game->setChooseVornMode(1);
  const cocos2d::Vec2 cell(3.0f, 6.0f);
  hero->setVec(cell);
  holding.cells[{3.0f, 6.0f}] = {trap(1, 6, 10.0f)};
  for (const bool holds : {false, true}) {
    SCOPED_TRACE(holds ? "the object holds the hero" : "a plain trap");
    holding.holds = holds;
    holding.triggered = 0;
    HeroManager::getInstance()->nowHp = 100;
    hero->setStatus(Hero::kLeaving);
    hero->enterFloor(true);  // the first descent restores nothing on a floor change
    EXPECT_EQ(holding.triggered, 1);
    EXPECT_EQ(heroHp(), 90) << "the instant trap on the arrival cell strikes";
    EXPECT_EQ(holding.statusAtTrigger, Hero::kReady);
    EXPECT_EQ(hero->getHeroStatus(), holds ? Hero::kLeaving : Hero::kReady);
  }
  FightScene::install(&floor);
}
