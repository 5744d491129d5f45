// Killed at any write, a pull paid with slot-machine money keeps the money, the record and the
// wins together, and a gacha draw its cherubs and goods: all of it or none.
#include "ChanceTestSupport.h"

#include "../save/SaveSafetySupport.h"

#include "chance/GachaDraw.h"
#include "data/RandomSource.h"
#include "pets/CherubDataManager.h"

using namespace chancetest;

namespace {

using BanditKill = ChanceTest;

// atoi() gives 0 for text that does not start with a number, so a query without a numeric answer
// reads as 0 and not as an error.
int stored(const std::string& sql) { return std::atoi(savesafety::queryValue(sql).c_str()); }

// The first function does the work, the second judges the save a kill left behind and returns
// whether the paid pull is in it. The balance decides which half applies: 7 means untouched, 2
// means paid.
TEST_F(BanditKill, APaidPullIsSavedWholeOrNotAtAll)
{
  game()->addSlotMachine(1, 7 - game()->getSlotMachine(1));
  setBalances(0, 0, 0, 0);
  // Writes the record's row before the first kill, so that weekOrder reads 0 from a real row.
  ASSERT_TRUE(bandit()->save());
  savesafety::killAtEachWrite(
      [] {
        // Seeded inside the action, so each run of it draws the same five reels.
        RandomSource::getInstance()->seed(21);
        const auto spend = GameController::getInstance()->grantSql(GameController::GrantKind::SlotMachine, -5);
        if (spend) (void)OneArmBanditManager::getInstance()->spin(5, true, {*spend});
      },
      [] {
        const int money = stored("select COL_NAME_SLOT_MACHINE_MONEY from table_GameController limit 1");
        const int pulls = stored("select weekOrder from one_arm_bandit where id = 1");
        const int gold = stored("select _gold from table_GameController where _id = 1");
        // In SQL a sum over no rows is null; coalesce makes it 0 for an empty bag.
        const int potions = stored("select coalesce(sum(have_num), 0) from item_base2 where goods_id = 90001");
        const int owed = stored("select count(*) from table_reward_due");
        if (money == 7) {
          EXPECT_EQ(pulls, 0) << "no pull without its price";
          // One sum covers the three values, since none of them goes below 0.
          EXPECT_EQ(gold + potions + owed, 0) << "nothing won without the price";
          return false;
        }
        EXPECT_EQ(money, 2);
        EXPECT_EQ(pulls, 5) << "the price went with the pulls";
        // The goods may arrive after the save that took the price. Until then a row in the due
        // table stands for them, so either one proves that the wins were kept.
        EXPECT_TRUE(gold + potions > 0 || owed == 1) << "the wins are granted or still owed";
        return true;
      });
}

TEST_F(BanditKill, ADrawnCherubAndItsGoodsAreSavedTogether)
{
  CherubDataManager::resetInstance();
  (void)CherubDataManager::getInstance()->dropTables();
  // Leaves the cherub table in place but empty, so that a count of 0 later means the draw was not
  // saved.
  ASSERT_TRUE(CherubDataManager::getInstance()->saveToDb());
  savesafety::killAtEachWrite(
      [] {
        // Forgets the cherubs in memory and reads them from the save, so a run starts from what
        // was stored and not from what an earlier run left behind.
        CherubDataManager::resetInstance();
        (void)CherubDataManager::getInstance()->loadFromDb();
        auto cherub = std::make_shared<GachaData>();
        cherub->initData(3, 1, 2, true, 0);
        auto potions = std::make_shared<GachaData>();
        potions->initData(90001, 2, 0, false, 1);
        (void)GachaDraw::grant({cherub, potions});
      },
      [] {
        const int cherubs = stored("select count(*) from " + CherubData::tableName());
        const int potions = stored("select coalesce(sum(have_num), 0) from item_base2 where goods_id = 90001");
        const int owed = stored("select count(*) from table_reward_due");
        // The cherub tells the two outcomes apart: without it neither potions nor a debt may
        // exist, with it the two potions must be in the bag or owed as one row.
        if (cherubs == 0) {
          EXPECT_EQ(potions + owed, 0) << "no goods without the cherub";
          return false;
        }
        EXPECT_EQ(cherubs, 1);
        EXPECT_TRUE(potions == 2 || owed == 1) << "the goods are granted or still owed";
        return true;
      });
  // Keeps the drawn cherub out of the tests that follow.
  CherubDataManager::resetInstance();
}

}  // namespace
