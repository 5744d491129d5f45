// One fight frame of the actors with 40 buffs on the hero: the hero tick (buff timers, shields,
// attack timer), the monster tick and one blow resolved through the monster's intake.
// Goal: under 50 us of CPU, skeleton drawing excluded; the second case is a whole frame of the
// same fight through the director, skeletons updated and drawn. The third is the logic frame
// against a boss with three running skills (damage over time on the boss, two on the hero) and
// a skill cast every second. Goal: under 80 us of CPU.
#include "actors/DamageLayer.h"
#include "actors/FightScene.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/BuffData.h"
#include "battle/Skill.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/String.h"
#include "cocos2d/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kHeroBuffs = 40;
constexpr int kFirstHeroId = 5001000;
constexpr float kFrame = 1.0f / 60.0f;

class Dungeon : public FightScene {
 public:
  bool isDungeonPlayed() const override { return true; }
};

cocos2d::ValueVector ints(std::initializer_list<int> list)
{
  cocos2d::ValueVector vector;
  for (int value : list) vector.emplace_back(value);
  return vector;
}

cocos2d::ValueMap row(int timerType, std::initializer_list<int> types, std::initializer_list<int> values, int cd)
{
  return {{"timer_type", cocos2d::Value(timerType)}, {"timer_value", cocos2d::Value(1000000000)},
          {"stacking_time", cocos2d::Value(0)}, {"source", cocos2d::Value(0)},
          {"target_type", cocos2d::Value(ints(types))}, {"target_value", cocos2d::Value(ints(values))},
          {"target_value2", cocos2d::Value(ints(values))}, {"target_value3", cocos2d::Value(ints(values))},
          {"cd", cocos2d::Value(cd)}};
}

struct Fight {
  Dungeon dungeon;
  Hero* hero = nullptr;
  MonsterBase* monster = nullptr;

  explicit Fight(bool boss = false)
  {
    FightScene::install(&dungeon);
    HeroManager* heroes = HeroManager::getInstance();
    heroes->setSources({});
    HeroData* base = heroes->getBaseData();
    base->hp = 100000;
    base->atk_min = 100;
    base->atk_max = 140;
    base->defence = 20;
    base->crit = 25;
    base->atk_fire = 30;
    base->speed = 0.7f;
    base->level = 5;
    heroes->updateHeroAttribute(false);
    heroes->nowHp = heroes->getMaxHp();
    VornBuffManager& buffs = *VornBuffManager::getInstance();
    buffs.resetForTests();
    // Flat, percent and rate effects; every fifth counts seconds, every seventh has a cooldown.
    static const std::initializer_list<int> kTypes[] = {
        {51, 54}, {52, 55}, {81, 82, 21}, {46, 80}, {89, 92}, {71, 72}, {53, 59}, {120, 123}, {425, 428}, {76}};
    cocos2d::ValueMap table;
    for (int i = 0; i < kHeroBuffs; ++i) {
      table[std::to_string(kFirstHeroId + i)] = row(i % 5 == 0 ? 3 : 2, kTypes[i % 10], {5, 3, 2}, i % 7 == 0 ? 4 : 0);
    }
    BuffTables::overrideTable("vornEventBuff.plist", table);
    hero = Hero::create();
    hero->retain();
    for (int i = 0; i < kHeroBuffs; ++i) buffs.addBuff(kFirstHeroId + i);
    monster = MonsterBase::create();
    monster->retain();
    monster->level = 5;
    monster->hp = monster->maxHp = monster->baseHp = 2000000000;
    monster->atkMin = 50;
    monster->atkMax = 60;
    monster->defence = 30;
    monster->def_fire = 10;
    const std::string skeleton = boss ? "monster_boss_azathoth" : "monster_bat";
    monster->setSkeletonJsonFile(cocos2d::__String::create(skeleton + ".json"));
    monster->setSkeletonAtlasFile(cocos2d::__String::create(skeleton + ".atlas"));
    (void)monster->initView();
    if (boss) {
      monster->monsterId = 5105;
      monster->setBoss(true);
    }
    hero->handleAttack(cocos2d::Vec2(3.0f, 3.0f), 2, monster);
    if (boss) addRunningSkills();
  }

  // The skills of the boss fight, level 1 each: 2001 and 2018 run on the hero, 2011 on the boss,
  // 2013 is cast.
  void addRunningSkills()
  {
    cocos2d::ValueMap skills;
    cocos2d::ValueMap levels;
    for (const char* id : {"2001", "2011", "2013", "2018"}) {
      skills[id] = cocos2d::ValueMap{{"type", cocos2d::Value("1")}, {"maxlv", cocos2d::Value("1")}};
      levels[id] = cocos2d::ValueMap{{"1", cocos2d::Value(cocos2d::ValueMap{{"attribute1", cocos2d::Value(50)},
                                                                           {"attribute2", cocos2d::Value(20)},
                                                                           {"mpcost", cocos2d::Value(10)}})}};
    }
    SkillManager::getInstance()->overridePlist("skill.plist", skills);
    SkillManager::getInstance()->overridePlist("skilllvup.plist", levels);
    SkillManager::getInstance()->loadSkillList();
    Skill* dot = Skill::create(1, SkillManager::getInstance()->getSkillData(2011));
    dot->atkNum = 50;
    dot->triggerInterval = 1.0f;
    monster->addSkill(dot);
    hero->addSkill(Skill::create(1, SkillManager::getInstance()->getSkillData(2001)));
    hero->addSkill(Skill::create(1, SkillManager::getInstance()->getSkillData(2018)));
  }

  ~Fight()
  {
    hero->release();
    monster->release();
    FightScene::install(nullptr);
    SkillManager::getInstance()->clearPlistOverrides();
    VornBuffManager::getInstance()->resetForTests();
    BuffTables::clearOverrides();
  }
};

void BM_FightFrameLogic(benchmark::State& state)
{
  Fight fight;
  long iterations = 0;
  for (auto _ : state) {
    fight.hero->updateRole(kFrame);
    fight.monster->updateRole(kFrame);
    fight.hero->triggerOneHurt();
    // The numbers' labels float away on a running scene; here they are cleared now and then.
    if (++iterations % 512 == 0) {
      state.PauseTiming();
      if (DamageLayer* layer = fight.monster->getDamageLayer()) layer->removeAllChildren();
      state.ResumeTiming();
    }
  }
  state.counters["hero_buffs"] = static_cast<double>(VornBuffManager::getInstance()->getHeroBuffs().size());
}
BENCHMARK(BM_FightFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_FightFrameWithDrawing(benchmark::State& state)
{
  Fight fight;
  cocos2d::Director* director = cocos2d::Director::getInstance();
  director->reset();
  auto* scene = cocos2d::Scene::create();
  director->runWithScene(scene);
  fight.hero->setPosition(cocos2d::Vec2(200.0f, 200.0f));
  fight.monster->setPosition(cocos2d::Vec2(240.0f, 200.0f));
  scene->addChild(fight.hero);
  scene->addChild(fight.monster);
  director->mainLoop(kFrame);
  for (auto _ : state) {
    director->mainLoop(kFrame);
  }
  director->reset();
}
BENCHMARK(BM_FightFrameWithDrawing)->Unit(benchmark::kMicrosecond);

void BM_FightFrameSkillsAndBoss(benchmark::State& state)
{
  Fight fight(true);
  long iterations = 0;
  long casts = 0;
  for (auto _ : state) {
    // A free cast of skill 2013 once a second; its blows resolve through the skill formulas.
    if (iterations % 60 == 0 && fight.hero->useSkill(2013, false, true)) ++casts;
    fight.hero->updateRole(kFrame);
    fight.monster->updateRole(kFrame);
    fight.monster->attackUpdate(kFrame);
    fight.hero->triggerOneHurt();
    if (++iterations % 512 == 0) {
      state.PauseTiming();
      if (DamageLayer* layer = fight.monster->getDamageLayer()) layer->removeAllChildren();
      state.ResumeTiming();
    }
  }
  state.counters["casts"] = static_cast<double>(casts);
  state.counters["running_skills"] =
      static_cast<double>(fight.hero->getSkills().size() + fight.monster->getSkills().size());
}
BENCHMARK(BM_FightFrameSkillsAndBoss)->Unit(benchmark::kMicrosecond);

}  // namespace


