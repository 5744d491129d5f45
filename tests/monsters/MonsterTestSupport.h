// Fixture tables of the monster tests come before the game's: difficulty 2 of the normal mode,
// the event and ghost-island tables and the AI sheets are the fixture's; difficulty 1 is the game's.
#pragma once

#include "../state/StateTestSupport.h"

#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/String.h"
#include "cocos2d/io/FileUtils.h"

#include <cstdlib>
#include <string>

namespace monstertest {

inline void useFixtureTables() { statetest::useFixtureFolder("monsters"); }

class MonsterTest : public statetest::SaveTest {
 protected:
  void SetUp() override
  {
    useFixtureTables();
    statetest::SaveTest::SetUp();
    makeFreshSave();
    game()->setChooseVornMode(1);
    game()->setCurrentFloor(12);
  }
};

inline std::string textOf(const cocos2d::__String* text) { return text ? text->getCString() : "<null>"; }

}  // namespace monstertest
