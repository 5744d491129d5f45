// Synthesis and transfer with a seeded random source: what is taken, what is made and what is paid;
// and buying a drawing with diamonds.
#include "RuneTestSupport.h"

#include "data/RandomSource.h"
#include "ui/TipsLayer.h"

using namespace runetest;

namespace {

// Fixture that predicts random results instead of avoiding them. A test seeds the game's source,
// works out the coming draws from a twin stream, runs the trade, then compares bag, database and
// diamonds with the prediction.
class RuneTrade : public RuneTest {
 protected:
  // The draws of the game's random source after seeding it with seed, replayed.
  struct Replay {
    // Both sources get the same seed, but draws made here come from the private stream, so
    // predicting does not advance the game's own sequence. The prediction holds only while the
    // test asks for the same ranges in the same order as the game does. Build it after the blocks,
    // so that nothing done while making them can shift the sequence.
    explicit Replay(uint64_t seed) : stream(seed) { RandomSource::getInstance()->seed(seed); }
    int draw(int from, int to) { return stream.getRandomNum(from, to); }
    RandomSource stream;
  };
  static std::vector<int> haveIds(const std::vector<TetrisData*>& blocks)
  {
    std::vector<int> out;
    for (const TetrisData* b : blocks) out.push_back(b->haveId);
    return out;
  }
  static std::vector<int> allHaveIds() { return haveIds(tetris()->getAllTetris()); }
  static int storedBlocks() { return storedRows("tetris_table"); }
  // A seed whose first draw from 1 to 10000 lies above limit (the synthesis draw).
  static uint64_t seedDrawingAbove(int limit)
  {
    // The search has no upper bound: limit must stay below the scale of 10000, or no draw can
    // exceed it and the loop never ends. With limit 1, a seed is rejected only if its first draw
    // is 1.
    for (uint64_t seed = 1;; ++seed) {
      RandomSource probe(seed);
      if (probe.getRandomNum(1, TetrisManager::kSuccessScale) > limit) return seed;
    }
  }
};

TEST_F(RuneTrade, ASureSynthesisTurnsThreeBlocksIntoOneOfTheNextRarity)
{
  setBalances(0, 30, 0, 0);
  TetrisData* a = block(kSquare);
  TetrisData* b = block(kSingle);
  TetrisData* c = block(kTail);
  // A new block takes the id one above the highest so far, so this is read after the three
  // ingredients exist and before the synthesis.
  const int before = game()->getMaxHaveId();
  RefreshCount refreshes;
  Replay replay(41);
  // The success draw comes first and has to be replayed even though this synthesis cannot fail;
  // without it, k would be predicted from the wrong position in the sequence.
  const int d = replay.draw(1, 10000);
  ASSERT_LE(d, 10000);
  const int k = replay.draw(1, 2);  // of the rarity-2 types, in the table's own order
  EXPECT_EQ(tetris()->compoundTetris({a, b, c}), TetrisManager::Outcome::Succeeded);
  const auto all = tetris()->getAllTetris();
  ASSERT_EQ(all.size(), 1u);
  // Draws count from 1 and the list from 0: k = 2 means the entry at index 1.
  EXPECT_EQ(all.front()->tetrisId, tetris()->typesOfRarity(2)[k - 1]);
  EXPECT_EQ(all.front()->rare, 2);
  EXPECT_EQ(all.front()->haveId, before + 1);
  EXPECT_EQ(storedBlocks(), 1);
  EXPECT_EQ(diamonds(), 30) << "the square costs nothing";
  EXPECT_EQ(refreshes.count, 1);
}

TEST_F(RuneTrade, AFailedSynthesisKeepsOnlyTheFirstBlockAndStillCosts)
{
  setBalances(0, 12, 0, 0);
  TetrisData* first = block(kHook);  // rate 1 of 10000, cost 5
  TetrisData* second = block(kSquare);
  TetrisData* third = block(kSingle);
  ASSERT_TRUE(first && second && third);
  // Id and colours are copied before the trade, so the later checks compare with the earlier state
  // rather than reading it through the block's pointer.
  const int kept = first->haveId;
  const std::string colours = first->attributeStr;
  RefreshCount refreshes;
  (void)Replay(seedDrawingAbove(1));
  // The seeded draw is at least 2 and the hook's rate is 1, so the failure is certain.
  EXPECT_EQ(tetris()->compoundTetris({first, second, third}), TetrisManager::Outcome::Failed);
  EXPECT_EQ(allHaveIds(), std::vector<int>{kept});
  const TetrisData* survivor = tetris()->getTetrisByHaveId(kept);
  ASSERT_NE(survivor, nullptr);
  EXPECT_EQ(survivor->attributeStr, colours);
  EXPECT_EQ(storedBlocks(), 1);
  // 12 - 5 = 7: the cost is taken although nothing was made.
  EXPECT_EQ(diamonds(), 7);
  EXPECT_EQ(storedDiamonds(), 7);
  EXPECT_EQ(refreshes.count, 1);
}

TEST_F(RuneTrade, ARateIsTheChanceOutOfTenThousand)
{
  // The rate of the first block decides: the draw d fails exactly when rate < d.
  for (int rate : {1, 2500, 9999}) {
    SCOPED_TRACE(rate);
    cocos2d::ValueMap table = fixtureBlocks();
    table["5"] = blockType(1, "1", rate, 0);
    tetris()->setTetrisPlist(table);
    for (uint64_t seed : {3u, 17u, 99u}) {
      const std::vector<TetrisData*> three = {block(5), block(kSingle), block(kSingle)};
      Replay replay(seed);
      // With rate 9999 only a draw of 10000 fails; with rate 1 only a draw of 1 succeeds.
      const bool expected = rate >= replay.draw(1, 10000);
      EXPECT_EQ(tetris()->compoundTetris(three),
                expected ? TetrisManager::Outcome::Succeeded : TetrisManager::Outcome::Failed)
          << "seed " << seed;
      // Success and failure both leave a block behind, so the bag is emptied before the next seed.
      ASSERT_TRUE(tetris()->removeTetris(tetris()->getAllTetris()));
    }
  }
}

// At the edge: a rate equal to the draw succeeds, one below it fails.
TEST_F(RuneTrade, ARateEqualToTheDrawSucceeds)
{
  // A draw above 1 keeps the lower rate, d - 1, at 1 or more. If d is 2, the rates tried are 2 and
  // 1.
  const uint64_t seed = seedDrawingAbove(1);
  const int d = Replay(seed).draw(1, TetrisManager::kSuccessScale);
  for (const auto& [rate, outcome] : {std::pair{d, TetrisManager::Outcome::Succeeded}, {d - 1, TetrisManager::Outcome::Failed}}) {
    SCOPED_TRACE(rate);
    cocos2d::ValueMap table = fixtureBlocks();
    table["5"] = blockType(1, "1", rate, 0);
    tetris()->setTetrisPlist(table);
    const std::vector<TetrisData*> three = {block(5), block(kSingle), block(kSingle)};
    // Seeded again in each round, because the previous synthesis has already used up the draw.
    RandomSource::getInstance()->seed(seed);
    EXPECT_EQ(tetris()->compoundTetris(three), outcome);
    ASSERT_TRUE(tetris()->removeTetris(tetris()->getAllTetris()));
  }
}

// A cost written below zero is charged by its size; the first block's cost is the one paid.
TEST_F(RuneTrade, ANegativeCostIsChargedByItsSize)
{
  cocos2d::ValueMap table = fixtureBlocks();
  // Rate 10000 covers the whole range of draws, so only the cost can decide the outcome.
  table["5"] = blockType(1, "1", 10000, -6);
  tetris()->setTetrisPlist(table);
  setBalances(0, 5, 0, 0);
  // Five diamonds would pay for the hook in second place but not the 6 of the first block. The
  // refusal leaves the blocks in place, so the same list is used again once the balance is 10.
  const std::vector<TetrisData*> poor = {block(5), block(kHook), block(kSingle)};
  EXPECT_EQ(tetris()->compoundTetris(poor), TetrisManager::Outcome::CannotPay);
  EXPECT_EQ(diamonds(), 5);
  setBalances(0, 10, 0, 0);
  EXPECT_EQ(tetris()->compoundTetris(poor), TetrisManager::Outcome::Succeeded);
  EXPECT_EQ(diamonds(), 4) << "6 taken, not the hook's 5";
}

TEST_F(RuneTrade, ASynthesisThePlayerCannotPayChangesNothing)
{
  // One diamond short of the hook's cost of 5.
  setBalances(0, 4, 0, 0);
  const std::vector<TetrisData*> three = {block(kHook), block(kSingle), block(kSingle)};
  const auto ids = allHaveIds();
  RefreshCount refreshes;
  EXPECT_EQ(tetris()->compoundTetris(three), TetrisManager::Outcome::CannotPay);
  EXPECT_EQ(allHaveIds(), ids);
  EXPECT_EQ(storedBlocks(), 3);
  EXPECT_EQ(diamonds(), 4);
  EXPECT_EQ(refreshes.count, 0);
  EXPECT_TRUE(shown<TipsLayer>()) << "the shortage dialog shows";
  // The balance is still too low here, yet the answer is NotActed: the number of blocks is checked
  // before the price.
  EXPECT_EQ(tetris()->compoundTetris({three[0], three[1]}), TetrisManager::Outcome::NotActed) << "two are not three";
}

TEST_F(RuneTrade, ATransferTradesTwoBlocksForANewOneOfTheSameRarity)
{
  TetrisData* bar = block(kBar);
  TetrisData* post = block(kPost);
  (void)block(kSingle);
  const int before = game()->getMaxHaveId();
  RefreshCount refreshes;
  Replay replay(7);
  // A transfer has no success draw; its first draw already picks the type.
  const int k = replay.draw(1, 2);
  EXPECT_TRUE(tetris()->transTetris({bar, post}));
  // Three blocks, less the two traded, plus the new one.
  EXPECT_EQ(tetris()->getBagTetrisCount(), 2);
  TetrisData* made = tetris()->getTetrisByHaveId(before + 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->tetrisId, tetris()->typesOfRarity(2)[k - 1]);
  EXPECT_EQ(made->rare, 2);
  EXPECT_EQ(storedBlocks(), 2);
  EXPECT_EQ(refreshes.count, 1);
  EXPECT_FALSE(tetris()->transTetris({made})) << "one is not two";
  EXPECT_EQ(refreshes.count, 1);
  // The first block's rarity decides what is made.
  for (const auto& [firstType, rarity] : {std::pair{kSingle, 1}, {kBar, 2}}) {
    SCOPED_TRACE(firstType);
    TetrisData* first = block(firstType);
    // The second block has the other rarity, so a result that followed it instead of the first
    // would be noticed.
    TetrisData* second = block(firstType == kSingle ? kBar : kSingle);
    // Read after both blocks are made, since each of them raises the highest id.
    const int next = game()->getMaxHaveId() + 1;
    ASSERT_TRUE(tetris()->transTetris({first, second}));
    ASSERT_NE(tetris()->getTetrisByHaveId(next), nullptr);
    EXPECT_EQ(tetris()->getTetrisByHaveId(next)->rare, rarity);
  }
}

// Lists longer than the trade takes do nothing at all.
TEST_F(RuneTrade, TooManyBlocksTradeNothing)
{
  setBalances(0, 30, 0, 0);
  // The square in front is sure and free, which leaves the length of the list as the only ground
  // for refusal.
  const std::vector<TetrisData*> four = {block(kSquare), block(kSingle), block(kSingle), block(kSingle)};
  const auto ids = allHaveIds();
  RefreshCount refreshes;
  EXPECT_EQ(tetris()->compoundTetris(four), TetrisManager::Outcome::NotActed);
  // Three blocks suit a synthesis but are one too many for a transfer.
  EXPECT_FALSE(tetris()->transTetris({four[0], four[1], four[2]}));
  EXPECT_EQ(allHaveIds(), ids);
  EXPECT_EQ(storedBlocks(), 4);
  EXPECT_EQ(diamonds(), 30);
  EXPECT_EQ(refreshes.count, 0);
}

TEST_F(RuneTrade, AnItemGrantsARandomBlockOfItsRarity)
{
  Replay replay(5);
  const int k = replay.draw(1, 2);
  tetris()->addRandomTetrisByRare(2);
  ASSERT_EQ(tetris()->getAllTetris().size(), 1u);
  EXPECT_EQ(tetris()->getAllTetris().front()->tetrisId, tetris()->typesOfRarity(2)[k - 1]);
  tetris()->addRandomTetrisByRare(9);
  EXPECT_EQ(tetris()->getAllTetris().size(), 1u) << "no type of rarity 9";
}

TEST_F(RuneTrade, BuyingADrawingPaysAndActivatesTogether)
{
  setBalances(0, 150, 0, 0);
  EXPECT_TRUE(drawings()->buyDrawing(drawings()->getDrawing(kBought), 100));
  EXPECT_EQ(storedDiamonds(), 50);
  EXPECT_EQ(drawings()->getDrawing(kBought)->isActivation, 1);
  // The activation is read from the table too, so a change made only in memory would not pass.
  EXPECT_EQ(queryInt("select drawing_is_activation from drawing_tetris_table where drawing_id = 8000302"), 1);
  EXPECT_FALSE(drawings()->buyDrawing(drawings()->getDrawing(kBought), 100)) << "an owned drawing is not sold twice";
  EXPECT_EQ(storedDiamonds(), 50);
}

}  // namespace
