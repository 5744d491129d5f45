// Launch to an interactive start screen, headless: logo, launch loading and the start screen,
// on a first start (every table created) and on a second start (the save upgraded).
// Frames run at a fixed step without waiting, so the time is the work of the launch alone, in a
// process whose engine is already up (bench_process measures the whole process as a player pays it).
// "db_ms" is the part spent in the save database (keying, root table, creation, upgrade).
// Run with SDL_VIDEODRIVER=offscreen and a VORN_DATA_DIR to write into.
#include "app/AppDelegate.h"
#include "ui/DeviceFunctions.h"
#include "app/LogoVideoLayer.h"
#include "app/SaveUpgrade.h"
#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/SaveAtLaunch.h"
#include "state/GameController.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

USING_NS_CC;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Launcher {
  testing::TestDriver driver;
  AppDelegate app;
  Launcher() { app.applicationDidFinishLaunching(); }
};

Launcher& launcher()
{
  // Kept to the end of the process: the engine's singletons outlive benchmark teardown.
  static Launcher* instance = new Launcher();
  return *instance;
}

void removeSave()
{
  std::remove(DataController::getSavePath().c_str());
}

// The database work of a launch, on its own.
double databaseSeconds(bool firstStart)
{
  if (firstStart) {
    removeSave();
  }
  const auto start = Clock::now();
  SaveAtLaunch::setUp();
  GameController::getInstance()->initRootTable();
  if (SaveUpgrade::isFirstGame()) {
    for (int step = 1; step <= 3; ++step) {
      SaveUpgrade::createFirstGameTables(step);
    }
  }
  SaveUpgrade::upgradeSave(getAppVersion());
  return secondsSince(start);
}

void launchToStartScreen(benchmark::State& state, bool firstStart)
{
  Launcher& run = launcher();
  double database = 0;
  for (auto _ : state) {
    if (firstStart) {
      removeSave();
    } else {
      GameController::getInstance()->setVersion("1.0.0");
    }
    const auto start = Clock::now();
    SaveAtLaunch::setUp();
    GameController::getInstance()->initRootTable();
    run.driver.runWithScene(LogoVideoLayer::createScene());
    while (!run.driver.findNode("MainScene")) {
      run.driver.step();
    }
    state.SetIterationTime(secondsSince(start));
    state.PauseTiming();
    if (!firstStart) {
      GameController::getInstance()->setVersion("1.0.0");
    }
    database += databaseSeconds(firstStart);
    state.ResumeTiming();
  }
  state.counters["db_ms"] = benchmark::Counter(database * 1000 / double(state.iterations()));
}

void BM_LaunchFirstStart(benchmark::State& state)
{
  launchToStartScreen(state, true);
}

void BM_LaunchSecondStart(benchmark::State& state)
{
  launchToStartScreen(state, false);
}

BENCHMARK(BM_LaunchFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LaunchSecondStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

