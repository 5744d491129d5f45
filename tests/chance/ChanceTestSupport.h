// A fresh town save with small bandit and gacha tables of known weights.
#pragma once

#include "../shop/ShopTestSupport.h"

#include "chance/OneArmBanditManager.h"
#include "items/MultifunctionControlManager.h"
#include "ui/TipsLayer.h"

namespace chancetest {

// The rate is a weight and not a percentage: a reel comes up with its rate over the sum of the
// rates, so the fixture's "2" has 3 chances in 10.
inline cocos2d::Value reel(int item, int amount, int rare, int rate)
{
  return cocos2d::Value(cocos2d::ValueMap{{"itemID", cocos2d::Value(item)},
                                          {"amount", cocos2d::Value(amount)},
                                          {"rareMark", cocos2d::Value(rare)},
                                          {"rate", cocos2d::Value(rate)}});
}

// The amount is how many pulls of the week open the box. The rewards are "item,count" pairs parted
// by ";", so "90001,1;90003,1" holds two goods.
inline cocos2d::Value box(int amount, const std::string& rewards)
{
  return cocos2d::Value(cocos2d::ValueMap{{"amount", cocos2d::Value(amount)}, {"Rewards", cocos2d::Value(rewards)}});
}

inline cocos2d::Value product(int item, int amount, int price)
{
  return cocos2d::Value(cocos2d::ValueMap{{"itemID", cocos2d::Value(item)},
                                          {"amount", cocos2d::Value(amount)},
                                          {"sellingPrice", cocos2d::Value(price)},
                                          {"icon", cocos2d::Value("icon_item_potion_hp.png")}});
}

// Reel "1" the jackpot (2 huge gold coins, weight 1), "2" 100 gold (weight 3), "3" two potions
// (weight 6): running sums 1, 4, 10.
inline cocos2d::ValueMap fixtureReels()
{
  // The tests work out their expected reels, texts and sums from these weights and amounts; change
  // one here and reelOfRoll() and the win texts in the data tests must follow.
  return {{"1", reel(93009, 2, 0, 1)}, {"2", reel(93001, 100, 0, 3)}, {"3", reel(shoptest::kPotion, 2, 1, 6)}};
}

class ChanceTest : public shoptest::ShopTest {
 protected:
  void SetUp() override
  {
    // The base fixture comes first, because the statements below need its save open.
    ShopTest::SetUp();
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
    // The purge stands before useTables(), which fills the new manager; purged afterwards, the
    // tables would be gone with the old one.
    OneArmBanditManager::purgeInstance();
    bandit()->useTables(fixtureReels(), {{"1", product(shoptest::kPotion, 3, 5)}},
                        {{"1", box(2, "93001,50")}, {"2", box(5, "90001,1;90003,1")}});
    ASSERT_TRUE(DataController::excSqlVec({{"drop table if exists one_arm_bandit", {}}}));
    ASSERT_TRUE(bandit()->createTable());
    // The due table has to exist before the delete below can empty it.
    ASSERT_TRUE(grants()->ensureDueTable());
    ASSERT_TRUE(DataController::excSqlVec({{"delete from table_reward_due", {}}}));
    grants()->reset();
  }
  void TearDown() override { OneArmBanditManager::purgeInstance(); }
  cocos2d::Scene* scene = nullptr;
  // Fetched anew on each call, since a pointer kept across purgeInstance() would dangle.
  static OneArmBanditManager* bandit() { return OneArmBanditManager::getInstance(); }
  static MultifunctionControlManager* grants() { return MultifunctionControlManager::getInstance(); }
  // Reads the saved column and not the balance in memory, so a change shows here once it is
  // written.
  static int storedSlotMoney() { return queryInt("select COL_NAME_SLOT_MACHINE_MONEY from table_GameController limit 1"); }
  static int storedHugeGold() { return queryInt("select COL_NAME_HUGE_GOLD_COIN from table_GameController limit 1"); }
};

}  // namespace chancetest
