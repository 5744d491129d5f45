#pragma once

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/LogCapture.h"

using test_support::LogCapture;

// A fresh FileUtils and an empty scratch folder under the test's data folder.
class IoTest : public testing::Test {
 protected:
  void SetUp() override
  {
    cocos2d::FileUtils::destroyInstance();
    scratch = std::filesystem::path(std::getenv("VORN_DATA_DIR")) / "scratch";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
  }
  void TearDown() override { cocos2d::FileUtils::destroyInstance(); }

  // Writes a file under the scratch folder (creating folders) and returns its path.
  std::string writeScratch(const std::string& relative, const std::string& contents)
  {
    const auto path = scratch / relative;
    std::filesystem::create_directories(path.parent_path());
    writeFile(path.string(), contents);
    return path.string();
  }
  static void writeFile(const std::string& path, const std::string& contents)
  {
    std::ofstream(path, std::ios::binary) << contents;
  }
  std::string scratchPath(const std::string& relative) const { return (scratch / relative).string(); }

  static cocos2d::FileUtils* files() { return cocos2d::FileUtils::getInstance(); }

  std::filesystem::path scratch;
};
