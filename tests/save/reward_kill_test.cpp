// A reward grant killed at any of its writes leaves the reward granted once or still due.
#include "SaveSafetySupport.h"

#include "app/GameWiring.h"
#include "bag/ToolPackageGrant.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/EquipmentManager.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

using namespace savesafety;

namespace {

constexpr int kGems = 5;
constexpr int kPotions = 2;
constexpr int kGold = 30;
// The query for the due row below spells this value out again, so the two must change together.
const std::string kSource = "mail:1";

using RewardKill = KillPointTest;

// Sums over all rows of the goods, since one id may fill several. With no row the sum is null, and
// coalesce turns it into 0.
int countOf(int goodsId)
{
  return std::atoi(
      queryValue("select coalesce(sum(have_num), 0) from item_base2 where goods_id = " + std::to_string(goodsId)).c_str());
}
int potions() { return countOf(90001); }

// The save with write-through on and the goods tables made.
void openGoodsSave()
{
  // A failed assertion here returns from this function only, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  GameWiring::installBasics();
  GameController* game = GameController::getInstance();
  game->setWhriteToDb(true);
  game->setUseTempTable(false);
  game->setBagPageCount(2);
  EquipmentManager* goods = EquipmentManager::getInstance();
  goods->setWhriteToDb(true);
  goods->setUseTempTable(false);
  ASSERT_TRUE(goods->createTables());
  goods->updateData(1, false);
}

TEST_F(RewardKill, AGrantKilledAnywhereIsGrantedOnceOrStillDue)
{
  removeSaveFiles();
  ASSERT_TRUE(runLaunch());
  ASSERT_NO_FATAL_FAILURE(openGoodsSave());
  GameController* game = GameController::getInstance();
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  // Pairs of goods id and amount, here "93002,5;90001,2;93001,30": gems, potions and gold, as the
  // checks below count them.
  const std::string text = "93002," + std::to_string(kGems) + ";90001," + std::to_string(kPotions) + ";93001," +
                           std::to_string(kGold);
  ASSERT_TRUE(rewards->addDueReward(kSource, text));
  const int gemsBefore = game->getDiamond(kSaveDatabaseName);
  const int goldBefore = game->getGold(1);
  const int potionsBefore = potions();
  // Only the main file is copied, so the connections are closed first; a change still waiting in
  // the log beside it would be missing from every restored save.
  DBUtil::closeAll();
  const std::string saved = readFile(DataController::getSavePath());

  long write = 1;
  int granted = 0;
  int due = 0;
  // Each round kills the grant one write later, until a run ends before its kill point. A grant of
  // 7 writes is killed in rounds 1 to 7 and finishes in round 8, which is checked too before the
  // loop ends.
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    // Every round starts from the same bytes, otherwise a grant kept in an earlier round would be
    // counted again.
    removeSaveFiles();
    writeFile(DataController::getSavePath(), saved);
    const bool killed = runKilledAtWrite(
        write, [&] { rewards->grantDue(kSource, nullptr, MultifunctionControlManager::kGrantOnly, false); });
    ASSERT_EQ(queryValue("pragma integrity_check"), "ok");
    const bool stillDue = queryValue("select count(*) from table_reward_due where source = 'mail:1'") == "1";
    const int gems = game->getDiamond(kSaveDatabaseName);
    // The due row decides which amounts are expected. All three are compared either way, so a
    // partly paid reward fails in both branches.
    if (stillDue) {
      ++due;
      EXPECT_EQ(gems, gemsBefore);
      EXPECT_EQ(game->getGold(1), goldBefore);
      EXPECT_EQ(potions(), potionsBefore);
    } else {
      ++granted;
      EXPECT_EQ(gems, gemsBefore + kGems);
      EXPECT_EQ(game->getGold(1), goldBefore + kGold);
      EXPECT_EQ(potions(), potionsBefore + kPotions);
    }
    if (!killed) break;
  }
  // The last round was not killed, so 3 means at least two kills took place.
  EXPECT_GE(write, 3) << "the grant writes the save";
  EXPECT_GT(due, 0);
  EXPECT_GT(granted, 0) << "the uninterrupted grant settles the reward";
}

// Opening tool packages: the packages are paid for in the grant's own transaction, so a kill
// leaves them unopened with nothing granted, or opened with their goods in the bag.
TEST_F(RewardKill, OpenedToolPackagesArePaidInTheGrantsTransaction)
{
  constexpr int kPackage = 90023;  // a fixed package of 90001 x3 and 90002 x2
  constexpr int kOwned = 3;
  // Opening 2 of 3 leaves 1 package, and the bag gains 2 x 3 = 6 of 90001 and 2 x 2 = 4 of 90002.
  constexpr int kOpened = 2;
  removeSaveFiles();
  ASSERT_TRUE(runLaunch());
  ASSERT_NO_FATAL_FAILURE(openGoodsSave());
  EquipmentManager* goods = EquipmentManager::getInstance();
  GoodsData* package = goods->createGoodsData(1, kPackage, true, false);
  ASSERT_NE(package, nullptr);
  package->setHaveNumRaw(kOwned);
  ASSERT_TRUE(goods->addGoods(1, package, true));
  const int potionsBefore = potions();
  const int flasksBefore = countOf(90002);
  DBUtil::closeAll();
  const std::string saved = readFile(DataController::getSavePath());

  long write = 1;
  int opened = 0;
  int unopened = 0;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    removeSaveFiles();
    writeFile(DataController::getSavePath(), saved);
    const bool killed = runKilledAtWrite(write, [&] {
      goods->updateData(1, false);
      // Looked up inside the run, from the restored save, not taken from the package pointer made
      // above.
      ItemData* item = goods->findItemData(1, kPackage, false);
      // Each failed step has its own exit status. _exit skips the exit handlers the child
      // inherited from the test process.
      if (!item) _exit(3);
      // The text already holds the goods of both packages; the item and the count go to the grant
      // separately, as the payment.
      const std::string text = toolpackage::multiplied(item->getRewardValue(), kOpened);
      if (!toolpackage::grant(text, item, kOpened).granted) _exit(4);
      if (item->getHaveNum() != kOwned - kOpened) _exit(5);
    });
    ASSERT_EQ(queryValue("pragma integrity_check"), "ok");
    const int packages = countOf(kPackage);
    // The packages left tell the outcome: 3 means unopened, and anything else must be exactly 1,
    // so a half-made payment of 2 fails.
    if (packages == kOwned) {
      ++unopened;
      EXPECT_EQ(potions(), potionsBefore);
      EXPECT_EQ(countOf(90002), flasksBefore);
    } else {
      ++opened;
      EXPECT_EQ(packages, kOwned - kOpened);
      EXPECT_EQ(potions(), potionsBefore + 3 * kOpened);
      EXPECT_EQ(countOf(90002), flasksBefore + 2 * kOpened);
    }
    if (!killed) break;
  }
  EXPECT_GE(write, 3) << "the grant writes the save";
  EXPECT_GT(unopened, 0);
  EXPECT_GT(opened, 0) << "the uninterrupted opening pays and grants";
}

}  // namespace
