// What the launch check of every page costs on a real save: a new game is played from the start
// screen into the dungeon, then the save is opened with its key and SQLite's quick check runs over
// it, against the same open reading only the schema. Reported: "save_kib", the save's size.
// Run with SDL_VIDEODRIVER=offscreen, VORN_GENERATED_RESOURCES and VORN_RESOURCES set, and
// VORN_DATA_DIR pointing at an empty scratch folder.
#include "support/BenchRoad.h"

#include "app/AppDelegate.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

// One game into the dungeon for every benchmark; its save is what they read.
bool reachedDungeon()
{
  static auto* const game = new cocos2d::testing::TestDriver;
  static auto* const app = new AppDelegate;
  static const bool entered = [] {
    RandomSource::getInstance()->seed(7);
    app->applicationDidFinishLaunching();
    const bool reached = benchroad::reachDungeon(*game);
    game->step(60);
    DBUtil::closeAll();
    return reached;
  }();
  return entered;
}

void BM_OpenAndPageCheck(benchmark::State& state)
{
  if (!reachedDungeon()) {
    state.SkipWithError("the dungeon was not reached");
    return;
  }
  const std::string path = DataController::getSavePath();
  for (auto _ : state) {
    if (DBUtil::initDB(path) != DBUtil::OK || !DBUtil::pagesAreWhole()) {
      state.SkipWithError("the save did not open whole");
      return;
    }
    DBUtil::closeDB();
  }
  state.counters["save_kib"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
}

void BM_OpenAndReadSchema(benchmark::State& state)
{
  if (!reachedDungeon()) {
    state.SkipWithError("the dungeon was not reached");
    return;
  }
  const std::string path = DataController::getSavePath();
  for (auto _ : state) {
    if (DBUtil::initDB(path) != DBUtil::OK) {
      state.SkipWithError("the save did not open");
      return;
    }
    benchmark::DoNotOptimize(DBUtil::tableIsExist("table_treasure"));  // one read of the schema
    DBUtil::closeDB();
  }
}

BENCHMARK(BM_OpenAndPageCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndReadSchema)->Unit(benchmark::kMillisecond);

}  // namespace
