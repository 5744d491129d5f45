// A claim killed at any of its writes: the save holds the reward and the claim together or neither,
// and a relaunch pays a level once.
#include "LicenceTestSupport.h"

#include "../save/SaveSafetySupport.h"

#include <unistd.h>

using namespace licencetest;

namespace {

TEST_F(LicenceTest, AClaimKilledAtEachOfItsWritesIsWholeOrAbsent)
{
  savesafety::installWriteCounter();
  setBalances(0, 0, 0, 0);
  licence()->exp = kLevelExp;
  ASSERT_TRUE(licence()->save());
  const std::string path = DataController::getSavePath();
  const auto restore = savesafety::keepSave();
  const auto claimLevel = [] {
    if (!claim(true, 1)) _exit(2);
  };
  long write = 1;
  for (;; ++write) {
    SCOPED_TRACE("killed at write " + std::to_string(write));
    restore();
    setBalances(0, 0, 0, 0);
    relaunch();
    licence()->exp = kLevelExp;
    if (!savesafety::runKilledAtWrite(write, claimLevel)) break;
    DBUtil::closeAll();
    ASSERT_EQ(DBUtil::setUpDB(path), DBUtil::OK);
    const int gold = storedGold();
    const std::string claimed = stored("normalReward");
    EXPECT_TRUE((gold == 0 && claimed.empty()) || (gold == normalGold(1) && claimed == "1"))
        << "gold " << gold << " claimed '" << claimed << "'";
    // The relaunch pays what was not kept, and only that.
    relaunch();
    licence()->exp = kLevelExp;
    EXPECT_EQ(claim(true, 1), claimed.empty());
    EXPECT_EQ(storedGold(), normalGold(1));
  }
  EXPECT_GE(write, 3);
  restore();
}

}  // namespace
