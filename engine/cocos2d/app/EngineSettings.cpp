/*
 * Holds the process-wide EngineSettings in a function-local static and reads environment variables
 * through its prefix.
 */
#include "cocos2d/app/EngineSettings.h"

#include <cstdlib>
#include <utility>

NS_CC_BEGIN

namespace {
EngineSettings& current()
{
  static EngineSettings settings;
  return settings;
}
}  // namespace

void EngineSettings::set(EngineSettings settings) { current() = std::move(settings); }

const EngineSettings& EngineSettings::get() { return current(); }

std::string EngineSettings::environment(const std::string& name)
{
  // Without this test an empty prefix would read the unprefixed variable, such as the system's own
  // LANGUAGE.
  if (current().environmentPrefix.empty()) {
    return std::string();
  }
  const char* value = std::getenv(variableName(name).c_str());
  return value ? std::string(value) : std::string();
}

std::string EngineSettings::variableName(const std::string& name) { return current().environmentPrefix + name; }

NS_CC_END
