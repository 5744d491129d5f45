// Killed at any write, a paid reissue keeps its fee and its rewards together, and a collected task
// keeps its mark and its reward together.
#include "ActivityTestSupport.h"

#include "../save/SaveSafetySupport.h"

#include "quests/SignInClaim.h"

#include <unistd.h>

using namespace activitytest;

namespace {

using ActivityKill = ActivityTest;

std::string stored(const std::string& sql) { return savesafety::queryValue(sql); }
// atoi gives 0 for text that does not begin with a number, so an empty result counts as 0.
int storedInt(const std::string& sql) { return std::atoi(stored(sql).c_str()); }

TEST_F(ActivityKill, AReissueKeepsItsFeeAndItsRewardsTogether)
{
  game()->setGems(50);
  // The check below counts rows in table_reward_due, so the table has to exist before the first
  // kill.
  ASSERT_TRUE(MultifunctionControlManager::getInstance()->ensureDueTable());
  const int gold = storedInt("select _gold from table_GameController where _id = 1");
  const std::string source = SignInClaim::sourceOf(12, 0);
  savesafety::killAtEachWrite(
      [&source] { SignInClaim::grantConfirmed(source, "93001,100", 20, nullptr); },
      [&] {
        const int gems = storedInt("select _gems from table_root_table");
        const int due = storedInt("select count(*) from table_reward_due where source = '" + source + "'");
        const int goldNow = storedInt("select _gold from table_GameController where _id = 1");
        // The full 50 gems mean the fee of 20 was not stored. Then neither a due row nor any gold
        // may have been stored either.
        if (gems == 50) {
          EXPECT_EQ(due, 0) << "rewards without their fee";
          EXPECT_EQ(goldNow, gold);
          return false;
        }
        EXPECT_EQ(gems, 30);
        // Exactly one of the two must hold: a due row with the gold unchanged, or no due row with
        // 100 more gold. Both together would pay twice, neither would lose the paid rewards.
        EXPECT_TRUE((due == 1 && goldNow == gold) || (due == 0 && goldNow == gold + 100))
            << "the paid rewards are due or granted, once: due " << due << ", gold " << goldNow;
        return true;
      });
}

TEST_F(ActivityKill, ACollectedTaskKeepsItsMarkAndItsRewardTogether)
{
  manager()->setActivities({activity(1, kFireworks, 1'700'000'000, 1'800'000'000)}, 1'700'000'100);
  // Task 501 asks for 2, so this makes it collectable before the kills begin.
  ASSERT_TRUE(taskOf("501")->addProgress(2));
  const int gold = storedInt("select _gold from table_GameController where _id = 1");
  savesafety::killAtEachWrite([this] { manager()->receiveTaskRewards(taskOf("501"), nullptr); },
                  [&] {
                    const bool marked = storedTask("501", "activity_is_receive") == "1";
                    EXPECT_EQ(storedRows("501"), 1);
                    // The gold is judged by the stored mark: 30 more with it, unchanged without
                    // it. A mark without gold would lose the reward, and gold without a mark could
                    // be collected again.
                    EXPECT_EQ(storedInt("select _gold from table_GameController where _id = 1"), gold + (marked ? 30 : 0));
                    return marked;
                  });
}

}  // namespace
