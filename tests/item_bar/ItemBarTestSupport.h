// The dungeon screen on a seeded floor of mode 1 with a keyed save, the game's goods, skill and
// hero tables wired together, a dungeon hero whose mana the skills read, and its item bar.
#pragma once

#include "../support/CreationTables.h"
#include "../support/GuideSteps.h"
#include "cocos2d/testing/FrameDrawing.h"
#include "actors/Hero.h"
#include "app/GameWiring.h"
#include "battle/BattleRules.h"
#include "battle/SkillData.h"
#include "battle/SkillManager.h"
#include "battle/VornBuffManager.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "dungeon/views/FloorPlaceholders.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/ItemGame.h"
#include "dungeon/views/MapLayer.h"
#include "dungeon/model/MapManager.h"
#include "hero/HeroManager.h"
#include "dungeon/runtime/HeroRecords.h"
#include "items/EquipmentManager.h"
#include "items/GoodsRun.h"
#include "items/ItemData.h"
#include "state/GameController.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace itembartest {

constexpr unsigned long long kSeed = 24;
constexpr int kPotion = 90001;      // item type 4, restores 50 life
constexpr int kScroll = 90003;      // item type 2
constexpr int kReveal = 90004;      // item type 6
constexpr int kWallBreaker = 90022; // item type 3
constexpr int kBoxObject = 7;       // the fixture floor's box with a prize

// One stored slot: goods or skill id and kind.
struct Slot {
  int id = 0;
  int kind = 0;
  // Lets a test compare whole Slots lists, such as barSlots() against storedRows().
  bool operator==(const Slot& other) const { return id == other.id && kind == other.kind; }
};
// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints {90001, 2}
// instead of raw bytes.
inline void PrintTo(const Slot& slot, std::ostream* os) { *os << "{" << slot.id << ", " << slot.kind << "}"; }
using Slots = std::vector<Slot>;

// Builds a fresh save, its tables, the hero and then the dungeon screen for each test. Derived
// fixtures choose the floor through startFloor() and prepare state in beforeScene(). A failed
// ASSERT in SetUp skips the test body but still runs TearDown, so TearDown has to cope with a
// half-built fixture.
class ItemBarTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // Most frames are read as nodes, not pixels: one in ten is drawn (and any frame read back).
    cocos2d::frame_drawing::setDrawEvery(10);
    addFixtureFolder();
    // Must come before setUpDB, so that no rows of an earlier test remain in the save.
    std::filesystem::remove(DataController::getSavePath());
    ASSERT_EQ(DBUtil::setUpDB(DataController::getSavePath()), DBUtil::OK);
    GameController* game = GameController::getInstance();
    game->setWhriteToDb(true);
    game->setUseTempTable(false);
    game->initRootTable();
    game->createDefaultTable();
    game->updateTable();
    makeCreationTables();
    game->setLocation(1);
    game->setChooseVornMode(1);
    game->setChooseDifficulty(1, 1);
    game->setCurrentFloor(startFloor());
    game->setBagPageCount(2);
    GameWiring::install();
    test_support::markGuideStepsShown();
    VornBuffManager::getInstance()->resetForTests();
    heroes()->nowLevel = 1;
    ASSERT_TRUE(goods()->createTables());
    ASSERT_TRUE(goodsrun::openTables());
    BattleRules::setUpSaveData();
    HeroRecords::createTables();
    HeroRecords::loadForTown();
    goods()->setUseTempTable(false);
    goods()->setWhriteToDb(true);
    goods()->updateData(1, false);
    // The skills must exist in the loaded tables; a missing one stops the setup and names its id.
    for (int id : {2019, 2020, 2022, 2023, 2024}) {
      SkillData* skill = skills()->getSkillData(id);
      ASSERT_NE(skill, nullptr) << id;
      skill->setLevel(1);
    }
    heroActor = Hero::create();
    ASSERT_NE(heroActor, nullptr);
    // create() returns an autoreleased object, so the fixture takes its own reference, which
    // TearDown gives back.
    heroActor->retain();
    // Life and mana start full; a test that wants to see healing has to lower nowHp first.
    heroes()->nowHp = heroes()->getMaxHp();
    heroes()->nowMp = heroes()->getMaxMp();
    // Seeded after the tables and the hero are made, so random draws during their setup do not
    // shift the floor built below.
    RandomSource::getInstance()->seed(kSeed);
    MapManager::destroyInstance();
    GameLogic::getInstance()->installGameState();
    // The save, the tables and the hero are ready here, but scene, layer and bar are still null.
    beforeScene();
    scene = GameLayer::createScene();
    driver.runWithScene(scene);
    driver.step();
    layer = GameLayer::getInstance();
    ASSERT_NE(layer, nullptr);
    bar = layer->getGameItemLayer();
    ASSERT_NE(bar, nullptr);
    // slot() and storedRows() count on four slots, numbered from 1.
    ASSERT_EQ(bar->getBarSlots().size(), 4u);
  }

  // The floor the dungeon screen opens on.
  virtual int startFloor() const { return 1; }
  // What a case owns before the dungeon screen is made.
  virtual void beforeScene() {}

  void TearDown() override
  {
    GameLogic::getInstance()->clearFloorObjects();
    GameLogic::getInstance()->removeHero();
    driver.runWithScene(cocos2d::Scene::create());
    driver.step();
    // Null when SetUp stopped before the hero was created.
    if (heroActor) heroActor->release();
    // The manager is a singleton that outlives the test, so it must not keep a slot of the bar
    // that is going away.
    EquipmentManager::getInstance()->setSelectItemGame(nullptr);
  }

  static void addFixtureFolder()
  {
    // FileUtils is shared by all tests in the process, so the search paths are added just once.
    static bool added = false;
    if (added) return;
    added = true;
    cocos2d::FileUtils::getInstance()->addSearchPath("ResourcesEN");
    // The true puts this folder in front, so its files win over those of the same name in
    // ResourcesEN. VORN_TEST_DATA must be set in the environment.
    cocos2d::FileUtils::getInstance()->addSearchPath(std::string(std::getenv("VORN_TEST_DATA")) + "/item_bar", true);
  }

  static EquipmentManager* goods() { return EquipmentManager::getInstance(); }
  static SkillManager* skills() { return SkillManager::getInstance(); }
  static HeroManager* heroes() { return HeroManager::getInstance(); }

  static ItemData* addItem(int goodsId, int count)
  {
    GoodsData* item = goods()->createGoodsData(1, goodsId, true, false);
    item->setHaveNumRaw(count);
    EXPECT_TRUE(goods()->addGoods(1, item, true)) << goodsId;
    // Looks the goods up in the bag again, so the caller gets the bag's entry, not necessarily the
    // object made above.
    return goods()->findBagItem(goodsId, false);
  }
  static ItemData* owned(int goodsId) { return goods()->findItemData(1, goodsId, true); }
  static SkillData* skill(int id) { return skills()->getSkillData(id); }

  static std::string queryValue(const std::string& sql)
  {
    // Opens and closes the save for every query. A failed open and an empty result both give an
    // empty string, and just the first value of the first row is returned, so a query should
    // select one column.
    if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK) return std::string();
    const auto rows = DBUtil::searchData({sql, {}});
    DBUtil::closeDB();
    return rows.empty() || rows.front().empty() ? std::string() : rows.front().begin()->second;
  }
  // atoi turns an empty string into 0, so a missing row and a stored 0 look the same.
  static int queryInt(const std::string& sql) { return std::atoi(queryValue(sql).c_str()); }

  // The stored rows of a table, slot 1 to 4.
  static Slots storedRows(const std::string& table = "item_choice")
  {
    Slots rows;
    for (int choice = 1; choice <= 4; ++choice) {
      const std::string where = " from " + table + " where choice = " + std::to_string(choice);
      // A slot without a row becomes {0, 0}, so the list has four entries whatever the table
      // holds.
      rows.push_back({queryInt("select goods_id" + where), queryInt("select type" + where)});
    }
    return rows;
  }
  Slots barSlots() const
  {
    Slots slots;
    for (ItemGame* slot : bar->getBarSlots()) slots.push_back({slot->getItemId(), slot->getItemKind()});
    return slots;
  }
  // Counts from 1 like the choice column: slot(1) is element 0 of the bar.
  ItemGame* slot(int n) const { return bar->getBarSlots().at(static_cast<ssize_t>(n - 1)); }
  // Gives null when the list shows no entry with this id.
  ItemGame* entry(int id) const
  {
    for (ItemGame* e : bar->getListEntries()) {
      if (e->getItemId() == id) return e;
    }
    return nullptr;
  }

  // A node's position is in its parent's space, so the parent converts it; the node must have one.
  static cocos2d::Vec2 screenOf(const cocos2d::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

  void openList()
  {
    // The check keeps a second call from folding an open list.
    if (!bar->isUnfolded()) bar->clickFold();
    driver.step(20);
  }
  // A finger that moves more than 10 points and then to the end before it lifts.
  void drag(const cocos2d::Vec2& from, const cocos2d::Vec2& to)
  {
    driver.touchDown(from);
    driver.step();
    // The first 12 points already pass the threshold of 10, so it counts as a drag even when the
    // end lies close to the start.
    driver.touchMove(from + cocos2d::Vec2(0, 12));
    driver.touchMove(to);
    driver.step();
    driver.touchUp(to);
    driver.step();
  }
  // Counts 60 frames to the second, rounded to the nearest: 0.33 s is 19.8 frames and runs 20.
  void seconds(float s) { driver.step(static_cast<int>(s * 60 + 0.5f)); }

  cocos2d::Vec2 heroCell() const { return GameLogic::getInstance()->getHero()->getVec(); }
  cocos2d::Vec2 screenOfCell(const cocos2d::Vec2& cell) const
  {
    // Depends on where the map layer stands now, so work it out after the map has moved, not
    // before.
    return layer->getMapLayer()->convertToWorldSpace(MapManager::getInstance()->cellToPosition(cell));
  }
  void putHeroOn(const cocos2d::Vec2& cell)
  {
    // Places the hero directly instead of walking there, and moves the maps to the same cell so
    // that logic and view agree.
    GameLogic::getInstance()->updateHeroCell(cell);
    layer->moveMapsToCell(cell, 0);
    driver.step();
  }

  cocos2d::testing::TestDriver driver;
  cocos2d::Scene* scene = nullptr;
  GameLayer* layer = nullptr;
  GameItemLayer* bar = nullptr;
  // The one pointer here that the fixture holds a reference to; scene, layer and bar are not
  // retained.
  Hero* heroActor = nullptr;
};

}  // namespace itembartest
