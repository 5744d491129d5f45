#pragma once

#include <string>

// The write-ahead log beside a keyed database file. A commit appends its pages to the log without
// a sync; a checkpoint writes them into the file (a sync of the log and one of the file). Anything
// that copies, moves or replaces a file's bytes settles it first and takes its side files along.
// Defined beside DBUtil, the only code that calls the library.
class SaveLog {
 public:
  // Writes the kept save connection's log into its file, at a moment no frame waits for (a floor
  // change). False when an action or a connection is open, or it failed.
  static bool checkpoint();
  // Makes the file at path hold everything committed to it, so its bytes alone can be copied: its
  // log (ours or one a killed process left) is written into it. False (logged) when an open action
  // or connection on it still holds changes, or the log cannot be read in.
  [[nodiscard]] static bool settleFile(const std::string& path);
  // Removes the journal, log and shared-memory files beside a database file.
  static void removeSideFiles(const std::string& path);
};
