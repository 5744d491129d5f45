// The long descent on one seed (the program's, or VORN_DESCENT_SEED): floor 20, the first boss
// and the rest floor behind it, killed at three seeded moments and relaunched, then back to town
// with what was found. Every seed the suite plays must be won.
#include "DescentTest.h"

namespace {

using namespace descent;

// The suite is named after the program's seed, so each program's case has its own name.
#define DESCENT_JOIN2(a, b) a##b
#define DESCENT_JOIN(a, b) DESCENT_JOIN2(a, b)
#define LongDescent DESCENT_JOIN(LongDescentSeed, VORN_DESCENT_SEED_NUMBER)
using LongDescent = Descent;

TEST_F(LongDescent, BeatsTheFirstBossAndReturnsToTown)
{
  RunPlan plan = longPlan(longSeed(VORN_DESCENT_SEED_DEFAULT));
  plan.shotFolder = shotFolder() + "/long_" + std::to_string(plan.seed);
  const RunOutcome outcome = run(plan);
  expectResumedEveryTime(outcome);
  EXPECT_FALSE(outcome.died) << "seed " << plan.seed << ": " << outcome.final.text();
  EXPECT_FALSE(outcome.stalled) << "seed " << plan.seed << ": " << outcome.final.text();
  EXPECT_FALSE(outcome.reviveMissing);
  ASSERT_TRUE(outcome.finished) << "seed " << plan.seed << ": " << outcome.final.text();
  EXPECT_EQ(outcome.final.floor, 2003);
  EXPECT_TRUE(outcome.final.inTown);
  EXPECT_GT(outcome.final.kills, 20) << "twenty floors of monsters and the boss";
  EXPECT_FALSE(outcome.final.bag.empty()) << "what was found comes back to town";
  EXPECT_EQ(outcome.final.gold, outcome.final.runGold) << "the gold found comes back to town";
}

}  // namespace
