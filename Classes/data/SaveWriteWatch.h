#pragma once

#include <string>

// Told when the save cannot be written, so the player can be told that progress is not kept.
// The application installs one with DBUtil::setWriteWatch.
class SaveWriteWatch {
 public:
  // Unreachable: the save is a link to a place that is not there (a drive not mounted).
  enum class Problem { None, ReadOnlyFile, ReadOnlyFolder, MissingFolder, DiskFull, Other, Unreachable };

  virtual ~SaveWriteWatch() = default;
  virtual void saveCannotBeWritten(Problem problem) = 0;

  // Why the file at path cannot be written, looking at its folder, the file and the room left on
  // their disk; None when all let the game write.
  static Problem diagnose(const std::string& path);
};
