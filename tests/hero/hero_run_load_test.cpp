// In the launched game the hero's values come from what it wears, in town and in a dream run,
// whose bag holds other equipment than the town's.
#include "../road/RoadDriver.h"

#include "app/LoadingLayer.h"
#include "hero/HeroData.h"
#include "hero/HeroManager.h"
#include "items/EquipmentManager.h"
#include "state/GameController.h"

#include <gtest/gtest.h>

#include <ostream>

// Drives the launched game through its start screen, a change of equipment in town and the loading
// of a dream run, and compares the hero's four values after each stage with sums worked out by
// hand. The rows below are added up with operator+, while heroValues reads the live result from
// HeroManager. The stages build on each other: the suit has to be worn and saved in town before
// the run loads, or the last check could not tell the two bags apart.
USING_NS_CC;

namespace {

struct Values {
  int hp = 0;
  int defence = 0;
  int atkMin = 0;
  int atkMax = 0;
  bool operator==(const Values&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Values& v)
{
  return out << "hp " << v.hp << " def " << v.defence << " atk " << v.atkMin << '-' << v.atkMax;
}
Values operator+(const Values& a, const Values& b)
{
  return {a.hp + b.hp, a.defence + b.defence, a.atkMin + b.atkMin, a.atkMax + b.atkMax};
}

// Level 1 rows of the game's hero tables and rows of its goods table.
const Values kTownLevelOne{100, 2, 4, 8};
const Values kDreamLevelOne{120, 2, 4, 8};
const Values kStartWeapon{0, 0, 3, 5};  // 10000, worn from the first start, and the dream bag's
const Values kStartArmour{10, 2, 0, 0};  // 30000
const Values kSuitSword{0, 0, 5, 9};     // 10010
const Values kSuitArmour{30, 6, 0, 0};   // 30010; their suit's effect is the buff manager's
constexpr int kDreamMode = 2;
constexpr int kEnterRun = 1;

Values heroValues()
{
  const HeroData* use = HeroManager::getInstance()->getUseData();
  // Without hero data the result is all zeros, which equals none of the expected sums, so a test
  // fails on the comparison instead of dereferencing null.
  return use ? Values{use->hp, use->defence, use->atk_min, use->atk_max} : Values{};
}

// Returns the copy just added, or null if adding fails. The bag may already hold the same goods
// id, so the match with the highest have id is taken as the newest.
EquipmentData* addToBag(int goodsId)
{
  EquipmentManager* goods = EquipmentManager::getInstance();
  if (!goods->addGoods(1, goods->createGoodsData(1, goodsId, true, false), true)) return nullptr;
  EquipmentData* newest = nullptr;
  for (GoodsData* owned : goods->getGoodsVec(0)) {
    if (owned->getGoodsId() == goodsId && (!newest || owned->getHaveId() > newest->getHaveId())) {
      newest = dynamic_cast<EquipmentData*>(owned);
    }
  }
  return newest;
}

TEST(HeroRunLoad, TheTownAndADreamRunShowWhatTheHeroWearsThere)
{
  RoadDriver road;
  ASSERT_TRUE(road.reachStartScreen());
  EXPECT_EQ(heroValues(), kTownLevelOne + kStartWeapon + kStartArmour) << "the launch loads the start equipment";

  EquipmentManager* goods = EquipmentManager::getInstance();
  EquipmentData* sword = addToBag(10010);
  EquipmentData* armour = addToBag(30010);
  ASSERT_TRUE(sword && armour);
  ASSERT_TRUE(goods->wearEquipment(sword, 0));
  ASSERT_TRUE(goods->wearEquipment(armour, 0));
  ASSERT_TRUE(goods->saveWornEquipment(1));
  EXPECT_EQ(heroValues(), kTownLevelOne + kSuitSword + kSuitArmour);

  GameController::getInstance()->setChooseVornMode(kDreamMode);
  Director::getInstance()->replaceScene(LoadingLayer::createScene(kEnterRun));
  // Stepping stops once the layer reaches step 2; 600 frames bound the wait if it never does.
  for (int frame = 0; frame < 600; ++frame) {
    road.driver().step();
    auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
    if (loading && loading->getStep() >= 2) break;
  }
  auto* loading = dynamic_cast<LoadingLayer*>(road.driver().findNode("LoadingLayer"));
  ASSERT_TRUE(loading && loading->getStep() >= 2) << "the run's set-up step ran";
  // Health is 120 + 0 + 10 = 130, the same as in town with the suit (100 + 0 + 30), so defence 4
  // and attack 7-13, against 8 and 9-17, tell the two apart.
  EXPECT_EQ(heroValues(), kDreamLevelOne + kStartWeapon + kStartArmour) << "the dream bag's start pair, not the town's";
  EXPECT_EQ(HeroManager::getInstance()->nowHp, (kDreamLevelOne + kStartWeapon + kStartArmour).hp);
}

}  // namespace
