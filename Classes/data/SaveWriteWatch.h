#pragma once

#include <string>

// Told when the save cannot be written, so the player can be told that progress is not kept.
// The application installs one with DBUtil::setWriteWatch.
class SaveWriteWatch {
 public:
  enum class Problem { None, ReadOnlyFile, ReadOnlyFolder, MissingFolder, DiskFull, Other };

  virtual ~SaveWriteWatch() = default;
  virtual void saveCannotBeWritten(Problem problem) = 0;

  // Why the file at path cannot be written, looking at its folder, the file and the room left on
  // their disk; None when all let the game write.
  static Problem diagnose(const std::string& path);
};
