// A town save with the fox and the ice spirit, the expedition tables and a server clock.
#pragma once

#include "../pet_screens/PetScreensSupport.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/MultifunctionControlManager.h"
#include "pets/PetExploreManager.h"

namespace exploretest {

constexpr int kRuins = 1000;
constexpr int kLake = 1001;
constexpr int kWoodBox = 1101;
// 2027-01-04 11:59:30 UTC.
constexpr long long kMorning = 1799063970;

class ExploreTest : public pettest::PetScreenTest {
 protected:
  void SetUp() override
  {
    pettest::PetScreenTest::SetUp();
    PetExploreManager::dropTables();
    ASSERT_TRUE(explore()->createTables());
    ASSERT_NE(pets()->obtainPet(pettest::kSpirit, false), nullptr);
    const cocos2d::Vector<cocos2d::Node*> children = scene->getChildren();  // a copy: removing changes the list
    for (cocos2d::Node* child : children) child->removeFromParent();
    ASSERT_TRUE(rewards()->ensureDueTable());
    ASSERT_TRUE(DataController::excSqlVec({{std::string("delete from ") + MultifunctionControlManager::kDueTable, {}}}));
    DataController::setNetWorkTime(kMorning);
  }
  void TearDown() override
  {
    PetExploreManager::dropTables();
    pettest::PetScreenTest::TearDown();
  }
  static PetExploreManager* explore() { return PetExploreManager::getInstance(); }
  static MultifunctionControlManager* rewards() { return MultifunctionControlManager::getInstance(); }
  // The manager and the pets as a relaunch reads them from the save.
  static void relaunch()
  {
    // The tables a case set stay (they are the bundle's, not the save's).
    const cocos2d::ValueMap expedition = explore()->expeditionTable();
    const cocos2d::ValueMap buffs = explore()->buffTable();
    PetExploreManager::resetInstance();
    explore()->setTables(expedition, buffs);
    pets()->resetForTests();
    ASSERT_TRUE(pets()->loadPets(false));
    ASSERT_TRUE(explore()->loadExploreData());
  }
  static int storedGold() { return GameController::getInstance()->getGoldFromDb(1, false); }
  static int dueRows() { return queryInt(std::string("select count(*) from ") + MultifunctionControlManager::kDueTable); }
};

}  // namespace exploretest
