// A fresh town save with the puzzle unlocked, small block and drawing tables, and helpers that lay
// out boards and blocks of known colours.
#pragma once

#include "../shop/ShopTestSupport.h"

#include "battle/VornBuffManager.h"
#include "runeblocks/DrawingManager.h"
#include "runeblocks/TetrisAwardTipsLayer.h"
#include "runeblocks/TetrisData.h"
#include "runeblocks/TetrisManager.h"

#include <map>
#include <string>
#include <vector>

namespace runetest {

// Block types of the fixture table: (rarity, pattern, success rate, cost).
constexpr int kSingle = 1;    // rarity 1, "1"
constexpr int kSquare = 2;    // rarity 1, 2 x 2 filled
constexpr int kHook = 3;      // rarity 1, "1,1|0,1": a gap at row 2, cell 1; rate 1, cost 5
constexpr int kTail = 4;      // rarity 1, "1|0": row 2 is a gap
constexpr int kBar = 11;      // rarity 2, "1|1|1" along x
constexpr int kPost = 12;     // rarity 2, "1,1,1" along y
constexpr int kTop = 21;      // rarity 3, "1", cannot be synthesised
constexpr int kOrdinary = 8000301;
constexpr int kBought = 8000302;  // sold for 100 diamonds
constexpr int kRare5 = 8000303;
constexpr int kRace = DrawingData::kRaceDrawingId;
// The colour buffs of the fixture drawings (first value 30, 35, 40, 45) and their talents.
constexpr int kColourBuff[4] = {5941711, 5941712, 5941713, 5941714};
constexpr int kTalentBuff[3] = {5941811, 5941812, 5941813};

inline cocos2d::Value blockType(int rare, const std::string& pattern, int rate, int cost)
{
  return cocos2d::Value(cocos2d::ValueMap{{"rare", cocos2d::Value(rare)},
                                          {"blockPosition", cocos2d::Value(pattern)},
                                          {"successRate", cocos2d::Value(rate)},
                                          {"consumptionQuantity", cocos2d::Value(cost)}});
}

inline cocos2d::ValueMap fixtureBlocks()
{
  return {{"1", blockType(1, "1", 10000, 0)},       {"2", blockType(1, "1,1|1,1", 10000, 0)},
          {"3", blockType(1, "1,1|0,1", 1, 5)},     {"4", blockType(1, "1|0", 10000, 0)},
          {"11", blockType(2, "1|1|1", 8000, 10)},  {"12", blockType(2, "1,1,1", 8000, 10)},
          {"21", blockType(3, "1", 0, 0)}};
}

inline cocos2d::Value drawingEntry(int rare, int unlockType, int unlockValue)
{
  return cocos2d::Value(cocos2d::ValueMap{
      {"name", cocos2d::Value("5197001")},
      {"icon", cocos2d::Value("icon_drawing_8000301.png")},
      {"rare", cocos2d::Value(rare)},
      {"blockBuffId", cocos2d::Value("5941711;5941712;5941713;5941714")},
      {"talentActivationCondition", cocos2d::Value("5;10;15")},
      {"talentBuffId", cocos2d::Value("5941811;5941812;5941813")},
      {"unlockType", cocos2d::Value(unlockType)},
      {"unlockValue", cocos2d::Value(unlockValue)},
      {"talentDescription", cocos2d::Value("5197111;5197112;5197113")}});
}

inline cocos2d::ValueMap fixtureDrawings()
{
  return {{"8000301", drawingEntry(1, 2, 50)},
          {"8000302", drawingEntry(2, 2, 100)},
          {"8000303", drawingEntry(5, 1, 1)},
          {"8000304", drawingEntry(5, 3, 0)},
          {"8000407", drawingEntry(6, 1, 1)}};
}

class RuneTest : public shoptest::ShopTest {
 protected:
  void SetUp() override
  {
    ShopTest::SetUp();
    game()->setUnlockTetris(true);
    scene = cocos2d::Scene::create();
    driver.runWithScene(scene);
    forget();
    tetris()->dropTables();
    drawings()->dropTables();
    load();
  }
  void TearDown() override
  {
    forget();
    ShopTest::TearDown();
  }
  // A relaunch: new managers read the fixture tables and the save.
  static void load()
  {
    forget();
    tetris()->setTetrisPlist(fixtureBlocks());
    drawings()->setDrawingPlist(fixtureDrawings());
    tetris()->loadData();
    drawings()->loadData();
  }
  static void forget()
  {
    TetrisManager::resetInstance();
    DrawingManager::resetInstance();
  }
  // Whether the running scene shows a layer of that class.
  template <typename Shown>
  bool shown() const
  {
    for (cocos2d::Node* child : scene->getChildren()) {
      if (dynamic_cast<Shown*>(child)) return true;
    }
    return false;
  }
  cocos2d::Scene* scene = nullptr;
  static TetrisManager* tetris() { return TetrisManager::getInstance(); }
  static DrawingManager* drawings() { return DrawingManager::getInstance(); }
  static DrawingData* board() { return drawings()->getEquipDrawing(); }

  // A new loose block whose filled cells take the colours in order (row by row).
  static TetrisData* block(int type, const std::vector<int>& colours = {})
  {
    const auto made = tetris()->addTetris({type});
    EXPECT_EQ(made.size(), 1u);
    if (made.empty()) return nullptr;
    TetrisData* b = made.front();
    if (!colours.empty()) recolour(b, colours);
    closeAwardTips();
    return b;
  }
  // The award tips of new blocks take every touch until closed.
  static void closeAwardTips()
  {
    cocos2d::Scene* running = cocos2d::Director::getInstance()->getRunningScene();
    if (!running) return;
    const cocos2d::Vector<cocos2d::Node*> children = running->getChildren();
    for (cocos2d::Node* child : children) {
      if (dynamic_cast<TetrisAwardTipsLayer*>(child)) child->removeFromParent();
    }
  }
  static void recolour(TetrisData* b, const std::vector<int>& colours)
  {
    std::string text;
    size_t next = 0;
    int row = 0;
    for (const std::string& rowText : split(b->blockPosition, '|')) {
      ++row;
      int cell = 0;
      for (const std::string& c : split(rowText, ',')) {
        ++cell;
        if (!text.empty()) text += cell == 1 ? "|" : ",";
        text += c == "1" ? "1;" + std::to_string(colours[std::min(next++, colours.size() - 1)]) : c;
      }
    }
    b->attributeStr = text;
    b->initShape();
    EXPECT_TRUE(DataController::excSqlVec(TetrisData::getUpdateSql(*b)));
  }
  static std::vector<std::string> split(const std::string& text, char separator)
  {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text + separator) {
      if (c != separator) {
        piece += c;
      } else if (!piece.empty()) {
        pieces.push_back(piece);
        piece.clear();
      }
    }
    return pieces;
  }
  // The cells of the current board that hold the block.
  static std::vector<std::pair<int, int>> cellsOf(const TetrisData* b)
  {
    std::vector<std::pair<int, int>> cells;
    for (const auto& [cell, content] : board()->boardMap) {
      if (content.first == b->haveId) cells.push_back(cell);
    }
    return cells;
  }
  static int storedRows(const std::string& table) { return queryInt("select count(*) from " + table); }
  static std::string storedBoard(int drawingId)
  {
    return query("select drawing_assemble_data from drawing_tetris_table where drawing_id = " + std::to_string(drawingId));
  }
  static int storedDrawingOf(const TetrisData* b)
  {
    return queryInt("select tetris_equip_drawing_id from tetris_table where tetris_hava_id = " + std::to_string(b->haveId));
  }
  // Counts the refresh events sent while alive.
  struct RefreshCount {
    RefreshCount()
    {
      listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
          TetrisManager::kRefreshEvent, [this](cocos2d::EventCustom*) { ++count; });
    }
    ~RefreshCount() { cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener); }
    int count = 0;
    cocos2d::EventListenerCustom* listener = nullptr;
  };
};

}  // namespace runetest
