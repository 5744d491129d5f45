// The long descent without a single potion ends in the hero's death before the boss is beaten:
// the free revival is taken, the paid one's shop offer refused and the run given up. The outcome
// tells the death apart from a run that only stalled.
#include "DescentTest.h"

namespace {

using namespace descent;

TEST_F(Descent, LongRunThatNeverHealsIsLost)
{
  RunPlan plan = longPlan(longSeed(VORN_DESCENT_SEED_DEFAULT));
  plan.killDecisions.clear();
  plan.drinks = false;
  const RunOutcome outcome = run(plan);
  EXPECT_TRUE(outcome.died) << outcome.final.text();
  EXPECT_FALSE(outcome.stalled) << outcome.final.text();
  EXPECT_FALSE(outcome.finished);
  EXPECT_FALSE(outcome.reviveMissing);
  EXPECT_EQ(outcome.final.ending, "died");
  EXPECT_EQ(outcome.final.health, 0);
}

// A run whose decisions run out with the hero standing is a stall, not a death.
TEST_F(Descent, ARunThatRunsOutOfDecisionsHasStalled)
{
  RunPlan plan = longPlan(longSeed(VORN_DESCENT_SEED_DEFAULT));
  plan.killDecisions.clear();
  plan.decisionLimit = 30;
  const RunOutcome outcome = run(plan);
  EXPECT_TRUE(outcome.stalled) << outcome.final.text();
  EXPECT_FALSE(outcome.died) << outcome.final.text();
  EXPECT_FALSE(outcome.finished);
  EXPECT_EQ(outcome.final.ending, "stalled");
  EXPECT_GT(outcome.final.health, 0);
}

}  // namespace
