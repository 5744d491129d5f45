// The hero tests read the fixture tables of tests/data/hero before the game's.
#pragma once

#include "../state/StateTestSupport.h"

#include "hero/HeroData.h"
#include "hero/HeroManager.h"

#include "cocos2d/io/FileUtils.h"

#include <cstdlib>
#include <string>

namespace herotest {

inline void useFixtureTables() { statetest::useFixtureFolder("hero"); }

class HeroTest : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    useFixtureTables();
    statetest::SaveTest::SetUp();
    makeFreshSave();
    game()->setChooseVornMode(1);
    HeroManager* hero = heroes();
    hero->setSources({});
    hero->setUseTempTable(false);
    hero->setWhriteToDb(true);
    ASSERT_TRUE(hero->createTables());
  }

  static HeroManager* heroes() { return HeroManager::getInstance(); }
};

}  // namespace herotest
