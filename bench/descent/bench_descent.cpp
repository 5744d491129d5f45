// The dungeon scene while the descent bot plays a new game from the start screen down to floor
// 20 (headless, software renderer): the frames per second of the dungeon frames, their median
// and their slowest 1 %, and the resident memory on floor 20 against floor 1.
// "frames_per_s" is the median frame's rate, "slowest_1pct_ms" the frame time that 1 % of the
// frames exceed, "rss_floor1_mib" and "rss_floor20_mib" the resident memory on arrival, and
// "rss_growth" their ratio (the goal: no growth beyond the floor's own data); a run that ends
// before floor 20 reports "deepest_floor" and "rss_deepest_mib" instead.
// Run with SDL_VIDEODRIVER=offscreen, VORN_GENERATED_RESOURCES and VORN_RESOURCES set, and
// VORN_DATA_DIR pointing at an empty scratch folder.
#include "DescentBot.h"

#include "app/AppDelegate.h"
#include "data/RandomSource.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double residentMiB()
{
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool waitFor(cocos2d::testing::TestDriver& driver, const std::string& name, int frames = 600)
{
  for (int i = 0; i < frames && !driver.findNode(name); ++i) driver.step();
  return driver.findNode(name) != nullptr;
}

bool tap(cocos2d::testing::TestDriver& driver, const std::string& name)
{
  cocos2d::Node* node = driver.findNode(name);
  if (!node) return false;
  const cocos2d::Size size = node->getContentSize();
  driver.tap(node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2)));
  driver.step(2);
  return true;
}

// Start screen, a new hero, the town, the dungeon: as a player's taps reach it.
bool reachDungeon(cocos2d::testing::TestDriver& driver)
{
  if (!waitFor(driver, "MainScene", 900)) return false;
  driver.step(5);
  if (driver.findNode("PrivacyConsent")) tap(driver, "ConfirmButton");
  if (driver.findNode("agreeTick")) tap(driver, "agreeTick");
  if (!tap(driver, "StartButton") || !waitFor(driver, "CreateCharacter")) return false;
  driver.step(30);
  if (!tap(driver, "RandomNameButton") || !tap(driver, "ConfirmButton") || !waitFor(driver, "TownsRootLayer")) return false;
  driver.step(10);
  if (!waitFor(driver, "DungeonEntrance")) return false;
  driver.step(35);
  if (!tap(driver, "DungeonEntrance")) return false;
  if (driver.findNode("StageSelectPanel")) {
    driver.step(20);
    if (!tap(driver, "StageButton1")) return false;
  }
  return waitFor(driver, "GameLayer");
}

void BM_DescentToFloor20(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  AppDelegate app;
  RandomSource::getInstance()->seed(7);
  app.applicationDidFinishLaunching();
  if (!reachDungeon(driver)) {
    state.SkipWithError("the dungeon was not reached");
    return;
  }
  std::vector<double> frames;
  Clock::time_point last = Clock::now();
  bool timing = false;
  // Each dungeon frame's time, from the end of one frame to the end of the next.
  cocos2d::Director::getInstance()->getScheduler()->schedule(
      [&](float) {
        const auto now = Clock::now();
        if (timing && descent::DescentBot::floor() < 1000 && GameLayer::getInstance()) {
          frames.push_back(std::chrono::duration<double>(now - last).count());
        }
        last = now;
      },
      &driver, 0.f, false, "descent-frames");
  double floor1 = 0;
  double floor20 = 0;
  double deepest = 0;
  int deepestFloor = 0;
  descent::DescentBot bot(driver);
  for (auto _ : state) {
    timing = true;
    for (int decision = 0; decision < 6000 && bot.onDungeonScreen(); ++decision) {
      const int floor = descent::DescentBot::floor();
      if (floor < 1000 && floor > deepestFloor) {
        deepestFloor = floor;
        deepest = residentMiB();
      }
      if (floor == 1 && floor1 == 0) floor1 = deepest;
      if (floor == 20) {
        floor20 = deepest;
        break;
      }
      if (bot.decide() == descent::Move::Dead) break;
    }
    timing = false;
  }
  cocos2d::Director::getInstance()->getScheduler()->unschedule("descent-frames", &driver);
  if (frames.empty()) {
    state.SkipWithError("no dungeon frames");
    return;
  }
  std::sort(frames.begin(), frames.end());
  const double median = frames[frames.size() / 2];
  const double slowest = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["frames_per_s"] = median > 0 ? 1.0 / median : 0;
  state.counters["slowest_1pct_ms"] = slowest * 1000.0;
  state.counters["rss_floor1_mib"] = floor1;
  state.counters["rss_floor20_mib"] = floor20;
  state.counters["rss_growth"] = floor1 > 0 && floor20 > 0 ? floor20 / floor1 : 0;
  // Where a run ends early (the hero died), the deepest floor it reached and the memory there.
  state.counters["deepest_floor"] = deepestFloor;
  state.counters["rss_deepest_mib"] = deepest;
}
BENCHMARK(BM_DescentToFloor20)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
