/*
 * Picks fault lines out of log text by substring and passes those no live allowance covers to a
 * single shared handler. One mutex guards both the handler and the allowance list.
 */
#include "cocos2d/testing/LogGuard.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

NS_CC_BEGIN
namespace testing {

namespace {

std::mutex s_guardMutex;
LogGuard::Handler s_handler;
std::vector<std::string> s_allowed;

// Content asked for and not had, and SQLite's messages of a statement that failed.
const char* const kFaultWords[] = {"not found",      "no file found",     "cannot load",       "is outside",
                                   "is not a whole number", "error",      "no such column",    "no such table",
                                   "constraint failed",     "database is locked"};

std::string lowered(const std::string& text)
{
  std::string result = text;
  // tolower is undefined for negative values, which UTF-8 bytes give where char is signed.
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

}  // namespace

LogGuard::Handler LogGuard::setHandler(Handler handler)
{
  std::lock_guard<std::mutex> lock(s_guardMutex);
  std::swap(s_handler, handler);
  return handler;
}

bool LogGuard::isFault(const std::string& line)
{
  // Only the line is lowered, so fault words must be lower case; "0 Errors" counts as a fault too.
  const std::string text = lowered(line);
  return std::any_of(std::begin(kFaultWords), std::end(kFaultWords),
                     [&text](const char* word) { return text.find(word) != std::string::npos; });
}

void LogGuard::check(const std::string& line)
{
  if (!isFault(line)) {
    return;
  }
  Handler handler;
  {
    std::lock_guard<std::mutex> lock(s_guardMutex);
    for (const std::string& allowed : s_allowed) {
      // Unlike the fault words, an allowance matches case exactly.
      if (line.find(allowed) != std::string::npos) {
        return;
      }
    }
    // Copied so it runs unlocked: a handler may then log, or call setHandler, without deadlock.
    handler = s_handler;
  }
  if (handler) {
    handler(line);
  }
}

LogAllowance::LogAllowance(std::string text) : _text(std::move(text))
{
  std::lock_guard<std::mutex> lock(s_guardMutex);
  s_allowed.push_back(_text);
}

LogAllowance::~LogAllowance()
{
  std::lock_guard<std::mutex> lock(s_guardMutex);
  // Drops one entry only, so another live allowance with equal text still holds.
  const auto found = std::find(s_allowed.begin(), s_allowed.end(), _text);
  if (found != s_allowed.end()) {
    s_allowed.erase(found);
  }
}

}  // namespace testing
NS_CC_END
