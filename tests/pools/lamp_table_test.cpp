/*
 * Checks the lamp counter and the reward columns of the table lamp_Task through SignDataManage.
 * Each case starts from a fresh save whose table has just been made, and moves the counter or
 * stores a reward before it reads them back, partly with plain SQL.
 */
#include "PoolsTestSupport.h"

#include "data/SignDataManage.h"

#include <map>
#include <string>
#include <vector>

using poolstest::PoolsTest;

class LampTableTest : public PoolsTest {
 protected:
  void SetUp() override
  {
    PoolsTest::SetUp();
    makeFreshSave();
    lamp()->initTable();
  }

  static SignDataManage* lamp() { return SignDataManage::getInstance(); }
};

TEST_F(LampTableTest, StartsEmpty)
{
  EXPECT_EQ(lamp()->getSignLampNumber(), 0);
  EXPECT_EQ(lamp()->getSignType(), 0);
  const std::map<std::string, std::string> zeros = {{"_lampType", "0"}, {"_lampId", "0"}, {"_lampNumber", "0"}};
  EXPECT_EQ(lamp()->getRewardData(), (std::vector<std::map<std::string, std::string>>{zeros}));
  EXPECT_EQ(queryValue("select count(*) from pragma_table_info('lamp_Task')"), "6");
}

TEST_F(LampTableTest, CreatingTwiceKeepsTheOneRowAndItsProgress)
{
  lamp()->setSignLampNumber();
  lamp()->setSignLampNumber();
  lamp()->setRewardData("103", "10001", "2");
  // A second initTable must not add a row or reset the values written above.
  lamp()->initTable();
  EXPECT_EQ(queryValue("select count(*) from lamp_Task"), "1");
  EXPECT_EQ(lamp()->getSignLampNumber(), 2);
  EXPECT_EQ(lamp()->getSignType(), 103);
}

TEST_F(LampTableTest, CounterRunsToSevenAndWraps)
{
  // Seven is the last value shown; the eighth call goes back to 0, not to 1.
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 0, 1};
  for (const int value : expected) {
    lamp()->setSignLampNumber();
    EXPECT_EQ(lamp()->getSignLampNumber(), value);
  }
  ASSERT_TRUE(execute("update lamp_Task set _lampSignNum = 12"));
  lamp()->setSignLampNumber();
  EXPECT_EQ(lamp()->getSignLampNumber(), 0) << "anything above 7 also wraps";
}

TEST_F(LampTableTest, RewardOnEveryRowOfAnOldSave)
{
  // Adds a second row whose counter is 4, as the getters read every row: the reward is written to
  // both, and the counter comes from the later one.
  ASSERT_TRUE(execute("insert into lamp_Task values (4, 0, 0, 0, 0, 0)"));
  lamp()->setRewardData("103", "10001", "2");
  const std::map<std::string, std::string> reward = {{"_lampType", "103"}, {"_lampId", "10001"}, {"_lampNumber", "2"}};
  EXPECT_EQ(lamp()->getRewardData(), (std::vector<std::map<std::string, std::string>>{reward, reward}));
  EXPECT_EQ(lamp()->getSignType(), 103);
  EXPECT_EQ(lamp()->getSignLampNumber(), 4) << "the last row read wins";
}
