// The hand-made tables of a folder of tests/data (by default the damaged ones of hostile/) ahead of
// every other search path while the object lives; the search paths before it come back after.
#pragma once

#include "cocos2d/io/FileUtils.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace test_support {

class HostileTables {
 public:
  explicit HostileTables(const char* folder = "hostile") : _saved(cocos2d::FileUtils::getInstance()->getSearchPaths())
  {
    cocos2d::FileUtils::getInstance()->addSearchPath(std::string(std::getenv("VORN_TEST_DATA")) + "/" + folder, true);
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
  }
  ~HostileTables()
  {
    cocos2d::FileUtils::getInstance()->setSearchPaths(_saved);
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
  }
  HostileTables(const HostileTables&) = delete;
  HostileTables& operator=(const HostileTables&) = delete;

 private:
  std::vector<std::string> _saved;
};

}  // namespace test_support
