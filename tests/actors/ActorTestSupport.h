// A dungeon stand-in, a director stepped at 60 frames per second, the fixture hero of
// tests/data/actors (level 1: hp 100, attack 10-14, defence 6, speed 0.71) wearing crit 25,
// dodge 10, fire attack 5 and reply_hp 3, and a bat monster with values the tests set.
#pragma once

#include "../state/StateTestSupport.h"

#include "actors/DamageLayer.h"
#include "actors/FightScene.h"
#include "battle/BattleLayer.h"
#include "battle/BattleRules.h"
#include "actors/Hero.h"
#include "actors/MonsterBase.h"
#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/RandomSource.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "hero/HeroSources.h"
#include "monsters/MonsterAIData.h"
#include "monsters/MonsterManager.h"

#include "cocos2d/base/String.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Scene.h"

#include <cmath>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

namespace actortest {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kSeed = 2207;

// Records what the actors asked of the dungeon screen.
class RecordingScene : public FightScene {
 public:
  bool isDungeonPlayed() const override { return true; }
  cocos2d::Node* numbersHost = nullptr;  // none: the hero carries its numbers itself
  cocos2d::Node* heroNumbersHost() override { return numbersHost; }
  // The fight view is shown as the dungeon screen shows it: its bar carries the monster's icons.
  void showBattleLayer(MonsterBase* monster) override
  {
    ++battleViews;
    (void)BattleLayer::showFor(cocos2d::Director::getInstance()->getRunningScene(), monster);
  }
  void removeBattleLayer() override
  {
    ++battleViewsClosed;
    BattleLayer::removeShown();
  }
  void showReviveLayer(MonsterBase*) override { ++reviveOffers; }
  bool dropTreasure(MonsterBase* monster, int award) override
  {
    drops.push_back({monster->monsterId, award});
    return true;
  }
  void heroTookCell(const cocos2d::Vec2& cell) override { takenCells.push_back(cell); }
  void heroEnteredCell(const cocos2d::Vec2& cell) override { enteredCells.push_back(cell); }
  KilledTile killedTile(const cocos2d::Vec2&) const override { return killed; }
  bool armKilledMonsterRemoval() override { return eventsWaitForKill; }
  void leaveNpcObject(const cocos2d::Vec2& cell, int id) override { leftObjects.push_back({cell, id}); }
  void leaveEventObject(const cocos2d::Vec2& cell, int id) override { leftEvents.push_back({cell, id}); }
  void heroSteppedBack(const cocos2d::Vec2& cell) override { backCells.push_back(cell); }
  void resetMapPosition() override { ++mapResets; }
  void shakeScreen(int direction, float amplitude, std::function<void()> then) override
  {
    shakes.push_back({direction, amplitude});
    if (then) then();
  }
  void showStoryText(const std::string& first, const std::string& second, float, std::function<void()> closed) override
  {
    storyTexts.push_back(first);
    storyTexts.push_back(second);
    storyClosed = std::move(closed);
  }
  // The player reads the story text to its end.
  void closeStoryText()
  {
    auto closed = std::move(storyClosed);
    storyClosed = nullptr;
    if (closed) closed();
  }

  int battleViews = 0;
  int battleViewsClosed = 0;
  int reviveOffers = 0;
  std::vector<std::pair<int, int>> drops;
  std::vector<cocos2d::Vec2> takenCells;
  std::vector<cocos2d::Vec2> enteredCells;
  KilledTile killed;
  bool eventsWaitForKill = false;
  std::vector<std::pair<cocos2d::Vec2, int>> leftObjects;
  std::vector<std::pair<cocos2d::Vec2, int>> leftEvents;
  std::vector<cocos2d::Vec2> backCells;
  std::vector<std::string> storyTexts;
  std::function<void()> storyClosed;
  int mapResets = 0;
  std::vector<std::pair<int, float>> shakes;
};

// The fight's rolls drawn again from a second source with the same seed, in the rules' order.
struct Mirror {
  RandomSource rng{kSeed};
  uint32_t raw() { return rng.nextUInt32(); }
  int roll100() { return static_cast<int>(raw() % 100) + 1; }
  int range(int lo, int hi)
  {
    const uint32_t draw = raw();
    return hi <= lo ? lo : lo + static_cast<int>(draw % static_cast<uint32_t>(hi - lo + 1));
  }
};

// What worn goods add to the level row, as one worn piece.
class WornBonus : public HeroEquipmentSource {
 public:
  WornBonus()
  {
    _bonus = BaseData::create();
    _bonus->retain();
    _bonus->crit = 25;
    _bonus->dodge = 10;
    _bonus->atk_fire = 5;
    _bonus->reply_hp = 3;
  }
  ~WornBonus() override { _bonus->release(); }
  BaseData* attributes() { return _bonus; }
  WornBonus(const WornBonus&) = delete;
  WornBonus& operator=(const WornBonus&) = delete;
  std::vector<HeroWornPiece> getWornPieces(int wearerKind) const override
  {
    if (wearerKind != kHeroWorn) return {};
    HeroWornPiece piece;
    piece.attributes = _bonus;
    piece.part = 1;
    return {piece};
  }

 private:
  BaseData* _bonus = nullptr;
};

class FightTest : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    static const bool added = [] {
      cocos2d::FileUtils::getInstance()->addSearchPath("ResourcesEN");
      cocos2d::FileUtils::getInstance()->addSearchPath(std::string(std::getenv("VORN_TEST_DATA")) + "/actors", true);
      return true;
    }();
    (void)added;
    statetest::SaveTest::SetUp();
    makeFreshSave();
    game()->setChooseVornMode(1);
    game()->setLocation(2);  // the dungeon
    // The launch's battle tables: skills, runes, buffs and the hero's skills.
    BattleRules::setUpSaveData();
    HeroManager* heroes = HeroManager::getInstance();
    HeroSources sources;
    sources.equipment = &worn;
    heroes->setSources(sources);
    heroes->setUseTempTable(false);
    heroes->setWhriteToDb(true);
    ASSERT_TRUE(heroes->createTables());
    heroes->resetUseData(1, false);
    heroes->updateHeroAttribute(false);
    ASSERT_NE(heroes->getUseData(), nullptr);
    ASSERT_EQ(heroes->getUseData()->reply_hp, 3) << "the worn bonus counts";
    heroes->nowHp = heroes->getMaxHp();
    heroes->nowMp = heroes->getMaxMp();
    heroes->nowExp = 0;
    VornBuffManager::getInstance()->resetForTests();
    RandomSource::getInstance()->seed(kSeed);
    FightScene::install(&screen);
    director = cocos2d::Director::getInstance();
    director->reset();
    scene = cocos2d::Scene::create();
    director->runWithScene(scene);
    // The hero's buff bar hangs on the scene as on the dungeon screen.
    VornBuffManager::getInstance()->setBuffBarHost([this] { return static_cast<cocos2d::Node*>(scene); });
    step(1);
  }

  WornBonus worn;

  void TearDown() override
  {
    BattleLayer::removeShown();
    VornBuffManager::getInstance()->setBuffBarHost({});
    director->reset();
    FightScene::install(nullptr);
    VornBuffManager::getInstance()->resetForTests();
    HeroManager::getInstance()->setSources({});
  }

  void step(int frames)
  {
    for (int i = 0; i < frames; ++i) director->mainLoop(kFrame);
  }

  // A fresh hero and monster in the scene, their timers past their first frame.
  void placeActors(int monsterHp, int atkMin, int atkMax, const std::string& skeleton = "monster_bat")
  {
    // The attributes the test stated stand: the new hero recomputes its use data from the tables.
    BaseData* stated = BaseData::create();
    stated->resetData();
    stated->initOneData(HeroManager::getInstance()->getUseData());
    const int statedHp = HeroManager::getInstance()->nowHp;
    const int statedMp = HeroManager::getInstance()->nowMp;
    hero = Hero::create();
    ASSERT_NE(hero, nullptr);
    HeroData* use = HeroManager::getInstance()->getUseData();
    ASSERT_NE(use, nullptr);
    use->resetData();
    use->initOneData(stated);
    // So do the health and mana it stated (the recomputation held them under the tables' maxima).
    HeroManager::getInstance()->nowHp = statedHp;
    HeroManager::getInstance()->nowMp = statedMp;
    ASSERT_NE(hero->getSideSkeleton(), nullptr) << "hero_side skeleton";
    hero->setPosition(cocos2d::Vec2(100.0f, 100.0f));
    scene->addChild(hero);
    monster = MonsterBase::create();
    monster->monsterId = 1002;
    monster->level = 1;
    monster->hp = monster->maxHp = monster->baseHp = monsterHp;
    monster->atkMin = atkMin;
    monster->atkMax = atkMax;
    monster->defence = 4;
    monster->def_fire = 2;
    monster->weakPoint = 1;
    monster->exp = 12;
    monster->gold = 9;
    monster->setSkeletonJsonFile(cocos2d::__String::create(skeleton + ".json"));
    monster->setSkeletonAtlasFile(cocos2d::__String::create(skeleton + ".atlas"));
    ASSERT_TRUE(monster->initView());
    monster->setVec(fightCell);
    monster->setPosition(cocos2d::Vec2(140.0f, 100.0f));
    scene->addChild(monster);
    step(2);
  }

  static int heroHp() { return HeroManager::getInstance()->nowHp; }

  RecordingScene screen;
  cocos2d::Director* director = nullptr;
  cocos2d::Scene* scene = nullptr;
  Hero* hero = nullptr;
  MonsterBase* monster = nullptr;
  const cocos2d::Vec2 fightCell{5.0f, 4.0f};
};

}  // namespace actortest
