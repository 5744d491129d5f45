// The dungeon scene while the descent bot plays a new game from the start screen down to floor
// 20 and on for a while there (headless, software renderer). Counters:
// "frames_per_s" and "slowest_1pct_ms": the median dungeon frame's rate and the frame time 1 % of
// the frames exceed, end of one frame to the end of the next;
// "cpu_floor1_ms", "cpu_deepest_ms", "cpu_growth": main-thread CPU of a dungeon frame (update to
// finished frame), median on floor 1 and on the deepest floor (20 when the run gets there), and
// their ratio (goal: at most 1.1); "update_*_ms" and "visit_*_ms" split the same frames' CPU
// into the scheduler's updates and the scene's visit (the rest is the render); "update_p99_ms":
// the update 1 % of those frames on all floors exceed (a kill's save, a dialog's first textures);
// "rss_floor1_mib", "rss_deepest_mib", "rss_growth": resident memory once each floor has settled,
// and their ratio (goal: at most 1.05);
// "frame_vs_replay_median", "frame_vs_replay_p99": every fourth frame against a bare GL replay of
// its own batches right after it, medians and 99th percentiles (goal: 1.1 and 1.2);
// "overdraw_screens": the screens the frame's triangles cover, median (goal: at most 1.6).
// A replayed frame's wall time leaves out the meter's own recording of its batches (copies into
// buffers kept from frame to frame, timed and taken off); "recording_ms_p99" is what was taken off,
// and "unreplayed_draws" counts the replayed frames' draws made outside the batches (colour layers),
// which the replay lacks. With VORN_DESCENT_SLOWEST set, the slowest 1 % of the replayed frames are
// listed on stderr with their floor, frames since arriving on it, wall and replay times, and the
// CPU of the whole frame, its update and its visit; with VORN_DESCENT_FRAMES naming a file, every
// replayed frame is written to it the same way, with its draw calls, the replay's main-thread CPU
// and the frame's vertices and indices. With VORN_DESCENT_NODES set, each floor's
// settled scene is counted on stderr by node kind ("nodes floor F KIND N").
// Run with SDL_VIDEODRIVER=offscreen, VORN_GENERATED_RESOURCES and VORN_RESOURCES set, and
// VORN_DATA_DIR pointing at an empty scratch folder.
#include "DescentBot.h"
#include "FrameMeter.h"
#include "support/BenchRoad.h"

#include "app/AppDelegate.h"
#include "data/RandomSource.h"

#include "cocos2d.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <unistd.h>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Every fourth dungeon frame is replayed bare; the one between counts coverage.
constexpr int kReplayEvery = 4;
// Frames on a floor before its resident memory is read, and frames played on floor 20.
constexpr size_t kSettledFrames = 120;
constexpr size_t kFramesOnLastFloor = 900;
constexpr int kLastFloor = 20;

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

double percentile(std::vector<double> values, double fraction)
{
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(static_cast<double>(values.size()) * fraction))];
}

double ratio(double a, double b) { return a > 0 && b > 0 ? a / b : 0; }

// A replayed frame as the slowest-frames list shows it.
struct SampledFrame {
  int floor = 0;
  size_t onFloor = 0;  // dungeon frames measured on the floor before it
  FrameMeter::Frame frame;
};

void listSlowest(std::vector<SampledFrame> frames)
{
  std::sort(frames.begin(), frames.end(),
            [](const SampledFrame& a, const SampledFrame& b) { return a.frame.wallSeconds > b.frame.wallSeconds; });
  frames.resize(std::min(frames.size(), std::max<size_t>(1, frames.size() / 100)));
  std::fprintf(stderr, "slowest replayed frames: floor, frame on floor, wall / replay / cpu / update / visit ms\n");
  for (const SampledFrame& f : frames) {
    const FrameMeter::Frame& m = f.frame;
    std::fprintf(stderr, "%3d %6zu  %6.2f / %6.2f / %6.2f / %6.2f / %6.2f\n", f.floor, f.onFloor, m.wallSeconds * 1e3,
                 m.replaySeconds * 1e3, m.cpuSeconds * 1e3, m.updateCpu * 1e3, m.visitCpu * 1e3);
  }
}

// Every replayed frame as comma-separated values, one frame a line.
void writeSampled(const char* path, const std::vector<SampledFrame>& frames)
{
  FILE* out = std::fopen(path, "w");
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path);
    return;
  }
  std::fprintf(out, "floor,on_floor,wall_ms,replay_ms,cpu_ms,update_ms,visit_ms,draws,replay_cpu_ms,vertices,indices\n");
  for (const SampledFrame& f : frames) {
    const FrameMeter::Frame& m = f.frame;
    std::fprintf(out, "%d,%zu,%.3f,%.3f,%.3f,%.3f,%.3f,%.0f,%.3f,%.0f,%.0f\n", f.floor, f.onFloor,
                 m.wallSeconds * 1e3, m.replaySeconds * 1e3, m.cpuSeconds * 1e3, m.updateCpu * 1e3, m.visitCpu * 1e3,
                 m.draws, m.replayCpuSeconds * 1e3, m.vertices, m.indices);
  }
  std::fclose(out);
}

// Dungeon frames measured on each floor: main-thread CPU, and the sampled frames with their replay
// and their coverage.
struct FloorFrames {
  std::vector<double> cpu;
  std::vector<double> updateCpu;
  std::vector<double> visitCpu;
  std::vector<double> wall;
  std::vector<double> replayed;
  std::vector<double> replay;
  std::vector<double> screens;
  size_t measured = 0;
  double residentMiB = 0;
  double nodes = 0;
  double runningActions = 0;
};

// Nodes under a node, and the actions they run.
void countNodes(const cocos2d::Node* node, double& nodes, double& actions)
{
  nodes += 1;
  actions += static_cast<double>(node->getNumberOfRunningActions());
  for (const cocos2d::Node* child : node->getChildren()) countNodes(child, nodes, actions);
}

// A floor's settled scene, counted by node kind.
void listNodeKinds(int floor, const cocos2d::Node* scene)
{
  std::map<std::string, int> kinds;
  std::vector<const cocos2d::Node*> open{scene};
  while (!open.empty()) {
    const cocos2d::Node* node = open.back();
    open.pop_back();
    kinds[typeid(*node).name()] += 1;
    for (const cocos2d::Node* child : node->getChildren()) open.push_back(child);
  }
  for (const auto& [kind, count] : kinds) std::fprintf(stderr, "nodes floor %d %s %d\n", floor, kind.c_str(), count);
}

void BM_DescentToFloor20(benchmark::State& state)
{
  cocos2d::testing::TestDriver driver;
  AppDelegate app;
  RandomSource::getInstance()->seed(7);
  app.applicationDidFinishLaunching();
  if (!benchroad::reachDungeon(driver)) {
    state.SkipWithError("the dungeon was not reached");
    return;
  }
  std::vector<double> frames;
  Clock::time_point last = Clock::now();
  bool timing = false;
  // The floor as the last measured frame left it: read from the save after each frame is measured,
  // so the frame timer below adds no save read to the frames it times.
  int floorNow = descent::DescentBot::floor();
  // Each dungeon frame's time, from the end of one frame to the end of the next.
  cocos2d::Director::getInstance()->getScheduler()->schedule(
      [&](float) {
        const auto now = Clock::now();
        if (timing && floorNow < 1000 && GameLayer::getInstance()) {
          frames.push_back(std::chrono::duration<double>(now - last).count());
        }
        last = now;
      },
      &driver, 0.f, false, "descent-frames");
  std::map<int, FloorFrames> byFloor;
  std::vector<SampledFrame> sampled;
  std::vector<double> recording;
  double unrecordedDraws = 0;
  FrameMeter meter(kReplayEvery);
  meter.setSink([&](const FrameMeter::Frame& frame) {
    const int floor = descent::DescentBot::floor();
    floorNow = floor;
    if (floor >= 1000 || !GameLayer::getInstance()) return;
    FloorFrames& floorFrames = byFloor[floor];
    const size_t onFloor = floorFrames.measured++;
    if (frame.replaySeconds > 0) {
      floorFrames.replayed.push_back(frame.wallSeconds);
      floorFrames.replay.push_back(frame.replaySeconds);
      sampled.push_back({floor, onFloor, frame});
      recording.push_back(frame.recordingSeconds);
      unrecordedDraws += frame.unrecordedDraws;
    } else if (frame.screens > 0) {
      floorFrames.screens.push_back(frame.screens);
    } else {
      floorFrames.cpu.push_back(frame.cpuSeconds);
      floorFrames.updateCpu.push_back(frame.updateCpu);
      floorFrames.visitCpu.push_back(frame.visitCpu);
      floorFrames.wall.push_back(frame.wallSeconds);
    }
  });
  int deepestFloor = 0;
  descent::DescentBot bot(driver);
  for (auto _ : state) {
    timing = true;
    meter.setOn(true);
    for (int decision = 0; decision < 8000 && bot.onDungeonScreen(); ++decision) {
      const int floor = descent::DescentBot::floor();
      floorNow = floor;
      if (floor < 1000) {
        deepestFloor = std::max(deepestFloor, floor);
        FloorFrames& here = byFloor[floor];
        // Resident memory once the floor has settled (the last floor's textures are gone by then).
        if (here.residentMiB == 0 && here.cpu.size() >= kSettledFrames) {
          here.residentMiB = residentMiB();
          if (cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene()) {
            countNodes(scene, here.nodes, here.runningActions);
            if (std::getenv("VORN_DESCENT_NODES")) listNodeKinds(floor, scene);
          }
        }
        // Floor 20 is played a while; a bot that leaves it sooner ends the run on the next floor.
        if ((floor == kLastFloor && here.cpu.size() >= kFramesOnLastFloor) || floor > kLastFloor) break;
      }
      if (bot.decide() == descent::Move::Dead) break;
    }
    meter.setOn(false);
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
  const FloorFrames& first = byFloor[1];
  const FloorFrames& deepest = byFloor[std::min(deepestFloor, kLastFloor)];
  state.counters["rss_floor1_mib"] = first.residentMiB;
  state.counters["rss_deepest_mib"] = deepest.residentMiB;
  state.counters["rss_growth"] = ratio(deepest.residentMiB, first.residentMiB);
  // Main-thread CPU of a dungeon frame, median, on floor 1 and on the deepest floor (20 when won).
  const double cpuFirst = percentile(first.cpu, 0.5);
  const double cpuDeepest = percentile(deepest.cpu, 0.5);
  state.counters["cpu_floor1_ms"] = cpuFirst * 1000.0;
  state.counters["cpu_deepest_ms"] = cpuDeepest * 1000.0;
  state.counters["cpu_growth"] = ratio(cpuDeepest, cpuFirst);
  state.counters["cpu_floor10_ms"] = percentile(byFloor[10].cpu, 0.5) * 1000.0;
  // The same frames' CPU split: the scheduler's updates, the scene's visit, the rest (render).
  state.counters["update_floor1_ms"] = percentile(first.updateCpu, 0.5) * 1000.0;
  state.counters["update_deepest_ms"] = percentile(deepest.updateCpu, 0.5) * 1000.0;
  state.counters["visit_floor1_ms"] = percentile(first.visitCpu, 0.5) * 1000.0;
  state.counters["visit_deepest_ms"] = percentile(deepest.visitCpu, 0.5) * 1000.0;
  state.counters["deepest_floor"] = deepestFloor;
  // What the scene holds once each floor has settled: nodes and running actions.
  state.counters["nodes_floor1"] = first.nodes;
  state.counters["nodes_deepest"] = deepest.nodes;
  state.counters["actions_floor1"] = first.runningActions;
  state.counters["actions_deepest"] = deepest.runningActions;
  // Sampled frames against the bare replay of their own batches, and the screens their triangles cover.
  std::vector<double> replayed, replay, screens, updates;
  for (const auto& [floor, floorFrames] : byFloor) {
    updates.insert(updates.end(), floorFrames.updateCpu.begin(), floorFrames.updateCpu.end());
    replayed.insert(replayed.end(), floorFrames.replayed.begin(), floorFrames.replayed.end());
    replay.insert(replay.end(), floorFrames.replay.begin(), floorFrames.replay.end());
    screens.insert(screens.end(), floorFrames.screens.begin(), floorFrames.screens.end());
  }
  state.counters["frame_vs_replay_median"] = ratio(percentile(replayed, 0.5), percentile(replay, 0.5));
  state.counters["frame_vs_replay_p99"] = ratio(percentile(replayed, 0.99), percentile(replay, 0.99));
  state.counters["update_p99_ms"] = percentile(updates, 0.99) * 1000.0;
  state.counters["overdraw_screens"] = percentile(screens, 0.5);
  state.counters["overdraw_screens_p99"] = percentile(screens, 0.99);
  state.counters["recording_ms_p99"] = percentile(recording, 0.99) * 1000.0;
  // Draws of replayed frames made outside the batches (colour layers), which the replay lacks.
  state.counters["unreplayed_draws"] = unrecordedDraws;
  if (std::getenv("VORN_DESCENT_SLOWEST")) listSlowest(sampled);
  if (const char* path = std::getenv("VORN_DESCENT_FRAMES")) writeSampled(path, sampled);
}
// One game a process: a new game cannot be started again once this one has run, so the run is
// never repeated, whatever repetitions the command line asks for.
BENCHMARK(BM_DescentToFloor20)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

}  // namespace
