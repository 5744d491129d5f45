// A reward grant killed at any of its writes leaves the reward granted once or still due.
#include "SaveSafetySupport.h"

#include "app/GameWiring.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/EquipmentManager.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace savesafety;

namespace {

constexpr int kGems = 5;
constexpr int kPotions = 2;
constexpr int kGold = 30;
const std::string kSource = "mail:1";

using RewardKill = KillPointTest;

int potions() { return std::atoi(queryValue("select coalesce(sum(have_num), 0) from item_base2 where goods_id = 90001").c_str()); }

TEST_F(RewardKill, AGrantKilledAnywhereIsGrantedOnceOrStillDue)
{
  removeSaveFiles();
  ASSERT_TRUE(runLaunch());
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
  MultifunctionControlManager* rewards = MultifunctionControlManager::getInstance();
  const std::string text = "93002," + std::to_string(kGems) + ";90001," + std::to_string(kPotions) + ";93001," +
                           std::to_string(kGold);
  ASSERT_TRUE(rewards->addDueReward(kSource, text));
  const int gemsBefore = game->getDiamond(kSaveDatabaseName);
  const int goldBefore = game->getGold(1);
  const int potionsBefore = potions();
  DBUtil::closeAll();
  const std::string saved = readFile(DataController::getSavePath());

  long write = 1;
  int granted = 0;
  int due = 0;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    removeSaveFiles();
    writeFile(DataController::getSavePath(), saved);
    const bool killed = runKilledAtWrite(
        write, [&] { rewards->grantDue(kSource, nullptr, MultifunctionControlManager::kGrantOnly, false); });
    ASSERT_EQ(queryValue("pragma integrity_check"), "ok");
    const bool stillDue = queryValue("select count(*) from table_reward_due where source = 'mail:1'") == "1";
    const int gems = game->getDiamond(kSaveDatabaseName);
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
  EXPECT_GE(write, 3) << "the grant writes the save";
  EXPECT_GT(due, 0);
  EXPECT_GT(granted, 0) << "the uninterrupted grant settles the reward";
}

}  // namespace
