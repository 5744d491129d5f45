// Killed at any write, a synthesis keeps its price, its inputs and its output together, and a laid
// block's row agrees with its drawing's board.
#include "RuneTestSupport.h"

#include "../save/SaveSafetySupport.h"

#include "data/RandomSource.h"

using namespace runetest;

namespace {

using RuneKill = RuneTest;

// A query that yields no number reads as 0, because atoi returns 0 for text without leading
// digits.
int stored(const std::string& sql) { return std::atoi(savesafety::queryValue(sql).c_str()); }

TEST_F(RuneKill, ASynthesisIsPaidAndMadeWholeOrNotAtAll)
{
  cocos2d::ValueMap table = fixtureBlocks();
  // The last argument is the gem price: the 50 gems set below become 50 - 20 = 30 once the
  // synthesis is paid.
  table["5"] = blockType(1, "1", 10000, 20);
  tetris()->setTetrisPlist(table);
  setBalances(0, 50, 0, 0);
  const std::vector<TetrisData*> three = {block(5), block(kSingle), block(kSingle)};
  // Read after the three inputs exist, so the synthesized block must get counter + 1.
  const int counter = game()->getMaxHaveIdFromDb();
  savesafety::killAtEachWrite(
      [&three] {
        // Seeding inside the action makes its draws the same whenever it runs.
        RandomSource::getInstance()->seed(11);
        (void)TetrisManager::getInstance()->compoundTetris(three);
      },
      [counter] {
        const int gems = stored("select _gems from table_root_table");
        const int blocks = stored("select count(*) from tetris_table");
        const int rarer = stored("select count(*) from tetris_table where tetris_id in (11, 12)");
        // The gem balance decides which state to expect: 50 means unpaid, so all three inputs
        // remain and neither 11 nor 12 exists.
        if (gems == 50) {
          EXPECT_EQ(blocks, 3) << "no block went without the price";
          EXPECT_EQ(rarer, 0);
          return false;
        }
        EXPECT_EQ(gems, 30);
        EXPECT_EQ(blocks, 1) << "the price was taken with the inputs";
        EXPECT_EQ(rarer, 1);
        EXPECT_EQ(stored("select max(tetris_hava_id) from tetris_table"), counter + 1);
        // A saved counter below the newest row's id could hand that id out again.
        EXPECT_GE(GameController::getInstance()->getMaxHaveIdFromDb(), counter + 1)
            << "the have-id counter is saved with the new block";
        return true;
      });
}

TEST_F(RuneKill, ALaidBlockAndItsBoardAreWrittenTogether)
{
  TetrisData* square = block(kSquare, {2});
  const int haveId = square->haveId;
  savesafety::killAtEachWrite([square] { (void)DrawingManager::getInstance()->placeTetris(square, 2, 2); },
                  [haveId] {
                    const int on = stored("select tetris_equip_drawing_id from tetris_table where tetris_hava_id = " +
                                          std::to_string(haveId));
                    const std::string board =
                        savesafety::queryValue("select drawing_assemble_data from drawing_tetris_table where drawing_id = 8000301");
                    // A cell is stored as x,y,have id,colour, so the anchor cell of this colour 2
                    // square at (2, 2) reads "2,2,<have id>,2".
                    const bool inBoard = board.find("2,2," + std::to_string(haveId) + ",2") != std::string::npos;
                    // Comparing the two flags accepts both rows old or both new, and fails if only
                    // one was written.
                    EXPECT_EQ(inBoard, on == kOrdinary) << board;
                    return on == kOrdinary;
                  });
}

}  // namespace
