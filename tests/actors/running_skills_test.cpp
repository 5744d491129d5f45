// The running skills of an actor: their effect nodes, the add and stack rules, the ends and the
// cancel modes, as the actor base keeps them.
#include "ActorTestSupport.h"

#include "../battle/BattleTestSupport.h"

#include "actors/ActorDeeds.h"
#include "battle/BattleLayer.h"
#include "battle/BuffLayer.h"
#include "battle/Skill.h"
#include "battle/SkillData.h"
#include "battle/SkillEffect.h"
#include "battle/SkillManager.h"
#include "items/EquipmentSuitData.h"

#include "cocos2d/sprite/SpriteFrameCache.h"

#include <gtest/gtest.h>

using namespace actortest;

namespace {

EquipmentSuitData* suit(int suitId, int type, int v1, int v2)
{
  EquipmentSuitData* record = EquipmentSuitData::create(501);
  if (!record) return nullptr;
  record->suitId = suitId;
  record->type = type;
  record->value1 = v1;
  record->value2 = v2;
  record->heroEffect = 0;
  record->monsterEffect = 0;
  return record;
}

Skill* suitSkill(EquipmentSuitData* record, bool own)
{
  Skill* skill = Skill::create(3, record);
  skill->isOwn = own;
  return skill;
}

bool holds(RoleBase* actor, Skill* skill) { return actor->getSkills().contains(skill); }

class RunningSkills : public FightTest {
 protected:
  void SetUp() override
  {
    FightTest::SetUp();
    cocos2d::ValueMap skills, levels;
    for (const int id : {2007, 2011, 2012, 2015}) {
      skills[std::to_string(id)] =
          cocos2d::ValueMap{{"type", cocos2d::Value("12")}, {"maxlv", cocos2d::Value("1")}, {"name", cocos2d::Value("skill")}};
      levels[std::to_string(id)] = cocos2d::ValueMap{
          {"1", cocos2d::Value(cocos2d::ValueMap{{"attribute1", cocos2d::Value(50)},
                                                 {"attribute2", cocos2d::Value(3)},
                                                 {"mpcost", cocos2d::Value(0)}})}};
    }
    SkillManager* manager = SkillManager::getInstance();
    manager->overridePlist("skill.plist", skills);
    manager->overridePlist("skilllvup.plist", levels);
    manager->overridePlist("rune.plist", cocos2d::ValueMap{});
    ASSERT_TRUE(manager->createTables());
    manager->reloadForMode(1, false);
    for (SkillData* data : manager->getSkills()) data->setLevel(1);
  }

  void TearDown() override
  {
    FightTest::TearDown();
    SkillManager* manager = SkillManager::getInstance();
    manager->clearPlistOverrides();
    manager->reloadForMode(1, false);
  }

  static Skill* skillOf(int id)
  {
    Skill* skill = Skill::create(1, SkillManager::getInstance()->getSkillData(id));
    skill->triggerInterval = 1.0f;
    return skill;
  }
};

// The damage over time of 2011 shows an icon in the fight view's bar with its stack count; the end
// of the fight (mode 3) takes the icon's skill at once, and the icon leaves the bar with it.
TEST_F(RunningSkills, AnIconSitsInTheActorsBarWhileItsSkillRunsAndLeavesWithIt)
{
  placeActors(5000, 1, 1);
  screen.showBattleLayer(monster);
  ASSERT_NE(BattleLayer::current(), nullptr);
  BuffLayer* bar = monster->getBuffLayer();
  ASSERT_NE(bar, nullptr);
  Skill* dot = skillOf(2011);
  monster->addSkill(dot);
  ASSERT_TRUE(holds(monster, dot));
  ASSERT_EQ(dot->getEffects().size(), 1u) << "an icon only: effect 203 has no body position";
  SkillEffect* icon = dot->getEffects().at(0);
  icon->retain();
  EXPECT_EQ(icon->getEffectKind(), 4);
  EXPECT_EQ(icon->getEffectData()->getEffectId(), 203);
  EXPECT_EQ(icon->getParent(), bar->upperRow());
  monster->addSkill(skillOf(2011));
  EXPECT_EQ(icon->getCount(), 2) << "the stack shows on the icon";
  step(30);
  EXPECT_TRUE(holds(monster, dot)) << "an icon on its bar keeps the skill running";

  monster->cancelSkillDataSkills(3);
  step(1);
  EXPECT_FALSE(holds(monster, dot));
  EXPECT_EQ(icon->getParent(), nullptr);
  icon->release();
}

// The effect record decides a skill's effect nodes: an icon in the buff bar for ids from 200 but
// 207, and a body effect by the record's node: 1 or 3 at the centre, 2 at the icon mount, 5 at the
// bottom, any other value none.
TEST_F(RunningSkills, TheEffectsIdAndNodeChooseTheEffectNodes)
{
  placeActors(5000, 1, 1);
  struct NodeCase {
    int id;
    int roleNode;
    std::vector<int> kinds;
  };
  const NodeCase cases[] = {{199, 0, {}},  {200, 0, {4}}, {207, 1, {2}}, {208, 3, {4, 2}},
                            {150, 2, {3}}, {151, 5, {1}}, {152, 4, {}},  {153, 1, {2}}};
  cocos2d::ValueMap table;
  for (const NodeCase& c : cases) table[std::to_string(c.id)] = cocos2d::ValueMap{{"role_node", cocos2d::Value(c.roleNode)}};
  SkillManager::getInstance()->overridePlist("skillEffect.plist", table);
  for (const NodeCase& c : cases) {
    SCOPED_TRACE(c.id);
    Skill* skill = skillOf(2007);
    monster->attachSkillEffect(skill, SkillEffectData::create(c.id));
    std::vector<int> kinds;
    for (SkillEffect* effect : skill->getEffects()) kinds.push_back(effect->getEffectKind());
    EXPECT_EQ(kinds, c.kinds);
    monster->removeSkillEffects(skill);
  }
}

// A skill whose effects find nothing to hang on ends by itself: without the fight view the icon
// of 2011 is done at once.
TEST_F(RunningSkills, AnEffectWithNowhereToHangEndsItsSkill)
{
  placeActors(5000, 1, 1);
  ASSERT_EQ(BattleLayer::current(), nullptr);
  Skill* dot = skillOf(2011);
  monster->addSkill(dot);
  ASSERT_EQ(dot->getEffects().size(), 1u);
  EXPECT_TRUE(dot->getEffects().at(0)->isFinished());
  step(1);
  EXPECT_FALSE(holds(monster, dot));
}

// Mode 3 stops a skill whose effects are all body effects (ids up to 200): it counts as over at
// once and leaves the list when its one-shot effect is done. Modes 0-2 choose by side.
TEST_F(RunningSkills, TheCancelModesChooseBySideAndAStoppedSkillWaitsForItsEffect)
{
  placeActors(5000, 1, 1);
  Skill* strike = skillOf(2015);
  monster->addSkill(strike);
  ASSERT_EQ(strike->getEffects().size(), 1u);
  SkillEffect* body = strike->getEffects().at(0);
  EXPECT_EQ(body->getEffectKind(), 2) << "effect 108 on the centre mount";
  EXPECT_EQ(body->getParent(), monster->getMountNode("mount_center"));
  monster->cancelSkillDataSkills(3);
  EXPECT_TRUE(strike->isOver());
  step(2);
  EXPECT_TRUE(holds(monster, strike)) << "stopped, its effect still plays";
  step(40);
  EXPECT_FALSE(holds(monster, strike)) << "gone once the 0.5 s effect is done";

  struct Case {
    int mode;
    bool ownLeft, inflictedLeft;
  };
  for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, false}, Case{3, false, false}}) {
    SCOPED_TRACE(c.mode);
    Skill* own = suitSkill(suit(91001, 1, 0, 0), true);
    Skill* inflicted = suitSkill(suit(91002, 1, 0, 0), false);
    monster->addSkill(own);
    monster->addSkill(inflicted);
    monster->cancelSkillDataSkills(c.mode);
    step(1);
    ASSERT_TRUE(holds(monster, own) && holds(monster, inflicted)) << "suit skills are not skill-data skills";
    monster->cancelSuitSkills(c.mode);
    step(1);
    EXPECT_EQ(holds(monster, own), c.ownLeft);
    EXPECT_EQ(holds(monster, inflicted), c.inflictedLeft);
    monster->cancelSuitSkills(0);
    step(1);
  }
}

// A dead actor takes no skill and advances none, but still drops its finished ones; a monster
// takes none while the hero is dead.
TEST_F(RunningSkills, ADeadActorAdvancesNothingButDropsItsFinishedSkills)
{
  placeActors(5000, 1, 1);
  Skill* timed = suitSkill(suit(91003, 9, 0, 0), false);
  timed->triggerInterval = 1.0f;
  timed->duration = 10.0f;
  Skill* finished = suitSkill(suit(91004, 1, 0, 0), false);
  monster->addSkill(timed);
  monster->addSkill(finished);
  step(1);
  const float elapsed = timed->waitingTime;
  ASSERT_GT(elapsed, 0.0f);
  monster->hp = 0;
  monster->setMonsterState(3);
  ASSERT_FALSE(monster->isAlive());
  finished->remove = true;
  Skill* late = suitSkill(suit(91005, 1, 0, 0), false);
  monster->addSkill(late);
  step(10);
  EXPECT_FLOAT_EQ(timed->waitingTime, elapsed) << "no time passes for a dead actor's skills";
  EXPECT_FALSE(holds(monster, finished));
  EXPECT_FALSE(holds(monster, late)) << "a dead actor takes no skill";

  MonsterBase* other = MonsterBase::create();
  scene->addChild(other);
  hero->setStatus(6);
  Skill* refused = suitSkill(suit(91006, 1, 0, 0), false);
  other->addSkill(refused);
  EXPECT_FALSE(holds(other, refused)) << "the hero is dead";
  hero->setStatus(0);
  other->addSkill(refused);
  EXPECT_TRUE(holds(other, refused));
}

// Kinds 205-209 of one suit stack on the running skill: its value grows by the new one's, its count
// and stack value by one, and it ticks every second; kinds 201-204 start their time again.
TEST_F(RunningSkills, StackingSuitKindsGrowTheRunningSkillAndTimedKindsStartAgain)
{
  placeActors(5000, 1, 1);
  EquipmentSuitData* record = suit(91007, 206, 0, 50);
  Skill* first = suitSkill(record, false);
  first->atkNum = 10;
  monster->addSkill(first);
  EXPECT_EQ(first->triggerNum, 1);
  EXPECT_EQ(first->positionNum, 1);
  EXPECT_FLOAT_EQ(first->triggerInterval, 1.0f);
  Skill* second = suitSkill(record, false);
  second->atkNum = 20;
  monster->addSkill(second);
  EXPECT_FALSE(holds(monster, second));
  EXPECT_EQ(first->atkNum, 30);
  EXPECT_EQ(first->triggerNum, 2);
  EXPECT_EQ(first->positionNum, 2);

  // Another suit of the same kind stacks on it too; another kind runs on its own.
  Skill* otherSuit = suitSkill(suit(91010, 206, 0, 50), false);
  otherSuit->atkNum = 5;
  monster->addSkill(otherSuit);
  EXPECT_FALSE(holds(monster, otherSuit));
  EXPECT_EQ(first->atkNum, 35);
  EXPECT_EQ(first->triggerNum, 3);
  EXPECT_EQ(first->positionNum, 3);
  Skill* otherKind = suitSkill(suit(91007, 207, 0, 50), false);
  monster->addSkill(otherKind);
  EXPECT_TRUE(holds(monster, otherKind));
  EXPECT_EQ(otherKind->triggerNum, 1);
  EXPECT_EQ(first->triggerNum, 3);

  EquipmentSuitData* timedRecord = suit(91008, 203, 4, 5);
  Skill* timed = suitSkill(timedRecord, false);
  monster->addSkill(timed);
  step(30);
  timed->triggerNum = 2;
  Skill* again = suitSkill(suit(91009, 203, 6, 5), false);
  monster->addSkill(again);
  EXPECT_FALSE(holds(monster, again));
  EXPECT_EQ(timed->triggerNum, 0);
  EXPECT_FLOAT_EQ(timed->waitingTime, 0.0f);
}

// Skill 2012 stacks on the running one while its count is at most 2: three uses make count 3 and
// add up their values, a fourth changes nothing.
TEST_F(RunningSkills, Skill2012StacksUpToACountOfThree)
{
  placeActors(5000, 1, 1);
  Skill* first = skillOf(2012);
  first->atkNum = 4;
  monster->addSkill(first);
  ASSERT_TRUE(holds(monster, first));
  EXPECT_EQ(first->triggerNum, 1);
  for (int use = 2; use <= 4; ++use) {
    Skill* again = skillOf(2012);
    again->atkNum = 4;
    monster->addSkill(again);
    EXPECT_FALSE(holds(monster, again)) << use;
  }
  EXPECT_EQ(first->triggerNum, 3);
  EXPECT_EQ(first->positionNum, 3);
  EXPECT_EQ(first->atkNum, 3 * 4);
}

// Mode 3 takes a skill at once only when one of its effects has an id above 200; with an effect of
// exactly 200 the skill is only stopped.
TEST_F(RunningSkills, CancelModeThreeTakesOnlySkillsWithAnEffectAbove200)
{
  placeActors(5000, 1, 1);
  SkillManager::getInstance()->overridePlist(
      "skillEffect.plist", cocos2d::ValueMap{{"200", cocos2d::Value(cocos2d::ValueMap{{"role_node", cocos2d::Value(1)}})},
                                             {"201", cocos2d::Value(cocos2d::ValueMap{{"role_node", cocos2d::Value(1)}})}});
  for (const auto& [id, taken] : {std::pair{200, false}, std::pair{201, true}}) {
    SCOPED_TRACE(id);
    Skill* skill = suitSkill(suit(91020 + id, 1, 0, 0), true);
    monster->addSkill(skill);
    monster->attachSkillEffect(skill, SkillEffectData::create(id));
    ASSERT_FALSE(skill->getEffects().empty());
    monster->cancelSuitSkills(3);
    EXPECT_EQ(skill->remove, taken);
    EXPECT_TRUE(skill->isOver());
    monster->cancelSuitSkills(0);
    step(1);
  }
}

// Every actor loads the sheet of the effect icons.
TEST_F(RunningSkills, AnActorLoadsTheEffectIconSheet)
{
  cocos2d::SpriteFrameCache* frames = cocos2d::SpriteFrameCache::getInstance();
  frames->removeSpriteFramesFromFile("general_icon_effect.plist");
  ASSERT_FALSE(frames->isSpriteFramesWithFileLoaded("general_icon_effect.plist"));
  MonsterBase* made = MonsterBase::create();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("general_icon_effect.plist"));
}

// Kind 407 cuts the hero's health by V2 percent when a draw of 0-100 is below V1; a cut below 100
// by suit 40010 counts achievement 203009.
TEST_F(RunningSkills, Kind407CutsTheHerosHealthWhenTheDrawIsBelowItsChance)
{
  class Counted : public ActorDeeds {
   public:
    void countAchievement(int id) override { ids.push_back(id); }
    std::vector<int> ids;
  } deeds;
  ActorDeeds::install(&deeds);
  placeActors(5000, 1, 1);
  HeroManager::getInstance()->getUseData()->dodge = 0;
  constexpr unsigned long long kDrawSeed = 4107;
  RandomSource* random = RandomSource::getInstance();
  random->seed(kDrawSeed);
  const int draw = static_cast<int>(random->nextUInt32() % 101);
  ASSERT_LT(draw, 100);
  for (const int chance : {draw + 1, draw}) {
    SCOPED_TRACE(chance);
    deeds.ids.clear();
    HeroManager::getInstance()->nowHp = 150;
    random->seed(kDrawSeed);
    monster->addSkill(suitSkill(suit(40010, 407, chance, 50), false));
    const bool fires = draw < chance;
    if (fires) {
      EXPECT_LT(heroHp(), 150) << "a cut of 75";
      EXPECT_EQ(deeds.ids, std::vector<int>{203009}) << "75 is below 100";
    } else {
      EXPECT_EQ(heroHp(), 150);
      EXPECT_TRUE(deeds.ids.empty());
    }
    monster->cancelSuitSkills(0);
    step(1);
  }
  ActorDeeds::install(nullptr);
}

// The critical stacks of 2007 show an icon in the hero's bar and a body effect on its bottom mount;
// when the hero turns to another view the body effect moves to that view's mount.
TEST_F(RunningSkills, BodyEffectsFollowTheHeroToTheViewItShows)
{
  placeActors(5000, 1, 1);
  Skill* stacks = skillOf(2007);
  hero->addSkill(stacks);
  ASSERT_EQ(stacks->getEffects().size(), 2u);
  SkillEffect* icon = stacks->getEffects().at(0);
  SkillEffect* body = stacks->getEffects().at(1);
  EXPECT_EQ(icon->getEffectKind(), 4);
  EXPECT_EQ(icon->getParent(), hero->getBuffLayer()->lowerRow());
  ASSERT_EQ(body->getEffectKind(), 1);
  EXPECT_EQ(body->getParent(), hero->getSideSkeleton()->getMountNode("mount_bottom"));
  hero->setDirection(0);
  ASSERT_NE(hero->getCurrentSkeleton(), hero->getSideSkeleton());
  EXPECT_EQ(body->getParent(), hero->getCurrentSkeleton()->getMountNode("mount_bottom")) << "on the back view";
  hero->setDirection(2);
  EXPECT_EQ(body->getParent(), hero->getSideSkeleton()->getMountNode("mount_bottom"));
}

// The fight's start hangs the mount effects and the dream essence on the side view, also when
// that view is shown already and they have left their mount for a moment.
TEST_F(RunningSkills, AFightStartHangsTheMountEffectsOnTheSideViewItAlreadyShows)
{
  placeActors(5000, 1, 1);
  Skill* stacks = skillOf(2007);
  hero->addSkill(stacks);
  ASSERT_EQ(stacks->getEffects().size(), 2u);
  SkillEffect* body = stacks->getEffects().at(1);
  ASSERT_TRUE(hero->addDreamEssence(3));
  ASSERT_EQ(hero->getCurrentSkeleton(), hero->getSideSkeleton());
  cocos2d::Node* bottom = hero->getSideSkeleton()->getMountNode("mount_bottom");
  ASSERT_EQ(body->getParent(), bottom);
  cocos2d::Node* essence = bottom->getChildByName("DreamEssence");
  ASSERT_NE(essence, nullptr);
  body->removeFromParentAndCleanup(false);
  essence->removeFromParentAndCleanup(false);
  hero->startFight(monster, 2);
  EXPECT_EQ(body->getParent(), bottom);
  EXPECT_EQ(essence->getParent(), bottom);
}

}  // namespace
