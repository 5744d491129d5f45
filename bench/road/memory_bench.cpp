// Memory a player pays, in one process walking a new game's road headless: the start screen, the
// town, the first floor and floor 20 (reached down the stairs). On each screen, once settled:
// "own_<screen>_MiB": the process's own pages (Private_Clean + Private_Dirty of smaps_rollup);
// "dirty_<screen>_MiB": Private_Dirty alone (Private_Clean holds library pages no other process
// maps at that moment, so it varies with what else runs); "rss_<screen>_MiB": its resident pages; "live_tex_<screen>_MiB": the bytes of every texture alive
// (Texture2D::getLiveTextureBytes); "drawn_tex_<screen>_MiB": the bytes of the textures the last
// 30 frames drew (Renderer::getDrawnTextureBytes); "tex_ratio_<screen>": live over drawn.
// Goals: own pages at most 60 MiB on the start screen and 100 MiB on the first floor; live texture
// bytes at most 1.5x the drawn ones on every screen. The road is walked once (one repetition):
// a second walk would start from the first one's caches.
// "heap_used_<screen>_MiB", "heap_free_<screen>_MiB", "heap_mapped_<screen>_MiB": malloc's bytes in
// use, free but kept in its arenas, and in chunks of their own (mallinfo2), every thread's arena.
// With VORN_MEMORY_TEXTURES set, every cached texture is listed on stderr on each screen; with
// VORN_MEMORY_SHOTS naming a folder, each screen's last frame is saved there as <screen>.png.
// Run with SDL_VIDEODRIVER=offscreen and VORN_DATA_DIR pointing at an empty scratch folder.
// BM_MemoryInLanguage/<code> walks the same road in a fresh process of this program for each of
// the game's seven languages (the system locale set to the language, a fresh data folder) and
// reports its start screen and first floor: "dirty_start_MiB", "dirty_floor1_MiB", "own_start_MiB",
// "own_floor1_MiB", "live_tex_start_MiB", "live_tex_floor1_MiB". Goals as above, in every language.
#include "support/BenchRoad.h"
#include "support/TestLanguages.h"

#include "app/AppDelegate.h"
#include "app/LogoVideoLayer.h"
#include "data/RandomSource.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "state/GameController.h"

#include "cocos2d.h"
#include "cocos2d/render/Renderer.h"
#include "cocos2d/render/Texture2D.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/testing/TestDriver.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <malloc.h>
#include <sys/wait.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

USING_NS_CC;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kSettleFrames = 60;
constexpr int kDrawnFrames = 30;
constexpr int kDeepFloor = 20;

// Kilobyte fields of /proc/self/smaps_rollup.
struct Pages {
  double ownMiB = 0;
  double dirtyMiB = 0;
  double residentMiB = 0;
};

Pages readPages()
{
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string line;
  Pages pages;
  while (std::getline(rollup, line)) {
    std::istringstream fields(line);
    std::string key;
    double kib = 0;
    fields >> key >> kib;
    if (key == "Rss:") pages.residentMiB = kib / 1024.0;
    if (key == "Private_Clean:" || key == "Private_Dirty:") pages.ownMiB += kib / 1024.0;
    if (key == "Private_Dirty:") pages.dirtyMiB = kib / 1024.0;
  }
  return pages;
}

// Private_Dirty of each mapping of /proc/self/smaps of at least 256 KiB, on stderr.
void printDirtyMappings(const std::string& screen)
{
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  std::string mapping;
  std::fprintf(stderr, "== %s: dirty mappings\n", screen.c_str());
  while (std::getline(smaps, line)) {
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    if (key.find('-') != std::string::npos && key.back() != ':') {
      mapping = line;
    } else if (key == "Private_Dirty:") {
      double kib = 0;
      fields >> kib;
      if (kib >= 256) std::fprintf(stderr, "%8.0f KiB  %s\n", kib, mapping.c_str());
    }
  }
}

void measureScreen(testing::TestDriver& driver, benchmark::State& state, const std::string& screen)
{
  driver.step(kSettleFrames);
  Renderer* renderer = Director::getInstance()->getRenderer();
  renderer->clearDrawnTextures();
  driver.step(kDrawnFrames);
  const double drawn = double(renderer->getDrawnTextureBytes()) / kMiB;
  const double live = double(Texture2D::getLiveTextureBytes()) / kMiB;
  const Pages pages = readPages();
  state.counters["own_" + screen + "_MiB"] = pages.ownMiB;
  state.counters["dirty_" + screen + "_MiB"] = pages.dirtyMiB;
  state.counters["rss_" + screen + "_MiB"] = pages.residentMiB;
  state.counters["live_tex_" + screen + "_MiB"] = live;
  state.counters["drawn_tex_" + screen + "_MiB"] = drawn;
  state.counters["tex_ratio_" + screen] = drawn > 0 ? live / drawn : 0;
  state.counters["live_textures_" + screen] = double(Texture2D::getLiveTextureCount());
  const struct mallinfo2 heap = mallinfo2();
  state.counters["heap_used_" + screen + "_MiB"] = double(heap.uordblks) / kMiB;
  state.counters["heap_free_" + screen + "_MiB"] = double(heap.fordblks) / kMiB;
  state.counters["heap_mapped_" + screen + "_MiB"] = double(heap.hblkhd) / kMiB;
  if (std::getenv("VORN_MEMORY_HEAP")) {
    std::fprintf(stderr, "== %s: malloc_info\n", screen.c_str());
    malloc_info(0, stderr);
    printDirtyMappings(screen);
  }
  if (const char* shots = std::getenv("VORN_MEMORY_SHOTS")) {
    if (!driver.saveFrame(std::string(shots) + "/" + screen + ".png")) state.SkipWithError("no screenshot");
  }
  if (std::getenv("VORN_MEMORY_TEXTURES")) {
    std::string drawnNames;
    for (GLuint name : renderer->getDrawnTextures()) drawnNames += " " + std::to_string(name);
    std::fprintf(stderr, "== %s: drawn texture names:%s\n", screen.c_str(), drawnNames.c_str());
    std::fprintf(stderr, "== %s: %zu drawn textures\n%s", screen.c_str(), renderer->getDrawnTextureCount(),
                 Director::getInstance()->getTextureCache()->getCachedTextureInfo().c_str());
  }
}

// A just-linked executable's pages wait in the page cache to be written, and a mapping of such a
// page counts as this process's own dirty page; written out first, they count as the library
// pages they are for a player.
void writeOutExecutable()
{
  const int fd = open("/proc/self/exe", O_RDONLY);
  if (fd >= 0) {
    (void)fsync(fd);
    close(fd);
  }
}

void BM_MemoryOnTheRoad(benchmark::State& state)
{
  writeOutExecutable();
  for (auto _ : state) {
    testing::TestDriver driver;
    AppDelegate app;
    RandomSource::getInstance()->seed(7);  // the same hero and floors every run: the frames compare
    app.applicationDidFinishLaunching();
    driver.runWithScene(LogoVideoLayer::createScene());
    if (!benchroad::waitFor(driver, "MainScene")) {
      state.SkipWithError("no start screen");
      return;
    }
    measureScreen(driver, state, "start");
    if (!benchroad::reachTown(driver)) {
      state.SkipWithError("the town was not reached");
      return;
    }
    measureScreen(driver, state, "town");
    if (!benchroad::enterDungeon(driver)) {
      state.SkipWithError("the dungeon was not reached");
      return;
    }
    // The first floor's guide step covers the floor with a picture of it until it is tapped away.
    if (benchroad::waitFor(driver, "NoviceGuideButton", 300)) {
      driver.step(20);
      (void)benchroad::tap(driver, "NoviceGuideButton");
    }
    measureScreen(driver, state, "floor1");
    GameController* game = GameController::getInstance();
    const auto depth = [game] { return MapManager::getFloorDepth(game->getCurrentFloor()); };
    for (int tries = 0; tries < 2 * kDeepFloor && depth() < kDeepFloor; ++tries) {
      if (!GameLogic::getInstance()->goDownstairs()) break;
      driver.step(30);
    }
    if (depth() != kDeepFloor || !driver.findNode("GameLayer")) {
      state.SkipWithError("floor 20 was not reached");
      return;
    }
    measureScreen(driver, state, "floor20");
  }
}
BENCHMARK(BM_MemoryOnTheRoad)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

// Runs this program's BM_MemoryOnTheRoad alone in a child process with the language's locale and a
// fresh data folder; its counters, read from the child's JSON report (empty when it failed).
std::map<std::string, double> roadInFreshProcess(const test_support::TestLanguage& language, std::string& error)
{
  char self[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  char folderTemplate[] = "/tmp/vorn-memory-XXXXXX";
  if (length <= 0 || !mkdtemp(folderTemplate)) {
    error = "no scratch folder";
    return {};
  }
  const std::filesystem::path folder = folderTemplate;
  const std::string report = (folder / "report.json").string();
  const std::string outArgument = "--benchmark_out=" + report;
  const pid_t child = fork();
  if (child == 0) {
    test_support::useLocale(language.locale);
    setenv("VORN_DATA_DIR", (folder / "data").c_str(), 1);
    std::filesystem::create_directories(folder / "data");
    const int quiet = open((folder / "child.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execl(self, self, "--benchmark_filter=^BM_MemoryOnTheRoad/", outArgument.c_str(), "--benchmark_out_format=json",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  const bool ran = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(report);
  std::ostringstream text;
  text << in.rdbuf();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  const std::string json = text.str();
  std::smatch found;
  if (std::regex_search(json, found, std::regex(R"re("error_message": "([^"]*)")re"))) {
    error = found[1].str();
    return {};
  }
  std::map<std::string, double> counters;
  const std::regex counter(R"re("([a-z0-9_]+_MiB)": ([-+0-9.eE]+))re");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), counter); it != std::sregex_iterator(); ++it) {
    counters[(*it)[1].str()] = std::stod((*it)[2].str());
  }
  if (!ran || counters.empty()) {
    error = "the road's process failed";
    return {};
  }
  return counters;
}

void BM_MemoryInLanguage(benchmark::State& state, test_support::TestLanguage language)
{
  for (auto _ : state) {
    std::string error;
    const std::map<std::string, double> counters = roadInFreshProcess(language, error);
    if (counters.empty()) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (const char* name : {"dirty_start_MiB", "dirty_floor1_MiB", "own_start_MiB", "own_floor1_MiB",
                             "live_tex_start_MiB", "live_tex_floor1_MiB"}) {
      const auto it = counters.find(name);
      state.counters[name] = it == counters.end() ? -1.0 : it->second;
    }
  }
}
BENCHMARK_CAPTURE(BM_MemoryInLanguage, en, test_support::kEnglish)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(BM_MemoryInLanguage, zh, test_support::kChinese)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(BM_MemoryInLanguage, zh_hant, test_support::kTraditionalChinese)
    ->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(BM_MemoryInLanguage, de, test_support::kGerman)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(BM_MemoryInLanguage, ru, test_support::kRussian)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(BM_MemoryInLanguage, kr, test_support::kKorean)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
BENCHMARK_CAPTURE(BM_MemoryInLanguage, jp, test_support::kJapanese)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);

}  // namespace
