// Killed at any write, a ghost run's settlement keeps the cleared run and its granted reward
// together, and a relic run's settlement its pieces, the relics, the drawing it unlocks and the
// run's end: all of it or none.
#include "RelicTestSupport.h"

#include "../save/SaveSafetySupport.h"

#include "cocos2d/testing/LogGuard.h"
#include "cocos2d/testing/TestDriver.h"

using namespace ghosttest;

namespace {

// std::atoi reads text that doesn't begin with a number, the empty string included, as 0. A check
// for 0 therefore also holds where the query finds no value.
int stored(const std::string& sql) { return std::atoi(savesafety::queryValue(sql).c_str()); }

class GhostKill : public RelicTest {
 protected:
  void SetUp() override
  {
    RelicTest::SetUp();
    driver.runWithScene(cocos2d::Scene::create());
    driver.step();
  }
  cocos2d::testing::TestDriver driver;
};

TEST_F(GhostKill, AGhostRunIsClearedWithItsRewardGrantedOrNotAtAll)
{
  game()->setChooseVornMode(GhostVornManager::kMode);
  ghosts()->createLevels();
  ghosts()->setBossDead(5001);
  ghosts()->setGameOverFlag(1);
  // Read before the settlement, so that the check below can tell the gold paid from the gold the
  // player already had.
  const int gold = game()->getGold(1);
  savesafety::killAtEachWrite(
      [] {
        // Dropping the manager forces the settlement to work from the save alone: a fresh instance
        // gets its tables, then the run state, then the levels with their boss flags.
        GhostVornManager::purgeInstance();
        GhostVornManager* manager = GhostVornManager::getInstance();
        manager->setConfigs(levelTable(), dropTable());
        (void)manager->loadState(1);
        manager->loadFromDatabase();
        manager->giveRewards(nullptr);
      },
      [gold] {
        const int dead = stored("select count(*) from ghost_dungeon_vorn where ghost_dungeon_boss_is_dead = 1");
        const int over = stored("select ghost_vorn_game_over from ghost_vorn_table");
        const int due = stored("select count(*) from table_reward_due where source = 'ghost:run'");
        const int paid = stored("select _gold from table_GameController where _id = 1") - gold;
        // The boss flag decides which of the two whole states the other values must match. False
        // reports the state before the settlement, true the one after it.
        if (dead == 1) {
          EXPECT_EQ(over, 1) << "the run is still to settle";
          EXPECT_EQ(due + paid, 0) << "nothing was rolled or paid";
          return false;
        }
        EXPECT_EQ(over, 0);
        EXPECT_EQ(due, 0) << "the roll is granted with the settlement";
        // Fixed reward 93001 is rolled between 5 and 5 and paid as gold, so the amount is the same
        // for any seed.
        EXPECT_EQ(paid, 5);
        return true;
      });
}

TEST_F(GhostKill, ARelicRunIsSettledWholeOrNotAtAll)
{
  finishRun(1, true);
  savesafety::killAtEachWrite(
      [] {
        // Seeded inside the action, so the pieces roll alike each time it runs.
        RandomSource::getInstance()->seed(8);
        GhostRelicManager::purgeInstance();
        GhostRelicManager* manager = GhostRelicManager::getInstance();
        manager->setConfig(relicTable());
        manager->initData();
        manager->giveRewards(nullptr);
      },
      [] {
        // A kill before the relics' and pieces' tables were made leaves none to read.
        cocos2d::testing::LogAllowance unmadeRelics("no such table: ghost_relic_table");
        cocos2d::testing::LogAllowance unmadePieces("no such table: tetris_table");
        const int won = stored("select ghost_relic_is_success from ghost_relic_table where ghost_relic_id = 1");
        const int next = stored("select ghost_relic_is_activation from ghost_relic_table where ghost_relic_id = 2");
        const int drawing = stored("select drawing_is_activation from drawing_tetris_table where drawing_id = 8000303");
        const int pieces = stored("select count(*) from tetris_table");
        const int over = stored("select ghost_relic_function_game_over from ghost_relic_function_table");
        const int mode = stored("select COL_NAME_CHOOSE_VORN_MODE from table_GameController limit 1");
        // The run's end is the deciding value here. While it is still 1, the relic's success, the
        // next relic, the drawing and the piece count must add up to 0 and the mode must still be
        // the relic mode.
        if (over == 1) {
          EXPECT_EQ(won + next + drawing + pieces, 0) << "nothing of the settlement without the run's end";
          EXPECT_EQ(mode, GhostRelicManager::kMode);
          return false;
        }
        EXPECT_EQ(won, 1);
        EXPECT_EQ(next, 1);
        EXPECT_EQ(drawing, 1);
        // A lower bound, since the check is on the settlement being whole and not on the exact
        // roll.
        EXPECT_GE(pieces, 3) << "two of rarity 1 and the extra group";
        EXPECT_EQ(mode, GhostRelicManager::kNormalMode);
        return true;
      });
}

}  // namespace
