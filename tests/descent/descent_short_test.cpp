// The short descent over the first floors that every developer runs, killed at three seeded
// moments and relaunched, ending the same way on every run with its seed.
#include "DescentTest.h"

namespace {

using namespace descent;

TEST_F(Descent, ShortRunOverTheFirstFloorsResumesAfterEveryKillAndRepeatsWithItsSeed)
{
  RunPlan plan;
  plan.seed = 7;
  plan.lastFloor = 3;
  plan.killDecisions = killMoments(plan.seed, 20);
  plan.shotFolder = shotFolder() + "/short";
  plan.checkBinary = true;
  const RunOutcome first = run(plan);
  expectResumedEveryTime(first);
  ASSERT_TRUE(first.finished) << first.final.text();
  EXPECT_EQ(first.final.floor, 3);
  EXPECT_GT(first.final.kills, 0) << "the way to floor 3 has monsters on it";

  plan.shotFolder.clear();
  plan.checkBinary = false;
  const RunOutcome second = run(plan);
  expectResumedEveryTime(second);
  EXPECT_EQ(second.final.text(), first.final.text()) << "one seed, one run";
}

}  // namespace
