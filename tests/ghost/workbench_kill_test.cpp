// Killed at any write, a forge keeps its soul, its materials and the forged piece together, and a
// recast its five spent stones and the reward they buy (granted, or still owed): all or none.
#include "WorkbenchTestSupport.h"

#include "../save/SaveSafetySupport.h"

#include "items/MultifunctionControlManager.h"

using namespace workbenchtest;

namespace {

using WorkbenchKill = WorkbenchTest;

// Runs one forge and one recast through killAtEachWrite and reads the database back by SQL,
// sorting what it finds into one of two whole states. Each check picks one value as its marker,
// the soul for the forge and the worn stone's units for the recast, and requires the other values
// it reads to agree. It returns false for the unpaid state and true for the paid one. The numbers
// come through stored(), where atoi turns text that is not a number into 0.
int stored(const std::string& sql) { return std::atoi(savesafety::queryValue(sql).c_str()); }

TEST_F(WorkbenchKill, AForgeIsPaidAndMadeWholeOrNotAtAll)
{
  auto* piece = dynamic_cast<EquipmentData*>(add(kHeroPiece));
  // Two units of each material make 6 before the forge and 3 after it, so a forge that took only
  // some of them leaves 4 or 5 and fits neither state.
  for (int id : {kIronDust, kTooth, kMoonShard}) add(id, 2);
  // The 10 soul above the price keep the paid balance at 10, which cannot be mistaken for the 0
  // that stored() gives for an unreadable value.
  setBalances(0, 0, 0, kLevelOneCost + 10);
  GhostIslandForgingLayer* forge = open<GhostIslandForgingLayer>();
  ASSERT_NE(forge, nullptr);
  lay(forge, piece, GhostIslandForgingLayer::kForgeSlot);
  ASSERT_EQ(forge->getSlotGoods(GhostIslandForgingLayer::kForgeSlot), piece);
  const std::string haveId = std::to_string(piece->getHaveId());
  savesafety::killAtEachWrite([forge] { forge->forge(); },
                              [haveId] {
                                const int soul = stored("select COL_NAME_SOUL_CURRENCY from table_GameController limit 1");
                                const int rare = stored("select rare from equip_base2 where have_id = " + haveId);
                                const int records = stored("select count(*) from equip_add2 where have_id = " + haveId);
                                int materials = 0;
                                for (int id : {kIronDust, kTooth, kMoonShard}) {
                                  materials += stored("select coalesce(sum(have_num), 0) from item_base2 where goods_id = " +
                                                      std::to_string(id));
                                }
                                if (soul == kLevelOneCost + 10) {
                                  EXPECT_EQ(rare, 4) << "nothing forged without the price";
                                  EXPECT_EQ(materials, 6);
                                  return false;
                                }
                                EXPECT_EQ(soul, 10);
                                EXPECT_EQ(materials, 3) << "the materials went with the soul";
                                EXPECT_EQ(rare, 7) << "the forged piece was saved with its price";
                                EXPECT_GE(records, 3);
                                return true;
                              });
}

TEST_F(WorkbenchKill, ARecastSpendsItsStonesOnlyWithItsRewardGrantedOrOwed)
{
  ASSERT_TRUE(MultifunctionControlManager::getInstance()->ensureDueTable());
  const std::vector<GoodsData*> stones = {add(kFaded), add(kWorn), add(kPage), add(kBound), add(kRadiant)};
  GhostIslandSuitRecastLayer* screen = open<GhostIslandSuitRecastLayer>();
  ASSERT_NE(screen, nullptr);
  for (size_t k = 0; k < stones.size(); ++k) lay(screen, stones[k], static_cast<int>(k));
  ASSERT_TRUE(screen->getActionButton()->isEnabled());
  savesafety::killAtEachWrite(
      [screen] {
        RandomSource::getInstance()->seed(5);
        screen->doAction();
      },
      [] {
        auto units = [](int id) {
          return stored("select coalesce(sum(have_num), 0) from item_base2 where goods_id = " + std::to_string(id));
        };
        const int owed = stored("select count(*) from table_reward_due");
        const int soul = stored("select COL_NAME_SOUL_CURRENCY from table_GameController limit 1");
        // The reward may itself be a faded, codex or radiant page, so those counts can be 1 after
        // spending too. The worn stone is not among the rewards, so its count tells spent from
        // unspent.
        if (units(kWorn) == 1) {
          EXPECT_EQ(owed, 0) << "nothing owed without the stones";
          EXPECT_EQ(units(kFaded) + units(kBound) + units(kRadiant) + units(kPage), 4);
          EXPECT_EQ(soul, 0);
          return false;
        }
        EXPECT_EQ(units(kBound), 0) << "every stone lost one unit";
        // Score 9 of the game's table: one faded, codex or radiant page, or 18 soul.
        const int granted = units(kFaded) + units(kPage) + units(kRadiant) + (soul == 18 ? 1 : 0);
        // A sum of 0 would mean the stones went for nothing, and 2 that the reward was both
        // granted and still owed.
        EXPECT_EQ(granted + owed, 1) << "the reward is granted or still owed, once";
        return true;
      });
}

}  // namespace
