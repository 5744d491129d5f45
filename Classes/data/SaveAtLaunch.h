#pragma once

#include "data/SaveWriteWatch.h"

#include <string>

// The save's state for this launch: the keying step's verdict before any other access, and the
// player's way out of an unreadable save (the file kept aside, a new save started).
class SaveAtLaunch {
 public:
  // Runs the keying step on the save path; true when the save can be used (missing or keyed).
  static bool setUp();
  // Whether this launch found the save unusable (unreadable, or in use) and it is not set aside yet.
  static bool isUnreadable() { return _unreadable; }
  // Whether the save is held by another running copy of the game: nothing to set aside then.
  static bool isInUse() { return _inUse; }
  // Why this launch cannot write the save (None when it can): a read-only file plays on without
  // keeping progress; a folder that is missing or read-only with no save in it cannot start one.
  static SaveWriteWatch::Problem writeProblem() { return _writeProblem; }
  static bool hasNoFolderForASave() { return _noFolder; }
  // Renames the unreadable file (and its journal) aside, never touching its bytes, so a new save
  // can start; false (logged) when the rename fails. keptAs receives the new name.
  [[nodiscard]] static bool setAsideAndStartNew(std::string* keptAs = nullptr);

 private:
  static bool _unreadable;
  static bool _inUse;
  static bool _noFolder;
  static SaveWriteWatch::Problem _writeProblem;
};
