// What the descent programs share: a fresh data folder per run, the kill moments drawn from the
// seed, and the long run's plan.
#pragma once

#include "DescentRun.h"

#include <random>
#include <set>

namespace descent {

inline std::string shotFolder() { return VORN_DESCENT_SHOTS; }

// The long runs' seed: VORN_DESCENT_SEED when it is set, else the program's own.
inline unsigned longSeed(unsigned programSeed) { return seedFromEnvironment("VORN_DESCENT_SEED", programSeed); }

// Three kill moments drawn from the seed: distinct decisions of 2 .. span, in order.
inline std::vector<int> killMoments(unsigned seed, int span)
{
  std::mt19937 draw(seed);
  std::set<int> moments;
  while (moments.size() < 3) moments.insert(2 + static_cast<int>(draw() % static_cast<unsigned>(span - 1)));
  return {moments.begin(), moments.end()};
}

inline void expectResumedEveryTime(const RunOutcome& outcome)
{
  std::string faults;
  for (const std::string& fault : outcome.faults) faults += "\n  " + fault;
  EXPECT_TRUE(outcome.faults.empty()) << faults;
}

// Floor 20, its boss on floor 1001 and the rest floor behind it, then back to town.
inline RunPlan longPlan(unsigned seed)
{
  RunPlan plan;
  plan.seed = seed;
  plan.lastFloor = 2003;
  plan.killDecisions = killMoments(plan.seed, 400);
  plan.decisionLimit = 20000;
  return plan;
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

}  // namespace descent
