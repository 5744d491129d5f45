// Every test process gets its own empty data folder under VORN_DATA_DIR, removed at exit. A test
// fails on a line of a test driver's log that tells of content the game asked for and did not get.
#include "app/GameEngineSettings.h"

#include "cocos2d/testing/LogGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Programs whose screens or fixtures still meet such lines (frames of sheets the test does not load,
// tables broken on purpose without an allowance...): each leaves the list once its
// lines are mended or allowed where provoked. None is left.
const std::initializer_list<const char*> kUnguardedPrograms = {};

bool guarded(const char* program)
{
  const std::string name = std::filesystem::path(program).filename().string();
  return std::none_of(std::begin(kUnguardedPrograms), std::end(kUnguardedPrograms),
                      [&name](const char* unguarded) { return name == unguarded; });
}

}  // namespace

int main(int argc, char** argv)
{
  applyGameEngineSettings();
  namespace fs = std::filesystem;
  fs::path dataDir;
  if (const char* base = std::getenv("VORN_DATA_DIR")) {
    dataDir = fs::path(base) / std::to_string(getpid());
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    setenv("VORN_DATA_DIR", dataDir.c_str(), 1);
  }
  testing::InitGoogleTest(&argc, argv);
  // VORN_LOG_GUARD_EVERY_PROGRAM guards the listed programs too, to see which still meet such lines.
  if (guarded(argv[0]) || std::getenv("VORN_LOG_GUARD_EVERY_PROGRAM")) {
    cocos2d::testing::LogGuard::setHandler([](const std::string& line) { ADD_FAILURE() << "the game's log: " << line; });
  }
  const int result = RUN_ALL_TESTS();
  if (!dataDir.empty()) {
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }
  return result;
}
