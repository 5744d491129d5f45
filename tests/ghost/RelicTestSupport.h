// The ghost island fixture with three small relics, a small rune-block table (three types of
// rarity 1, one of rarity 2, none of rarity 3) and the drawings of the rune-block fixture.
#pragma once

#include "GhostTestSupport.h"

#include "ghost/GhostRelicData.h"
#include "ghost/GhostRelicManager.h"
#include "runeblocks/DrawingManager.h"
#include "runeblocks/TetrisManager.h"

namespace ghosttest {

constexpr int kRelicDrawing = 8000303;  // unlocked by a win of relic 1
constexpr int kOtherDrawing = 8000302;  // unlocked by a win of relic 2

inline cocos2d::Value relicEntry(int difficulty, const char* victory, const char* loss)
{
  return cocos2d::Value(entry({{"difficultId", cocos2d::Value(difficulty)},
                               {"styleId", cocos2d::Value(difficulty + 1)},
                               {"bossIcon", cocos2d::Value("ui_ghostislandrelic_boss_1.png")},
                               {"des", cocos2d::Value("5217910")},
                               {"firstPassReward", cocos2d::Value("93001,50;90001,2")},
                               {"dropShow", cocos2d::Value("ui_ghostislandrelic_drop_1.png;ui_ghostislandrelic_drop_2.png")},
                               {"failAward", cocos2d::Value(loss)},
                               {"victorAward", cocos2d::Value(victory)},
                               {"additionalRewards", cocos2d::Value("2;1,1")},
                               {"number", cocos2d::Value("1;1,1")},
                               {"weight", cocos2d::Value("5000;5000")},
                               {"activityAward", cocos2d::Value("2;1")},
                               {"activityNum", cocos2d::Value("1;2")}}));
}

// Relic 1 pays two pieces of rarity 1 for a win and nothing for a loss; relic 2 one of rarity 1
// for a loss; relic 3 is the last.
inline cocos2d::ValueMap relicTable()
{
  return {{"1", relicEntry(1, "1,2", "")}, {"2", relicEntry(2, "1,1", "1,1")}, {"3", relicEntry(3, "2,1", "1,1")}};
}

inline cocos2d::Value blockOf(int rare)
{
  return cocos2d::Value(cocos2d::ValueMap{{"rare", cocos2d::Value(rare)}, {"blockPosition", cocos2d::Value("1")},
                                          {"successRate", cocos2d::Value(10000)}, {"consumptionQuantity", cocos2d::Value(0)}});
}

inline cocos2d::ValueMap blockTable() { return {{"1", blockOf(1)}, {"2", blockOf(1)}, {"3", blockOf(1)}, {"11", blockOf(2)}}; }

inline cocos2d::Value drawingOf(int rare, int unlockType, int unlockValue)
{
  return cocos2d::Value(cocos2d::ValueMap{{"name", cocos2d::Value("5197001")}, {"rare", cocos2d::Value(rare)},
                                          {"blockBuffId", cocos2d::Value("5941711;5941712;5941713;5941714")},
                                          {"unlockType", cocos2d::Value(unlockType)},
                                          {"unlockValue", cocos2d::Value(unlockValue)}});
}

inline cocos2d::ValueMap drawingTable()
{
  return {{"8000301", drawingOf(1, 2, 50)}, {"8000302", drawingOf(2, 1, 2)},
          {"8000303", drawingOf(5, 1, 1)}};
}

// Empty rune-block and relic tables over the fixture's configurations.
inline void setUpRelics()
{
  TetrisManager::resetInstance();
  DrawingManager::resetInstance();
  TetrisManager::getInstance()->dropTables();
  DrawingManager::getInstance()->dropTables();
  TetrisManager::getInstance()->setTetrisPlist(blockTable());
  DrawingManager::getInstance()->setDrawingPlist(drawingTable());
  TetrisManager::getInstance()->loadData();
  DrawingManager::getInstance()->loadData();
  GhostRelicManager::dropTables();
  GhostRelicManager::getInstance()->setConfig(relicTable());
  GhostRelicManager::getInstance()->initData();
}

inline void tearDownRelics()
{
  GhostRelicManager::purgeInstance();
  TetrisManager::resetInstance();
  DrawingManager::resetInstance();
}

class RelicTest : public GhostTest {
 protected:
  void SetUp() override
  {
    GhostTest::SetUp();
    setUpRelics();
    game()->setChooseVornMode(GhostRelicManager::kMode);
    game()->setIsKillBoss(false);
  }
  void TearDown() override
  {
    tearDownRelics();
    GhostTest::TearDown();
  }
  // A relaunch: the relic manager reads the configuration and the save again.
  static void reload()
  {
    GhostRelicManager::purgeInstance();
    relics()->setConfig(relicTable());
    relics()->initData();
  }
  // A finished relic run of the difficulty, won or lost, waiting for its settlement.
  static void finishRun(int difficulty, bool won)
  {
    game()->setChooseVornMode(GhostRelicManager::kMode);
    game()->setEndlessDifficulty(difficulty);
    game()->setIsKillBoss(won);
    relics()->setGameOverFlag(1);
  }
  static GhostRelicManager* relics() { return GhostRelicManager::getInstance(); }
  static int blocks() { return static_cast<int>(savedInt("select count(*) from tetris_table")); }
};

}  // namespace ghosttest
