// The long descent played twice on one seed ends the same way both times.
#include "DescentTest.h"

namespace {

using namespace descent;

TEST_F(Descent, LongRunEndsTheSameWayWithItsSeed)
{
  const unsigned seed = longSeed(VORN_DESCENT_SEED_DEFAULT);
  const RunOutcome first = run(longPlan(seed));
  const RunOutcome second = run(longPlan(seed));
  expectResumedEveryTime(first);
  expectResumedEveryTime(second);
  ASSERT_TRUE(first.finished) << first.final.text();
  EXPECT_EQ(second.final.text(), first.final.text()) << "one seed, one run";
}

}  // namespace
