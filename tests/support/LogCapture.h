/*
 * Routes the log's lines into a vector through the global sink, for a test to search afterwards.
 */
#pragma once

#include "cocos2d/base/Log.h"

#include <string>
#include <vector>

namespace test_support {

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture()
  {
    cocos2d::setLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { cocos2d::setLogSink(nullptr); }
  // The sink holds this object's address, and a copy's destructor would clear it early.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(const std::string& text) const
  {
    for (const std::string& line : lines) {
      if (line.find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  std::vector<std::string> lines;
};

}  // namespace test_support
