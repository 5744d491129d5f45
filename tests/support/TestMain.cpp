// Every test process gets its own empty data folder under VORN_DATA_DIR, removed at exit. A test
// fails on a line of a test driver's log that tells of content the game asked for and did not get.
#include "app/GameEngineSettings.h"

#include "cocos2d/testing/LogGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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
  cocos2d::testing::LogGuard::setHandler([](const std::string& line) { ADD_FAILURE() << "the game's log: " << line; });
  const int result = RUN_ALL_TESTS();
  if (!dataDir.empty()) {
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }
  return result;
}
