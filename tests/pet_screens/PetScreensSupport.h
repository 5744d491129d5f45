// A fresh save loaded as the town loads it, with the pet tables and the fox obtained (it goes to
// war), and helpers to find what the pet screens show.
#pragma once

#include "../bag/BagTestSupport.h"
#include "../support/WindowFrame.h"

#include "actors/Hero.h"
#include "app/AppDelegate.h"
#include "dungeon/runtime/GameLogic.h"
#include "pets/Pet.h"
#include "pets/PetManager.h"

namespace pettest {

constexpr int kFox = 101;
constexpr int kSpirit = 102;
constexpr int kCollar = 120001;  // part 11
constexpr int kHat = 120002;     // part 12
constexpr int kVest = 120003;    // part 13
constexpr int kCharm = 120004;   // part 14
constexpr int kCostume = 90017;
// The table rule: raising a skill to level L costs 5 L pet books.
constexpr int priceOf(int level) { return 5 * level; }

class PetScreenTest : public bagtest::BagTest {
 protected:
  void SetUp() override
  {
    bagtest::BagTest::SetUp();
    PetManager::dropTables();
    ASSERT_TRUE(pets()->createAndUpgradeTables());
    ASSERT_NE(pets()->obtainPet(kFox, false), nullptr);
    ASSERT_NE(pets()->getBattlePet(), nullptr);
    // The obtain performance of the fox is not part of these cases.
    for (cocos2d::Node* child : scene->getChildren()) child->removeFromParent();
    // The rules hold the camp's hero, as in town.
    GameLogic::getInstance()->setHero(Hero::createForDisplay(nullptr, 1.0f));
  }
  void TearDown() override
  {
    GameLogic::getInstance()->setHero(nullptr);
    pets()->resetForTests();
  }

  static PetManager* pets() { return PetManager::getInstance(); }
  static Pet* fox() { return pets()->getPetById(kFox); }
  static std::string foxColumn(const std::string& column)
  {
    return query("select " + column + " from pet_attr where id = " + std::to_string(kFox));
  }
};

}  // namespace pettest
