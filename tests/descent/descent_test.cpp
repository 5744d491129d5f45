// The descent played through the real scenes by the bot: a short run over the first floors that
// every developer runs, and the long one to the first boss and back to town; each killed at three
// seeded moments and relaunched, and each ending the same way on every run with its seed.
#include "DescentRun.h"

#include <random>
#include <set>

namespace {

using descent::DescentRun;
using descent::RunOutcome;
using descent::RunPlan;

std::string shotFolder() { return VORN_DESCENT_SHOTS; }

// Three kill moments drawn from the seed: distinct decisions of 2 .. span, in order.
std::vector<int> killMoments(unsigned seed, int span)
{
  std::mt19937 draw(seed);
  std::set<int> moments;
  while (moments.size() < 3) moments.insert(2 + static_cast<int>(draw() % static_cast<unsigned>(span - 1)));
  return {moments.begin(), moments.end()};
}

void expectResumedEveryTime(const RunOutcome& outcome)
{
  std::string faults;
  for (const std::string& fault : outcome.faults) faults += "\n  " + fault;
  EXPECT_TRUE(outcome.faults.empty()) << faults;
}

class Descent : public ::testing::Test {
 protected:
  void SetUp() override { RoadDriver::useLanguage("en_US.UTF-8"); }

  // Empties the private data folder: every run starts as a first launch.
  static void clearDataFolder()
  {
    for (const auto& entry : std::filesystem::directory_iterator(std::getenv("VORN_DATA_DIR"))) {
      std::filesystem::remove_all(entry.path());
    }
  }

  RunOutcome run(RunPlan plan)
  {
    clearDataFolder();
    return DescentRun(std::move(plan)).play();
  }
};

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

RunPlan longPlan()
{
  RunPlan plan;
  plan.seed = 11;
  plan.lastFloor = 2003;
  plan.killDecisions = killMoments(plan.seed, 400);
  plan.decisionLimit = 20000;
  return plan;
}

// Floor 20, its boss on floor 1001 and the rest floor behind it, then back to town.
TEST_F(Descent, LongRunBeatsTheFirstBossAndReturnsToTown)
{
  RunPlan plan = longPlan();
  plan.shotFolder = shotFolder() + "/long";
  const RunOutcome outcome = run(plan);
  expectResumedEveryTime(outcome);
  EXPECT_FALSE(outcome.died) << outcome.final.text();
  EXPECT_FALSE(outcome.reviveMissing);
  ASSERT_TRUE(outcome.finished) << outcome.final.text();
  EXPECT_EQ(outcome.final.floor, 2003);
  EXPECT_TRUE(outcome.final.inTown);
  EXPECT_GT(outcome.final.kills, 20) << "twenty floors of monsters and the boss";
  EXPECT_FALSE(outcome.final.bag.empty()) << "what was found comes back to town";
  EXPECT_EQ(outcome.final.gold, outcome.final.runGold) << "the gold found comes back to town";
}

TEST_F(Descent, LongRunEndsTheSameWayWithItsSeed)
{
  const RunOutcome first = run(longPlan());
  const RunOutcome second = run(longPlan());
  expectResumedEveryTime(first);
  expectResumedEveryTime(second);
  ASSERT_TRUE(first.finished) << first.final.text();
  EXPECT_EQ(second.final.text(), first.final.text()) << "one seed, one run";
}

// The same run without a single potion ends in the hero's death before the boss is beaten:
// the free revival is taken, the paid one's shop offer refused and the run given up.
TEST_F(Descent, LongRunThatNeverHealsIsLost)
{
  RunPlan plan = longPlan();
  plan.killDecisions.clear();
  plan.drinks = false;
  const RunOutcome outcome = run(plan);
  EXPECT_TRUE(outcome.died) << outcome.final.text();
  EXPECT_FALSE(outcome.finished);
  EXPECT_FALSE(outcome.reviveMissing);
}

}  // namespace
