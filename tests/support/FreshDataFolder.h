#pragma once

#include "cocos2d/io/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Included by a test program whose cases each need an empty data folder, as a fresh install in a
// process of its own would see it: the settings are let go and the folder is emptied before each case.
// A program started without VORN_DATA_DIR (not through CTest) gets a folder of its own in the
// temporary folder, so its cases never share the user's save nor each other's.
class FreshDataFolderEachCase : public ::testing::EmptyTestEventListener {
 public:
  FreshDataFolderEachCase()
  {
    const char* given = std::getenv("VORN_DATA_DIR");
    if (given && *given) return;
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "vorn-test-data-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return;
    _own = name.data();
    setenv("VORN_DATA_DIR", _own.c_str(), 1);
  }

  void OnTestStart(const ::testing::TestInfo&) override
  {
    cocos2d::UserDefault::destroyInstance();
    const char* folder = std::getenv("VORN_DATA_DIR");
    if (!folder) {
      return;
    }
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
      std::filesystem::remove_all(entry.path(), ignored);
    }
  }

  void OnTestProgramEnd(const ::testing::UnitTest&) override
  {
    if (_own.empty()) return;
    cocos2d::UserDefault::destroyInstance();
    std::error_code ignored;
    std::filesystem::remove_all(_own, ignored);
  }

 private:
  std::string _own;  // the folder this program made, removed at its end
};

inline const bool kFreshDataFolderEachCase = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolderEachCase);
  return true;
}();
