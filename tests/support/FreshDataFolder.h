#pragma once

#include "cocos2d/io/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

// Included by a test program whose cases each need an empty data folder, as a fresh install in a
// process of its own would see it: the settings are let go and the folder is emptied before each case.
class FreshDataFolderEachCase : public ::testing::EmptyTestEventListener {
 public:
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
};

inline const bool kFreshDataFolderEachCase = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolderEachCase);
  return true;
}();
