#pragma once

#include "cocos2d/base/Macros.h"

#include <string>

NS_CC_BEGIN

// What the engine knows of the application. The application passes it once at start, before the
// engine's services (FileUtils, the view, the language query) are first used; until then the
// neutral defaults below hold.
struct EngineSettings {
  // Folder of the application's files: <executable dir>/../share/<name>/Resources when installed,
  // $XDG_DATA_HOME/<name>/ or ~/.local/share/<name>/ for the writable folder.
  std::string dataFolderName = "app";
  // Prefix of the environment variables the engine reads: <prefix>RESOURCES,
  // <prefix>GENERATED_RESOURCES, <prefix>DATA_DIR, <prefix>LANGUAGE, <prefix>FRAME_SIZE.
  // Empty: the engine reads none of them.
  std::string environmentPrefix;

  static void set(EngineSettings settings);
  static const EngineSettings& get();
  // The value of <prefix><name>, or "" when it is unset or there is no prefix.
  static std::string environment(const std::string& name);
  // "<prefix><name>", the variable's full name for messages.
  static std::string variableName(const std::string& name);
};

NS_CC_END
