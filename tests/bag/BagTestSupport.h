// A fresh save loaded as the town loads it (goods, hero, records), a running scene and helpers to
// find and press what the bag shows.
#pragma once

#include "../support/FreshGameTables.h"

#include "app/GameWiring.h"
#include "battle/BattleRules.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/runtime/HeroRecords.h"
#include "items/EquipmentManager.h"
#include "items/GoodsRun.h"
#include "items/GoodsView.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bagtest {

constexpr int kTown = 1;
constexpr int kSword = 10001;
constexpr int kHelmet = 20001;
constexpr int kPotion = 90001;
constexpr int kUnlockScroll = 90020;  // item type 16: usable in town
constexpr int kFixedPackage = 90023;  // type 30: 90001 x3, 90002 x2
constexpr int kChoicePackage = 90024;  // type 29: 90001 x5 | 90002 x3 | 90003 x1

class BagTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    openFreshGameTables();
    RandomSource::getInstance()->seed(34);
    game()->setWhriteToDb(true);
    game()->setUseTempTable(false);
    game()->setLocation(kTown);
    game()->setChooseVornMode(1);
    game()->setBagPageCount(2);
    game()->setChooseEquipID(1, 1);
    HeroRecords::createTables();
    ASSERT_TRUE(goodsrun::openTables());
    HeroRecords::loadForTown();
    GameWiring::install();
    // Each case starts with an empty bag.
    for (GoodsData* goods : goodsModel()->getGoodsVec(1000)) ASSERT_TRUE(goodsModel()->removeGoods(goods));
    ASSERT_TRUE(goodsModel()->saveWornEquipment(1));
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
  }

  static GameController* game() { return GameController::getInstance(); }
  static EquipmentManager* goodsModel() { return EquipmentManager::getInstance(); }

  // Adds goods to the bag; the newest goods of that id.
  static GoodsData* add(int goodsId, int count = 1)
  {
    GoodsData* made = goodsModel()->createGoodsData(1, goodsId, true, false);
    EXPECT_NE(made, nullptr) << goodsId;
    if (!made) return nullptr;
    made->setHaveNumRaw(count);
    EXPECT_TRUE(goodsModel()->addGoods(1, made, true)) << goodsId;
    GoodsData* newest = nullptr;
    for (GoodsData* owned : goodsModel()->getGoodsVec(1000)) {
      if (owned->getGoodsId() == goodsId && (!newest || owned->getHaveId() > newest->getHaveId())) newest = owned;
    }
    return newest;
  }

  static std::string query(const std::string& sql)
  {
    if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) return std::string();
    const auto rows = DBUtil::searchData({sql, {}});
    DBUtil::closeDB();
    return rows.empty() || rows.front().empty() ? std::string() : rows.front().begin()->second;
  }
  static int queryInt(const std::string& sql) { return std::atoi(query(sql).c_str()); }
  static int wornRows(int haveId)
  {
    return queryInt("select count(*) from equip_wear where have_id = " + std::to_string(haveId));
  }

  // Every label text under a node (visible or not).
  static void collectTexts(cocos2d::Node* node, std::vector<std::string>& out)
  {
    if (auto* label = dynamic_cast<cocos2d::Label*>(node)) out.push_back(label->getString());
    for (cocos2d::Node* child : node->getChildren()) collectTexts(child, out);
  }
  bool sceneShowsText(const std::string& text) const
  {
    std::vector<std::string> texts;
    collectTexts(cocos2d::Director::getInstance()->getRunningScene(), texts);
    for (const std::string& each : texts) {
      if (each.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Presses a named menu item as a tap on it would.
  bool press(const std::string& name) const
  {
    auto* item = dynamic_cast<cocos2d::MenuItem*>(driver.findNode(name));
    if (!item || !item->isEnabled()) return false;
    item->activate();
    return true;
  }
  static cocos2d::Vec2 worldOf(cocos2d::Node* node)
  {
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
};

}  // namespace bagtest
