// Rune blocks and drawings on a fresh save: shapes and colours, the bag's filters, laying and
// lifting on the 5 x 5 board, what a board grants, the board check, and the drawings' own rules.
#include "RuneTestSupport.h"

#include "data/RandomSource.h"
#include "hero/ZevuziDodOrazeru.h"
#include "runeblocks/TetrisAwardTipsLayer.h"
#include "runeblocks/TetrisMosaicNode.h"
#include "runeblocks/TetrisSynthesisNode.h"

#include <regex>

using namespace runetest;

namespace {

using Cells = std::vector<std::pair<int, int>>;
using Board = std::map<std::pair<int, int>, std::pair<int, int>>;  // cell -> (have id, colour)

// The board text of 25 cells with the given contents, x outer and y inner as the game writes it.
std::string boardText(const Board& contents, const std::string& trailer = "")
{
  std::string text;
  for (int x = 1; x <= 5; ++x) {
    for (int y = 1; y <= 5; ++y) {
      const auto found = contents.find({x, y});
      const auto [h, k] = found == contents.end() ? std::pair<int, int>{0, 0} : found->second;
      if (!text.empty()) text += ";";
      text += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(h) + "," + std::to_string(k);
    }
  }
  return text + trailer;
}

// Every cell filled, by `blocks` different have ids (1, 2, ... in turn), colour 1.
Board fullBoard(int blocks)
{
  Board contents;
  int i = 0;
  for (int x = 1; x <= 5; ++x) {
    for (int y = 1; y <= 5; ++y) contents[{x, y}] = {1 + (i++ % blocks), 1};
  }
  return contents;
}

class RuneRules : public RuneTest {
 protected:
  // Puts the contents on the equipped drawing, as if stored so.
  void setBoard(const Board& contents)
  {
    DrawingData* drawing = board();
    drawing->assembleData = boardText(contents);
    drawing->refreshBoard();
    ASSERT_TRUE(DataController::excSqlVec(DrawingData::getUpdateSql(*drawing)));
  }
  static std::vector<int> ids(const std::vector<DrawingData*>& list)
  {
    std::vector<int> out;
    for (const DrawingData* d : list) out.push_back(d->drawingId);
    return out;
  }
};

TEST_F(RuneRules, ANewBlockDrawsItsColoursOnceAndAReloadKeepsThem)
{
  TetrisData* hook = block(kHook);
  ASSERT_NE(hook, nullptr);
  EXPECT_TRUE(std::regex_match(hook->attributeStr, std::regex("1;[1-4],1;[1-4]\\|0,1;[1-4]"))) << hook->attributeStr;
  EXPECT_EQ(hook->rowNum, 2);
  EXPECT_EQ(hook->colNum, 2);
  EXPECT_EQ(hook->colourAt(2, 1), 0) << "the gap";
  const std::string colours = hook->attributeStr;
  const int haveId = hook->haveId;
  load();
  const TetrisData* reloaded = tetris()->getTetrisByHaveId(haveId);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->attributeStr, colours);
  EXPECT_EQ(game()->getMaxHaveIdFromDb(), haveId) << "the have-id counter is saved with the block";
}

// A new block's colours are the random source's draws from 1 to 4, one per filled cell in text
// order; a stored text gives a colour only to a cell of exactly two pieces; the width is that of
// the last row.
TEST_F(RuneRules, ShapesTakeTheirColoursAndTheLastRowsWidth)
{
  const uint64_t seed = 23;
  RandomSource::getInstance()->seed(seed);
  RandomSource replay(seed);
  TetrisData fresh;
  fresh.blockPosition = "1,1,1,1,1|1,0,1,1,1|1,1,1,1,1";
  fresh.initShape();
  std::string expected;
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 5; ++c) {
      const bool filled = !(r == 2 && c == 2);
      const int colour = filled ? replay.getRandomNum(1, 4) : 0;
      EXPECT_EQ(fresh.colourAt(r, c), colour) << r << "," << c;
      if (!expected.empty()) expected += c == 1 ? "|" : ",";
      expected += filled ? "1;" + std::to_string(colour) : "0";
    }
  }
  EXPECT_EQ(fresh.attributeStr, expected);
  struct ShapeCase {
    const char* pattern;
    const char* stored;
    int rows, cols;
    std::map<std::pair<int, int>, int> colours;
  };
  const ShapeCase cases[] = {
      {"1,1|1", "1;2,1;3|1;4", 2, 1, {{{1, 1}, 2}, {{1, 2}, 3}, {{2, 1}, 4}}},
      {"1|1,1", "1;2|1;3,1;4", 2, 2, {{{1, 1}, 2}, {{2, 1}, 3}, {{2, 2}, 4}}},
      {"1,1|0,1", "1;2;3,1;4|0,1;1;", 2, 2, {{{1, 1}, 0}, {{1, 2}, 4}, {{2, 1}, 0}, {{2, 2}, 1}}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.stored);
    TetrisData stored;
    stored.blockPosition = c.pattern;
    stored.attributeStr = c.stored;
    stored.initShape();
    EXPECT_EQ(stored.rowNum, c.rows);
    EXPECT_EQ(stored.colNum, c.cols);
    EXPECT_EQ(stored.blockMap, c.colours);
    EXPECT_EQ(stored.attributeStr, c.stored) << "a stored block never draws again";
  }
}

// The bag holds 500 loose blocks; a block laid on a drawing takes no room.
TEST_F(RuneRules, TheBagHoldsFiveHundredLooseBlocks)
{
  ASSERT_EQ(tetris()->addTetris(std::vector<int>(499, kSingle)).size(), 499u);
  closeAwardTips();
  EXPECT_EQ(tetris()->getBagFreeSpace(), 1);
  TetrisData* last = block(kSingle);
  EXPECT_EQ(tetris()->getBagTetrisCount(), 500);
  EXPECT_EQ(tetris()->getBagFreeSpace(), 0);
  ASSERT_TRUE(drawings()->placeTetris(last, 0, 0));
  EXPECT_EQ(tetris()->getBagFreeSpace(), 1);
}

// The colours on the equipped board count the cells that a block covers; with no drawing to
// work on all four stay 0.
TEST_F(RuneRules, TheColourCountsAreTheCoveredCellsOfTheWorkedDrawing)
{
  setBoard({{{1, 1}, {901, 1}}, {{1, 2}, {901, 1}}, {{2, 2}, {902, 4}}, {{3, 3}, {0, 3}}, {{4, 4}, {903, 0}}});
  EXPECT_EQ(drawings()->getColorCounts(), (std::map<int, int>{{1, 2}, {2, 0}, {3, 0}, {4, 1}}));
  drawings()->setDrawingType(DrawingManager::kRacePage);
  EXPECT_EQ(drawings()->getColorCounts(), (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}))
      << "the race drawing's board is empty";
  drawings()->setDrawingType(DrawingManager::kOrdinaryPage);
  drawings()->equipDrawing(kOrdinary);  // taken off: no ordinary drawing to work on
  ASSERT_EQ(board(), nullptr);
  EXPECT_EQ(drawings()->getColorCounts(), (std::map<int, int>{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST_F(RuneRules, TheBagListsLooseBlocksByRarityAndColour)
{
  TetrisData* blue = block(kSquare, {2});
  TetrisData* mixed = block(kHook, {1, 3, 3});
  TetrisData* bar = block(kBar, {4});
  TetrisData* laid = block(kSingle, {2});
  ASSERT_TRUE(drawings()->placeTetris(laid, 0, 0));
  struct Case {
    int rare, colour;
    std::vector<TetrisData*> listed;
  };
  for (const Case& c : {Case{7, 5, {blue, mixed, bar}}, Case{1, 5, {blue, mixed}}, Case{2, 5, {bar}}, Case{7, 2, {blue}},
                        Case{7, 3, {mixed}}, Case{7, 1, {mixed}}, Case{1, 4, {}}, Case{3, 5, {}}}) {
    EXPECT_EQ(tetris()->getBagTetris(c.rare, c.colour), c.listed) << "rarity " << c.rare << ", colour " << c.colour;
  }
  EXPECT_EQ(tetris()->getBagTetrisCount(), 3);
  EXPECT_EQ(tetris()->getBagFreeSpace(), TetrisManager::kBagCapacity - 3) << "a laid block takes no room";
}

TEST_F(RuneRules, LayingFollowsTheBoardRules)
{
  struct Case {
    const char* what;
    Board before;  // other blocks (have ids 901, 902) already on the board
    int type;
    int x, y;  // anchor; (0, 0) asks for the first fit
    bool fits;
    Cells covered;
  };
  const std::vector<Case> cases = {
      {"a square on an empty board", {}, kSquare, 0, 0, true, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
      {"a square after another", {{{1, 1}, {901, 1}}, {{1, 2}, {901, 1}}, {{2, 1}, {901, 1}}, {{2, 2}, {901, 1}}},
       kSquare, 0, 0, true, {{1, 3}, {1, 4}, {2, 3}, {2, 4}}},
      {"the hook's gap over another block", {{{2, 1}, {901, 2}}}, kHook, 1, 1, true, {{1, 1}, {1, 2}, {2, 2}}},
      {"a filled cell over another block", {{{1, 1}, {901, 2}}}, kHook, 1, 1, false, {}},
      {"the first fit skips a taken anchor", {{{1, 1}, {901, 2}}}, kSingle, 0, 0, true, {{1, 2}}},
      {"a gap may not hang off the board", {}, kTail, 5, 1, false, {}},
      {"the same gap inside the board", {}, kTail, 4, 1, true, {{4, 1}}},
      {"a bar reaching x 6", {}, kBar, 4, 2, false, {}},
      {"a bar up to x 5", {}, kBar, 3, 2, true, {{3, 2}, {4, 2}, {5, 2}}},
      {"a post reaching y 6", {}, kPost, 2, 4, false, {}},
      {"a full board", fullBoard(2), kSingle, 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setBoard(c.before);
    TetrisData* b = block(c.type, {3});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(drawings()->placeTetris(b, c.x, c.y), c.fits);
    EXPECT_EQ(cellsOf(b), c.covered);
    EXPECT_EQ(b->equipDrawingId, c.fits ? board()->drawingId : 0);
    EXPECT_EQ(storedDrawingOf(b), b->equipDrawingId) << "the block's row follows";
    EXPECT_EQ(storedBoard(board()->drawingId), board()->assembleData) << "the drawing's row follows";
    for (const auto& cell : c.covered) EXPECT_EQ(board()->contentAt(cell.first, cell.second).second, 3);
    ASSERT_TRUE(tetris()->removeTetris({b}));
  }
}

TEST_F(RuneRules, AMoveWhereTheBlockDoesNotFitLiftsItIntoTheBag)
{
  TetrisData* square = block(kSquare, {1});
  TetrisData* single = block(kSingle, {2});
  ASSERT_TRUE(drawings()->placeTetris(square, 0, 0));
  ASSERT_TRUE(drawings()->placeTetris(single, 3, 1));
  EXPECT_FALSE(drawings()->placeTetris(square, 2, 1)) << "(3, 1) is taken";
  EXPECT_TRUE(cellsOf(square).empty());
  EXPECT_EQ(square->equipDrawingId, 0);
  EXPECT_EQ(storedDrawingOf(square), 0);
  EXPECT_EQ(tetris()->getBagTetris(7, 5), std::vector<TetrisData*>{square});
  VornBuffManager* buffs = VornBuffManager::getInstance();
  EXPECT_EQ(buffs->findBuff(kColourBuff[0]), nullptr) << "the lifted block's buffs left with it";
  ASSERT_NE(buffs->findBuff(kColourBuff[1]), nullptr);
  EXPECT_EQ(buffs->findBuff(kColourBuff[1])->stackCount, 1);
  // Moved within its own cells: the block may overlap where it was.
  ASSERT_TRUE(drawings()->placeTetris(square, 1, 1));
  EXPECT_TRUE(drawings()->placeTetris(square, 1, 2));
  EXPECT_EQ(cellsOf(square), (Cells{{1, 2}, {1, 3}, {2, 2}, {2, 3}}));
  drawings()->removeTetrisFromDrawing(square, true);
  EXPECT_TRUE(cellsOf(square).empty());
  EXPECT_EQ(cellsOf(single), (Cells{{3, 1}}));
}

TEST_F(RuneRules, ABoardGrantsAColourBuffPerCellAndATalentOnlyWhenFull)
{
  struct Case {
    const char* what;
    std::string text;
    int level;
    size_t talentEntries;
  };
  Board nine = fullBoard(9);
  Board notFull = fullBoard(25);
  notFull[{5, 5}] = {0, 0};
  const std::vector<Case> cases = {
      {"9 blocks, conditions 5;10;15", boardText(nine), 1, 3},
      {"10 blocks", boardText(fullBoard(10)), 2, 3},
      {"4 blocks", boardText(fullBoard(4)), 0, 3},
      {"25 blocks", boardText(fullBoard(25)), 3, 3},
      {"one empty cell", boardText(notFull), 0, 0},
      {"a trailing separator", boardText(fullBoard(10), ";"), 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawingData* drawing = board();
    drawing->assembleData = c.text;
    drawing->refreshBoard();
    EXPECT_EQ(drawing->talentLevel, c.level);
    EXPECT_EQ(drawing->talentBuffMap.size(), c.talentEntries);
    EXPECT_EQ(drawing->boardMap.size(), 25u);
  }
  Board six;
  for (int y = 1; y <= 5; ++y) six[{1, y}] = {7, 2};
  six[{2, 1}] = {8, 2};
  six[{3, 3}] = {9, 4};
  board()->assembleData = boardText(six);
  board()->refreshBoard();
  ASSERT_EQ(board()->blockBuffMap.size(), 2u);
  EXPECT_EQ(board()->blockBuffMap.at(kColourBuff[1])->stackCount, 6);
  EXPECT_EQ(board()->blockBuffMap.at(kColourBuff[3])->stackCount, 1);
  EXPECT_EQ(board()->blockCount, 3);
}

TEST_F(RuneRules, TheBoardCheckNamesTheFirstFault)
{
  std::string short24 = boardText({});
  short24 = short24.substr(0, short24.rfind(';'));
  std::string xSix = boardText({});
  xSix.replace(0, 7, "6,1,0,0");
  std::string three = boardText({});
  three.replace(0, 7, "1,1,0");
  std::string colourFive = boardText({{{2, 3}, {5, 5}}});
  EXPECT_EQ(DrawingManager::boardTextError(short24), "error drawingStr.size is not 25!!24!!");
  EXPECT_EQ(DrawingManager::boardTextError(xSix), "x,y,color  error! x=6y=1color=0");
  EXPECT_EQ(DrawingManager::boardTextError(three), "box content size not 4!");
  EXPECT_EQ(DrawingManager::boardTextError(colourFive), "x,y,color  error! x=2y=3color=5");
  EXPECT_EQ(DrawingManager::boardTextError(boardText({{{5, 5}, {3, 4}}})), "");
  EXPECT_FALSE(drawings()->checkDrawingStr(short24));
  EXPECT_TRUE(drawings()->checkDrawingStr(boardText({})));
}

TEST_F(RuneRules, TheFirstStartOwnsTwoDrawingsAndSortsOwnedFirst)
{
  EXPECT_EQ(ids(drawings()->getDrawings()), (std::vector<int>{kRace, kOrdinary, kRare5, 8000304, kBought}));
  EXPECT_EQ(storedRows("drawing_tetris_table"), 5);
  for (const DrawingData* d : drawings()->getDrawings()) {
    const bool start = d->drawingId == kOrdinary || d->drawingId == kRace;
    EXPECT_EQ(d->isActivation, start ? 1 : 0) << d->drawingId;
    EXPECT_EQ(d->isEquip, start ? 1 : 0) << d->drawingId;
    EXPECT_EQ(d->assembleData, DrawingData::emptyBoardText());
  }
  EXPECT_EQ(drawings()->getDrawing(kRare5)->nameColor, cocos2d::Color3B(236, 127, 63)) << "rarity 5 as rarity 4";
  // A new entry of the table gets its default row; the stored ones keep their values.
  cocos2d::ValueMap more = fixtureDrawings();
  more["8000309"] = drawingEntry(3, 2, 10);
  drawings()->equipDrawing(kOrdinary);
  drawings()->setDrawingPlist(more);
  drawings()->loadData();
  EXPECT_EQ(storedRows("drawing_tetris_table"), 6);
  EXPECT_EQ(drawings()->getDrawing(kOrdinary)->isEquip, 0) << "kept as stored";
  EXPECT_EQ(drawings()->getDrawing(8000309)->isActivation, 0);
}

TEST_F(RuneRules, OneOrdinaryDrawingIsEquippedAndTheRaceDrawingCountsForRaceSeven)
{
  drawings()->activateDrawing(drawings()->getDrawing(kBought));
  EXPECT_EQ(ids(drawings()->getUnequippedDrawings()), (std::vector<int>{kBought}));
  drawings()->equipDrawing(kBought);
  EXPECT_EQ(board()->drawingId, kBought);
  EXPECT_EQ(drawings()->getDrawing(kOrdinary)->isEquip, 0);
  EXPECT_EQ(drawings()->getDrawing(kRace)->isEquip, 1);
  drawings()->equipDrawing(kRare5);  // locked: only takes the equipped one off
  EXPECT_EQ(board(), nullptr);
  drawings()->equipDrawing(kOrdinary);
  drawings()->equipDrawing(kOrdinary);
  EXPECT_EQ(board(), nullptr) << "choosing the equipped drawing takes it off";
  drawings()->equipDrawing(kOrdinary);

  ZevuziDodOrazeru* races = ZevuziDodOrazeru::getInstance();
  ASSERT_EQ(races->getSetOffRace(), nullptr) << "no race in use counts as race 1";
  EXPECT_EQ(ids(drawings()->getActiveDrawings()), (std::vector<int>{kOrdinary}));
  EXPECT_EQ(ids(drawings()->getShownDrawings()).size(), 4u);
  drawings()->setDrawingType(DrawingManager::kRacePage);
  EXPECT_EQ(board()->drawingId, kRace);
  // The race page works on the race drawing only, and only while it is owned and equipped.
  DrawingData unowned = *drawings()->getDrawing(kRace);
  unowned.isActivation = 0;
  unowned.isEquip = 0;
  ASSERT_TRUE(DataController::excSqlVec(DrawingData::getUpdateSql(unowned)));
  drawings()->loadData();
  EXPECT_EQ(board(), nullptr);
  unowned.isActivation = 1;
  unowned.isEquip = 1;
  ASSERT_TRUE(DataController::excSqlVec(DrawingData::getUpdateSql(unowned)));
  drawings()->loadData();
  ASSERT_NE(board(), nullptr);
  EXPECT_EQ(board()->drawingId, kRace);
  races->unlockRace(7);
  races->setRaceInUse(7);
  EXPECT_EQ(ids(drawings()->getActiveDrawings()), (std::vector<int>{kRace, kOrdinary}));
  EXPECT_EQ(ids(drawings()->getShownDrawings()).size(), 5u);
  races->setRaceInUse(1);
}

TEST_F(RuneRules, ActivatingKeepsAnOwnedDrawingAsItIs)
{
  TetrisData* single = block(kSingle, {1});
  ASSERT_TRUE(drawings()->placeTetris(single, 0, 0));
  DrawingData fresh;
  fresh.drawingId = kOrdinary;
  fresh.initConfig(drawings()->getDrawingConfig(kOrdinary));
  drawings()->activateDrawing(&fresh);
  EXPECT_EQ(cellsOf(single), (Cells{{1, 1}})) << "an owned drawing keeps its board";
  fresh.drawingId = kRare5;
  drawings()->activateDrawing(&fresh);
  const DrawingData* bought = drawings()->getDrawing(kRare5);
  EXPECT_EQ(bought->isActivation, 1);
  EXPECT_EQ(bought->isEquip, 0);
  EXPECT_EQ(bought->assembleData, DrawingData::emptyBoardText());
}

TEST_F(RuneRules, TheEquippedBoardsBuffsReachTheHeroAndLeaveWithTheBlocks)
{
  VornBuffManager* buffs = VornBuffManager::getInstance();
  TetrisData* square = block(kSquare, {2, 2, 2, 4});
  ASSERT_TRUE(drawings()->placeTetris(square, 0, 0));
  ASSERT_NE(buffs->findBuff(kColourBuff[1]), nullptr);
  EXPECT_EQ(buffs->findBuff(kColourBuff[1])->stackCount, 3);
  EXPECT_EQ(buffs->findBuff(kColourBuff[3])->stackCount, 1);
  EXPECT_EQ(buffs->findBuff(kColourBuff[0]), nullptr);
  // A relaunch lays the same board and the same buffs (the reload frees the old records).
  const int haveId = square->haveId;
  load();
  TetrisData* reloaded = tetris()->getTetrisByHaveId(haveId);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(cellsOf(reloaded).size(), 4u);
  ASSERT_NE(buffs->findBuff(kColourBuff[1]), nullptr);
  EXPECT_EQ(buffs->findBuff(kColourBuff[1])->stackCount, 3);
  drawings()->removeTetrisFromDrawing(reloaded, true);
  EXPECT_EQ(buffs->findBuff(kColourBuff[1]), nullptr);
  EXPECT_EQ(buffs->findBuff(kColourBuff[3]), nullptr);
}

TEST_F(RuneRules, AFullBoardPutsItsTalentOnTheHero)
{
  // Five posts fill y 1-3, two squares and two singles the rest: nine blocks, level 1.
  VornBuffManager* buffs = VornBuffManager::getInstance();
  for (int x = 1; x <= 5; ++x) ASSERT_TRUE(drawings()->placeTetris(block(kPost, {1}), x, 1));
  TetrisData* square = block(kSquare, {2});
  ASSERT_TRUE(drawings()->placeTetris(square, 1, 4));
  ASSERT_TRUE(drawings()->placeTetris(block(kSquare, {2}), 3, 4));
  ASSERT_TRUE(drawings()->placeTetris(block(kSingle, {3}), 5, 4));
  EXPECT_EQ(board()->talentLevel, 0) << "one cell is still free";
  EXPECT_EQ(buffs->findBuff(kTalentBuff[0]), nullptr);
  ASSERT_TRUE(drawings()->placeTetris(block(kSingle, {3}), 0, 0));
  EXPECT_EQ(board()->blockCount, 9);
  EXPECT_EQ(board()->talentLevel, 1);
  EXPECT_NE(buffs->findBuff(kTalentBuff[0]), nullptr);
  EXPECT_EQ(buffs->findBuff(kColourBuff[0])->stackCount, 15);
  // Four singles in the place of a square: twelve blocks, level 2.
  drawings()->removeTetrisFromDrawing(square, true);
  EXPECT_EQ(buffs->findBuff(kTalentBuff[0]), nullptr) << "a board with free cells has no talent";
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(drawings()->placeTetris(block(kSingle, {4}), 0, 0));
  EXPECT_EQ(board()->talentLevel, 2);
  EXPECT_NE(buffs->findBuff(kTalentBuff[1]), nullptr);
  EXPECT_EQ(buffs->findBuff(kTalentBuff[0]), nullptr);
}

// A colour's bonus on the mosaic board: its buff's value times the filled cells, in hundredths of
// a percent, plus the effect-423 bonus once per cell (once with no cell); two decimals.
TEST(RuneTexts, TheColourBonusCountsItsCellsAndTheExtraBonusOncePerCell)
{
  struct Case {
    int value, cells;
    float bonus;
    const char* shown;
  };
  const Case cases[] = {
      {150, 3, 0.0f, "4.50%"},  // 150 x 3 / 100
      {150, 3, 0.5f, "6.00%"},  // 4.50 + 0.5 x 3
      {150, 0, 0.5f, "2.00%"},  // no cell: the value once, the bonus once
      {7, 1, 0.0f, "0.07%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TetrisMosaicNode::bonusText(c.value, c.cells, c.bonus), c.shown) << c.value << " x " << c.cells << " + " << c.bonus;
  }
}

// The synthesis rate line: hundredths of a percent to whole percent, a half rounded up.
TEST(RuneTexts, TheSynthesisRateRoundsHalfAwayFromZero)
{
  const std::pair<int, int> cases[] = {{49, 0}, {50, 1}, {149, 1}, {150, 2}, {10000, 100}, {0, 0}};
  for (const auto& [rate, shown] : cases) EXPECT_EQ(TetrisSynthesisNode::ratePercent(rate), shown) << rate;
}

// The award tips' tiles, 88 apart on a 500 x 300 banner: a short row centred (40 right of the
// middle, where the tile's box is drawn from), at most seven to a row, a second row 88 lower.
TEST(RuneTexts, AwardTilesSitInCentredRowsOfSeven)
{
  const float w = 500;
  const float h = 300;
  const float fullRow = (w - 6 * 88) / 2 + 40;  // 26
  struct Case {
    int i, n;
    cocos2d::Vec2 at;
  };
  const Case cases[] = {
      {0, 1, {w / 2 + 40, h / 2 + 60}},
      {1, 2, {(w - 88) / 2 + 40 + 88, h / 2 + 60}},
      {6, 7, {fullRow + 6 * 88, h / 2 + 60}},
      {0, 8, {fullRow, h / 2 + 104}},
      {7, 8, {fullRow, h / 2 + 104 - 88}},
      {13, 14, {fullRow + 6 * 88, h / 2 + 104 - 88}},
  };
  for (const Case& c : cases) {
    const cocos2d::Vec2 at = TetrisAwardTipsLayer::tilePosition(c.i, c.n, w, h);
    EXPECT_FLOAT_EQ(at.x, c.at.x) << c.i << " of " << c.n;
    EXPECT_FLOAT_EQ(at.y, c.at.y) << c.i << " of " << c.n;
  }
}

}  // namespace
