#pragma once

#include "cocos2d/base/Macros.h"

#include <functional>
#include <string>

NS_CC_BEGIN
namespace testing {

// Watches the log of a running test driver for content the game asked for and did not get: a
// frame, an animation, a file, a sound or a child not found, a file that cannot load, a table value
// outside its range, an error, a database statement that failed (a missing column, a refused
// constraint, a locked file). Each such line goes to the handler (a test fails on it)
// unless an allowance covers it.
class LogGuard {
 public:
  using Handler = std::function<void(const std::string& line)>;
  // nullptr: no line is reported. Returns the handler it replaces.
  static Handler setHandler(Handler handler);
  static bool isFault(const std::string& line);
  // Hands the line to the handler when it is a fault no allowance covers.
  static void check(const std::string& line);
};

// While alive, a line containing `text` is no fault: the test provokes it on purpose.
class LogAllowance {
 public:
  explicit LogAllowance(std::string text);
  ~LogAllowance();
  LogAllowance(const LogAllowance&) = delete;
  LogAllowance& operator=(const LogAllowance&) = delete;

 private:
  std::string _text;
};

}  // namespace testing
NS_CC_END
