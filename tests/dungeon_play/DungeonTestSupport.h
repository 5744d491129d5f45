// The play hero of the dungeon tests: a fresh save and the level-1 hero of tests/data/actors
// (hp 100, attack 10-14, defence 6) at full health, the buffs reset.
#pragma once

#include "../state/StateTestSupport.h"

#include "actors/FightScene.h"
#include "battle/BattleRules.h"
#include "battle/VornBuffManager.h"
#include "data/RandomSource.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/TreasureItemManager.h"
#include "hero/NagaSkillManager.h"
#include "monsters/MonsterManager.h"
#include "pets/PetManager.h"
#include "dungeon/views/GameLayer.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"

#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

namespace dungeontest {

inline void readyHero()
{
  statetest::useFixtureFolder("actors");
  EXPECT_EQ(DBUtil::setUpDB(statetest::savePath()), DBUtil::OK);
  GameController* game = GameController::getInstance();
  game->setWhriteToDb(true);
  game->setUseTempTable(false);
  game->initRootTable();
  game->createDefaultTable();
  game->updateTable();
  // The launch's battle tables (skills, runes, buffs and the hero's skills) and its treasure table.
  BattleRules::setUpSaveData();
  TreasureItemManager::getInstance()->initTreasureWingsTable();
  // What creation makes for a run to copy: the monsters met, the race skills and the pets.
  MonsterManager::getInstance()->recreateMonsterTable();
  ASSERT_TRUE(NagaSkillManager::getInstance()->createTables());
  ASSERT_TRUE(PetManager::getInstance()->createTables());
  HeroManager* heroes = HeroManager::getInstance();
  heroes->setSources({});
  heroes->setUseTempTable(false);
  heroes->setWhriteToDb(true);
  ASSERT_TRUE(heroes->createTables());
  // The bag's tables, as the loading screen makes them: a floor's goods go there.
  ASSERT_TRUE(EquipmentManager::getInstance()->createTables());
  heroes->resetUseData(1, false);
  ASSERT_NE(heroes->getUseData(), nullptr);
  heroes->nowHp = heroes->getMaxHp();
  heroes->nowMp = heroes->getMaxMp();
  VornBuffManager::getInstance()->resetForTests();
}

// Floor 1 of the first mode and difficulty, built from the seed and shown as a run enters it.
inline void openFirstFloor(cocos2d::testing::TestDriver& driver, unsigned long long seed)
{
  GameController* game = GameController::getInstance();
  game->setWhriteToDb(false);
  game->setChooseVornMode(1);
  game->setChooseDifficulty(1, 1);
  game->setCurrentFloor(1);
  MapManager::destroyInstance();
  RandomSource::getInstance()->seed(seed);
  GameLogic::getInstance()->installGameState();
  driver.runWithScene(GameLayer::createScene());
}

inline void dropHero()
{
  FightScene::install(nullptr);
  VornBuffManager::getInstance()->resetForTests();
  HeroManager::getInstance()->setSources({});
}

}  // namespace dungeontest
