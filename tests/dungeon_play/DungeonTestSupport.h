// The play hero of the dungeon tests: a fresh save and the level-1 hero of tests/data/actors
// (hp 100, attack 10-14, defence 6) at full health, the buffs reset.
#pragma once

#include "../state/StateTestSupport.h"

#include "actors/FightScene.h"
#include "battle/VornBuffManager.h"
#include "hero/HeroManager.h"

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
  HeroManager* heroes = HeroManager::getInstance();
  heroes->setSources({});
  heroes->setUseTempTable(false);
  heroes->setWhriteToDb(true);
  ASSERT_TRUE(heroes->createTables());
  heroes->resetUseData(1, false);
  ASSERT_NE(heroes->getUseData(), nullptr);
  heroes->nowHp = heroes->getMaxHp();
  heroes->nowMp = heroes->getMaxMp();
  VornBuffManager::getInstance()->resetForTests();
}

inline void dropHero()
{
  FightScene::install(nullptr);
  VornBuffManager::getInstance()->resetForTests();
  HeroManager::getInstance()->setSources({});
}

}  // namespace dungeontest
