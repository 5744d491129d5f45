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
  // Why this launch cannot write the save (None when it can). A save that reads but cannot be
  // written (a read-only file or folder, a full disk) plays on without keeping progress.
  static SaveWriteWatch::Problem writeProblem() { return _writeProblem; }
  // Nothing can be opened or written: no save is there and none can be made (a missing or read-only
  // folder, a full disk), or the save is there and nothing opens it. The game says so and quits;
  // nothing is set aside.
  static bool cannotPlay() { return _cannotPlay; }
  // Whether the save was there at the check (what cannotPlay says differs).
  static bool saveWasThere() { return _saveWasThere; }
  // Renames the unreadable file (and its journal) aside, never touching its bytes, so a new save
  // can start; false (logged) when the rename fails. keptAs receives the new name.
  [[nodiscard]] static bool setAsideAndStartNew(std::string* keptAs = nullptr);

 private:
  static bool _unreadable;
  static bool _inUse;
  static bool _cannotPlay;
  static bool _saveWasThere;
  static SaveWriteWatch::Problem _writeProblem;
};
