// What the smithy and the warehouse write: analysis (also under a kill), smelting and the purchase
// of warehouse blocks, each read back from the save.
#include "SmithyTestSupport.h"

#include "../support/KillChild.h"

#include "items/EquipmentData.h"
#include "town/EquipAnalysis.h"
#include "town/SmeltingYield.h"
#include "town/WarehouseSlots.h"

#include <cmath>
#include <unistd.h>

using namespace smithytest;

namespace {

class Analysis : public SmithyTest {
 protected:
  static const cocos2d::ValueMap& repair() { return bag()->getRepairDict(); }
  // The repair table's rule: 2L + Q of the common material, Q - 2 (none below 3) of the fine one.
  static int ermnCost(GoodsData* piece) { return 2 * piece->level + piece->getRare(); }
  // For level 10 and quality 3 the two helpers give 2 * 10 + 3 = 23 and 3 - 2 = 1. Quality 1 would
  // come out as -1 and is clamped to 0, so a price is never a credit.
  static int ermsCost(GoodsData* piece) { return std::max(0, piece->getRare() - 2); }
  // Stands in for the pool draw: it ignores both arguments and returns the given id each time, so
  // the test decides the award. An id of 0 plays the pool that gives nothing.
  static EquipAnalysis::PoolDraw drawing(int goodsId)
  {
    return [goodsId](int, int) { return goodsId; };
  }
};

TEST_F(Analysis, ExactBalancesPayForANewPieceInPlaceOfTheOld)
{
  GoodsData* piece = add(kBlade);
  ASSERT_NE(piece, nullptr);
  // Kept before the call, because a successful analysis drops the piece from the bag and its
  // pointer must not be relied on afterwards.
  const int oldHaveId = piece->getHaveId();
  setSmithy(1, ermnCost(piece), ermsCost(piece), 0, 0);
  // With quality 2 or less this price would be 0, and the later check that the balance fell to 0
  // would prove nothing.
  ASSERT_GT(ermsCost(piece), 0);
  const EquipAnalysis::Result result = EquipAnalysis::analyse(piece, repair(), 1, drawing(kSword));
  ASSERT_EQ(result.outcome, EquipAnalysis::Outcome::Analysed);
  EXPECT_EQ(stored("_ermn"), 0);
  EXPECT_EQ(stored("_erms"), 0);
  EXPECT_EQ(storedHaveId(oldHaveId), 0) << "the analysed piece left the save";
  EXPECT_EQ(storedEquipment(kSword), 1);
  ASSERT_NE(result.made, nullptr);
  EXPECT_TRUE(result.made->wasGoldPoint());
  EXPECT_GE(result.made->getRare(), 3);
  // The new piece must replace the old one among the owned goods as well as in the save, or the
  // two would disagree until the next load.
  EXPECT_EQ(ownedCount(kBlade), 0);
  EXPECT_EQ(ownedCount(kSword), 1);
}

TEST_F(Analysis, NothingChangesWhenABalanceIsShortOrThePoolGivesNothing)
{
  GoodsData* piece = add(kBlade);
  const int haveId = piece->getHaveId();
  // The first two rows miss one balance by a single unit while the other is exact. The last two
  // hold 99 of both, so only the award can stop them.
  struct Case {
    const char* name;
    int ermn, erms, award;
    EquipAnalysis::Outcome outcome;
  } const cases[] = {
      {"one ermn short", ermnCost(piece) - 1, ermsCost(piece), kSword, EquipAnalysis::Outcome::NotEnough},
      {"one erms short", ermnCost(piece), ermsCost(piece) - 1, kSword, EquipAnalysis::Outcome::NotEnough},
      {"no award", 99, 99, 0, EquipAnalysis::Outcome::NoAward},
      {"an award that makes nothing", 99, 99, 99999, EquipAnalysis::Outcome::NoAward},
  };
  // One piece serves all the rows: each refusal has to leave it in place for the next. The
  // balances are set afresh every round.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setSmithy(1, c.ermn, c.erms, 0, 0);
    EXPECT_EQ(EquipAnalysis::analyse(piece, repair(), 1, drawing(c.award)).outcome, c.outcome);
    EXPECT_EQ(stored("_ermn"), c.ermn);
    EXPECT_EQ(stored("_erms"), c.erms);
    EXPECT_EQ(storedHaveId(haveId), 1);
    EXPECT_EQ(storedEquipment(), 1);
  }
  // A goods outside the bag's smithy list never counts.
  GoodsData* potion = add(craftingtest::kPotion);
  // The balances are still 99 and 99 from the last row and the draw would give a sword, so neither
  // of them explains this refusal.
  EXPECT_EQ(EquipAnalysis::analyse(potion, repair(), 1, drawing(kSword)).outcome, EquipAnalysis::Outcome::NotCounted);
}

TEST_F(Analysis, AFullBagRefusesBeforeAnythingIsTaken)
{
  GoodsData* piece = add(kBlade);
  // The cap of 500 ends the loop if the bag never reports full; the assertion below then fails
  // instead of the test hanging.
  for (int i = 0; i < 500 && !bag()->isBagFull(); ++i) add(kDagger);
  ASSERT_TRUE(bag()->isBagFull());
  setSmithy(1, 99, 99, 0, 0);
  // Counted after filling, since the number of rows depends on how many daggers the bag took.
  const int rows = storedEquipment();
  // An analysis would free one place and use one, yet a full bag is still refused, with the blade
  // and the balances untouched.
  EXPECT_EQ(EquipAnalysis::analyse(piece, repair(), 1, drawing(kSword)).outcome, EquipAnalysis::Outcome::BagFull);
  EXPECT_EQ(stored("_ermn"), 99);
  EXPECT_EQ(storedEquipment(), rows);
  EXPECT_EQ(storedEquipment(kSword), 0);
}

// Analyses forever, alternating the two pieces of the same level and quality.
[[noreturn]] void analyseForever(int readyPipe)
{
  // There is no way out on success: the loop runs in the child process until the parent kills it.
  for (int round = 0;; ++round) {
    GoodsData* piece = EquipmentManager::getInstance()->getGoodsVec(0).at(0);
    const int next = piece->getGoodsId() == kBlade ? kHammer : kBlade;
    const auto result = EquipAnalysis::analyse(piece, EquipmentManager::getInstance()->getRepairDict(), 1,
                                               [next](int, int) { return next; });
    // A failed assertion in the child would not reach the parent's test result, so trouble ends
    // the process with an exit code. _exit also skips the exit handlers and buffers inherited from
    // the parent.
    if (result.outcome != EquipAnalysis::Outcome::Analysed) _exit(5);
    // The byte goes out only after the first analysis has finished, so a parent that has read it
    // can count on at least one being paid.
    if (round == 0) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) != 1) _exit(3);
    }
  }
}

TEST_F(Analysis, AKilledAnalysisNeverTakesThePieceOrThePriceWithoutTheResult)
{
  GoodsData* piece = add(kHammer);
  const int ermn = ermnCost(piece);
  const int erms = ermsCost(piece);
  // Both pieces must cost the same, because the total paid is later divided by a single price to
  // count the analyses.
  ASSERT_EQ(ermn, ermnCost(add(kBlade)));
  ASSERT_TRUE(bag()->removeGoods(owned(kBlade)));
  // Enough for a million analyses, so the child is stopped by the kill and not by an empty
  // balance. The product fits a 32-bit int for prices up to 2147.
  setSmithy(1, 1000000 * ermn, 1000000 * erms, 0, 0);
  for (const int delayMs : {3, 19, 47}) {
    SCOPED_TRACE(delayMs);
    // Each child starts from this process's memory: it is brought back in step with the save first.
    bag()->updateData(1, false);
    ASSERT_EQ(bag()->getGoodsVec(0).size(), 1u);
    // Read anew for each delay: the last child may have left either piece. The balances are not
    // reset either, so payments are measured as differences.
    const int startId = bag()->getGoodsVec(0).at(0)->getGoodsId();
    const int ermnBefore = stored("_ermn");
    const int ermsBefore = stored("_erms");
    ASSERT_TRUE(killWriterAfter(delayMs, analyseForever));
    EXPECT_EQ(query("pragma integrity_check"), "ok");
    ASSERT_EQ(storedEquipment(), 1) << "one piece, never none and never two";
    const int paidErmn = ermnBefore - stored("_ermn");
    const int paidErms = ermsBefore - stored("_erms");
    // A remainder would mean that part of a price had been saved.
    ASSERT_EQ(paidErmn % ermn, 0);
    const int analyses = paidErmn / ermn;
    EXPECT_GT(analyses, 0);
    EXPECT_EQ(paidErms, analyses * erms);
    // Each analysis swaps the piece: the one left tells how many were delivered.
    const int other = startId == kBlade ? kHammer : kBlade;
    // Starting from the hammer, five paid analyses give blade, hammer, blade, hammer, blade: an
    // odd count must leave the other piece, an even one the first.
    EXPECT_EQ(storedEquipment(analyses % 2 == 0 ? startId : other), 1) << analyses << " analyses paid";
  }
}

class Smelting : public SmithyTest {
 protected:
  static cocos2d::ValueMap table() { return cocos2d::FileUtils::getInstance()->getValueMapFromFile(SmeltingYield::kTableFile); }
  // What strengthening stepped a piece of level L through: round((4 (L - 1) + 10) (1 + k / 2)) a step.
  static int stepCost(int level, int step) { return static_cast<int>(std::round((4.0f * (level - 1) + 10) * (1 + step / 2.0f))); }
  // Seventy per cent of the steps paid plus half the first step, rounded up. At level 10 the steps
  // cost 46 and 69: level 0 gives 0.7 * 23 = 16.1, so 17, and level 2 gives 0.7 * (115 + 23) =
  // 96.6, so 97.
  static int refund(int level, int strengthen)
  {
    int sum = 0;
    for (int k = 0; k < strengthen; ++k) sum += stepCost(level, k);
    return static_cast<int>(std::ceil(0.7 * (sum + std::round(stepCost(level, 0) * 0.5f))));
  }
};

TEST_F(Smelting, PiecesLeaveAndTheThreeCurrenciesGoToModeOneInTown)
{
  // With mode 3 chosen, crediting the chosen mode and crediting mode one are no longer the same
  // thing.
  game()->setChooseVornMode(3);
  GoodsData* sword = add(kSword);
  GoodsData* axe = add(kAxe);
  ASSERT_TRUE(sword && axe);
  sword->setStrengthenLevel(2);
  const cocos2d::ValueMap decompose = table();
  const auto swordRow = SmeltingYield::lookup(decompose, sword->getRare(), sword->level);
  const auto axeRow = SmeltingYield::lookup(decompose, axe->getRare(), axe->level);
  ASSERT_TRUE(swordRow && axeRow);
  // ermn: base x (1 + 0.6 s), the running total truncated after each piece.
  const int ermn = static_cast<int>(axeRow->ermn + static_cast<int>(swordRow->ermn * 2.2));
  // The order of the pieces matters to the expected ermn: a sword base of 3 would give 3 * 2.2 =
  // 6.6, cut to 6 before the axe is added.
  const SmeltingYield::Totals totals = SmeltingYield::smelt({sword, axe}, decompose, 1);
  EXPECT_EQ(totals.smelted, 2);
  EXPECT_EQ(totals.ermn, ermn);
  EXPECT_EQ(totals.erms, swordRow->erms + axeRow->erms);
  EXPECT_EQ(totals.stones, refund(sword->level, 2) + refund(axe->level, 0));
  // The save equals the totals only because the balances start at zero; this test never sets them.
  EXPECT_EQ(stored("_ermn"), totals.ermn);
  EXPECT_EQ(stored("_erms"), totals.erms);
  EXPECT_EQ(stored("COL_NAME_STRENGTHENING_STONE"), totals.stones);
  EXPECT_EQ(storedEquipment(), 0);
  EXPECT_EQ(ownedCount(kSword) + ownedCount(kAxe), 0);
}

TEST_F(Smelting, StoneRefundsOfTheStatedLevels)
{
  // A level-10 piece returns 17 stones at strengthen level 0 and 97 at level 2.
  EXPECT_EQ(refund(10, 0), 17);
  EXPECT_EQ(refund(10, 2), 97);
  GoodsData* sword = add(kSword);
  // The level is overwritten in memory, so the stated numbers hold whatever level the sword is
  // created with.
  sword->level = 10;
  EXPECT_EQ(EquipmentManager::getStrengthenRefund(sword), 17);
  sword->setStrengthenLevel(2);
  EXPECT_EQ(EquipmentManager::getStrengthenRefund(sword), 97);
}

TEST_F(Smelting, GoodsNoLongerInTheBagOrNotEquipmentAreSkipped)
{
  GoodsData* sword = add(kSword);
  GoodsData* potion = add(craftingtest::kPotion, 2);
  // Leaving the bag drops the bag's reference. The extra one keeps the object alive while smelt
  // looks at it, and the release below balances it.
  sword->retain();
  ASSERT_TRUE(bag()->removeGoods(sword));
  const SmeltingYield::Totals totals = SmeltingYield::smelt({sword, potion}, table(), 1);
  sword->release();
  EXPECT_EQ(totals.smelted, 0);
  EXPECT_EQ(stored("_ermn"), 0);
  EXPECT_EQ(ownedCount(craftingtest::kPotion), 2);
}

class WarehouseBuy : public SmithyTest {};

TEST_F(WarehouseBuy, TheBlockAndItsPriceAreOneCommit)
{
  game()->setWarehousePageCount(1);
  setBalances(0, 3500, 0, 0);
  // The first purchase costs 1000, the drop from 3500 to 2500. The next block costs more than the
  // 2500 left, so the second call is refused and changes neither value.
  EXPECT_EQ(WarehouseSlots::buyNextBlock(WarehouseSlots::nextBlockPrice(1)), WarehouseSlots::Purchase::Bought);
  EXPECT_EQ(stored("_warehousePageCount"), 2);
  EXPECT_EQ(storedDiamonds(), 2500);
  EXPECT_EQ(WarehouseSlots::buyNextBlock(WarehouseSlots::nextBlockPrice(2)), WarehouseSlots::Purchase::NotEnoughDiamonds);
  EXPECT_EQ(stored("_warehousePageCount"), 2);
  EXPECT_EQ(storedDiamonds(), 2500);
  // With 24 blocks nothing more is sold.
  game()->setWarehousePageCount(24);
  setBalances(0, 9000, 0, 0);
  // 9000 diamonds would cover the 3000 asked, so it is the block limit that refuses, not the
  // balance.
  EXPECT_EQ(WarehouseSlots::buyNextBlock(3000), WarehouseSlots::Purchase::AllBought);
  EXPECT_EQ(storedDiamonds(), 9000);
  EXPECT_EQ(stored("_warehousePageCount"), 24);
}

}  // namespace
