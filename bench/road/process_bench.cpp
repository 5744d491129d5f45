// What a player pays, measured on whole processes (headless: SDL's offscreen driver, Mesa).
//
// BM_HeadlessPeakMemory: peak resident memory (ru_maxrss) of `vorn --headless --frames N` for
// 300, 400 and 5,000 frames, run in turn. Goal: the 5,000-frame run at most 1.1x the 300-frame
// one. The start screen comes up near frame 306 (the logo and loading screens' scripted waits),
// so the 400-frame run is the first one that holds the start screen's pages too.
//
// BM_LaunchToStartScreen: process start to a start screen that takes touches, through
// vorn_launch_probe (the game started as vorn starts it), on a first start (no save) and a
// second start (the save of the first). Headless frames step a fixed 1/60 s without waiting, so
// "first_ms"/"second_ms" are the work, rendering included. "scripted_s" is the game time of the
// frames to the start screen: the logo and loading screens' scripted waits, which a player waits
// at least. "player_s" is what a 60 Hz display shows: the process start to the first frame, then
// every frame as long as its work or 1/60 s, whichever is longer (first start). The limit of the
// launch is the scripted wait: "player_ratio" = player_s / scripted_s shows how much the work
// adds on top of it.
// "work_first_ms"/"work_second_ms": the launch work from main() to the start screen's first drawn
// frame, the logo screen's own frames left out (goals: 600 ms and 400 ms); "step_<name>_ms" split
// the first start's work by step as vorn_launch_probe names them (medians of each step).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

struct ChildResult {
  bool ok = false;
  double peakMiB = 0;
  std::string report;  // what the child wrote on the report pipe
  double reportSeconds = 0;  // spawn to the end of the report line
};

// The environment of the bench with the data folder and the headless drivers set.
std::vector<std::string> childEnvironment(const std::string& dataDir)
{
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    if (text.rfind("VORN_DATA_DIR=", 0) != 0 && text.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
        text.rfind("SDL_AUDIODRIVER=", 0) != 0) {
      env.push_back(text);
    }
  }
  env.push_back("VORN_DATA_DIR=" + dataDir);
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
  std::vector<char*> out;
  for (std::string& text : strings) out.push_back(text.data());
  out.push_back(nullptr);
  return out;
}

// Runs a program with its output thrown away; with reportPipe, the child gets the write end of a
// pipe as the descriptor number in its last argument and the time to its first line is taken.
ChildResult runChild(std::vector<std::string> args, const std::string& dataDir, bool reportPipe)
{
  ChildResult result;
  int pipeFds[2] = {-1, -1};
  if (reportPipe && pipe(pipeFds) != 0) {
    return result;
  }
  if (reportPipe) {
    args.push_back(std::to_string(pipeFds[1]));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (reportPipe) {
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  }
  std::vector<std::string> env = childEnvironment(dataDir);
  std::vector<char*> argv = pointers(args);
  std::vector<char*> envp = pointers(env);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (reportPipe) {
    close(pipeFds[1]);
  }
  if (spawned != 0) {
    if (reportPipe) close(pipeFds[0]);
    return result;
  }
  if (reportPipe) {
    char buffer[64];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0) {
      result.report.append(buffer, static_cast<size_t>(got));
      if (result.report.find('\n') != std::string::npos) {
        result.reportSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        break;
      }
    }
    close(pipeFds[0]);
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.peakMiB = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return result;
}

struct DataDir {
  std::string path;
  DataDir()
  {
    char pattern[] = "/tmp/vorn_bench_process_XXXXXX";
    path = mkdtemp(pattern) ? pattern : "";
  }
  ~DataDir()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

void BM_HeadlessPeakMemory(benchmark::State& state)
{
  constexpr int kFrames[] = {300, 400, 5000};
  double peak[3] = {};
  for (auto _ : state) {
    for (size_t i = 0; i < 3; ++i) {
      DataDir data;
      const ChildResult run =
          runChild({VORN_BINARY, "--headless", "--frames", std::to_string(kFrames[i])}, data.path, false);
      if (!run.ok) {
        state.SkipWithError("vorn did not run to its frame limit");
        return;
      }
      peak[i] = std::max(peak[i], run.peakMiB);
    }
  }
  state.counters["peak300_MiB"] = peak[0];
  state.counters["peak400_MiB"] = peak[1];
  state.counters["peak5000_MiB"] = peak[2];
  state.counters["ratio5000_300"] = peak[2] / peak[0];
  state.counters["ratio5000_400"] = peak[2] / peak[1];
}
BENCHMARK(BM_HeadlessPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

// The probe's "STEP=ms" fields after its five numbers.
std::map<std::string, double> launchSteps(const std::string& report)
{
  std::istringstream fields(report);
  std::string field;
  for (int skipped = 0; skipped < 6 && fields >> field; ++skipped) {
  }
  std::map<std::string, double> steps;
  while (fields >> field) {
    const size_t equals = field.find('=');
    if (equals != std::string::npos) steps[field.substr(0, equals)] = std::atof(field.c_str() + equals + 1);
  }
  return steps;
}

// Work from main() to the start screen's first frame, the logo screen's frames left out.
double launchWorkMs(double startFrameSeconds, const std::map<std::string, double>& steps)
{
  double logo = 0;
  for (const char* name : {"logo", "draw_logo"}) {
    const auto found = steps.find(name);
    if (found != steps.end()) logo += found->second;
  }
  return startFrameSeconds * 1000.0 - logo;
}

void BM_LaunchToStartScreen(benchmark::State& state)
{
  std::vector<double> first, second, player, longest, workFirst, workSecond;
  std::map<std::string, std::vector<double>> firstSteps;
  unsigned frames = 0;
  for (auto _ : state) {
    DataDir data;
    for (std::vector<double>* times : {&first, &second}) {
      const ChildResult run = runChild({VORN_LAUNCH_PROBE}, data.path, true);
      unsigned readyFrames = 0;
      double wall = 0, paced = 0, longestFrame = 0, startFrame = 0;
      if (!run.ok || std::sscanf(run.report.c_str(), "ready %u %lf %lf %lf %lf", &readyFrames, &wall, &paced,
                                 &longestFrame, &startFrame) != 5) {
        state.SkipWithError("the probe did not reach the start screen");
        return;
      }
      times->push_back(run.reportSeconds);
      const std::map<std::string, double> steps = launchSteps(run.report);
      (times == &first ? workFirst : workSecond).push_back(launchWorkMs(startFrame, steps));
      if (times == &first) {
        for (const auto& [name, ms] : steps) firstSteps[name].push_back(ms);
        player.push_back(run.reportSeconds - wall + paced);
        longest.push_back(longestFrame);
      }
      frames = std::max(frames, readyFrames);
    }
  }
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const double scripted = frames * kFrameSeconds;
  state.counters["first_ms"] = median(first) * 1000;
  state.counters["second_ms"] = median(second) * 1000;
  state.counters["frames"] = frames;
  state.counters["scripted_s"] = scripted;
  state.counters["player_s"] = median(player);
  state.counters["player_ratio"] = median(player) / scripted;
  state.counters["longest_frame_ms"] = median(longest) * 1000;
  state.counters["work_first_ms"] = median(workFirst);
  state.counters["work_second_ms"] = median(workSecond);
  for (const auto& [name, values] : firstSteps) state.counters["step_" + name + "_ms"] = median(values);
}
BENCHMARK(BM_LaunchToStartScreen)->Unit(benchmark::kSecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
