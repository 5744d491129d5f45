/*
 * Sets up the save at launch, sorts the result code into static flags for the rest of the game and
 * logs the problem found. A save that is unreadable, but neither in use nor impossible to open,
 * can then be renamed aside, after which the same set-up runs again on the freed path. Each set-up
 * rewrites the flags, so they mean something only after the first one.
 */
#include "data/SaveAtLaunch.h"

#include "data/DBUtil.h"
#include "data/DataController.h"

#include "cocos2d/base/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

bool SaveAtLaunch::_unreadable = false;
bool SaveAtLaunch::_inUse = false;
bool SaveAtLaunch::_cannotPlay = false;
bool SaveAtLaunch::_saveWasThere = false;
SaveWriteWatch::Problem SaveAtLaunch::_writeProblem = SaveWriteWatch::Problem::None;

namespace {

bool exists(const std::string& path)
{
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// An empty file (a first launch killed at its first write) holds no progress: no save was there.
bool holdsBytes(const std::string& path)
{
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

}  // namespace

bool SaveAtLaunch::setUp()
{
  const std::string save = DataController::getSavePath();
  // Taken before setUpDB touches the path, so that it tells what was there on arrival.
  _saveWasThere = holdsBytes(save);
  if (!_saveWasThere && exists(save)) {
    cocos2d::log("save: %s is empty, with no progress in it; a new save is started in its place", save.c_str());
  }
  const int rc = DBUtil::setUpDB(save);
  _unreadable = rc != DBUtil::OK;
  _inUse = rc == DBUtil::BUSY;
  // With no progress at the path, or a file that nothing opens, there is nothing to set aside. A
  // save with bytes that fails with another code stays merely unreadable, which leaves
  // setAsideAndStartNew open to it.
  _cannotPlay = _unreadable && !_inUse && (!_saveWasThere || rc == DBUtil::CANNOT_OPEN);
  const bool readOnly = !_unreadable && DBUtil::isReadOnly(save);
  _writeProblem = SaveWriteWatch::diagnose(save);
  // diagnose looks only at the folder, the file and the free room; a failure it does not explain
  // still needs a reason other than None.
  if ((readOnly || _cannotPlay) && _writeProblem == SaveWriteWatch::Problem::None) {
    // The low byte holds SQLite's primary result code, so any extended part is ignored here.
    _writeProblem = (rc & 0xff) == DBUtil::FULL ? SaveWriteWatch::Problem::DiskFull : SaveWriteWatch::Problem::Other;
  }
  if (_cannotPlay && _writeProblem == SaveWriteWatch::Problem::Unreachable) {
    cocos2d::log("save: %s leads to a place that cannot be reached; it is left as it is and the game cannot start",
                 save.c_str());
  } else if (_cannotPlay && !_saveWasThere) {
    cocos2d::log("save: no save can be made at %s (code %d); the game cannot start", save.c_str(), rc);
  } else if (_cannotPlay) {
    cocos2d::log("save: %s cannot be opened (code %d); it is left as it is", save.c_str(), rc);
  } else if (_unreadable) {
    cocos2d::log("save: unreadable at launch (code %d); nothing is written to it", rc);
  } else if (readOnly) {
    cocos2d::log("save: %s can be read but not written; progress will not be kept", save.c_str());
  }
  return !_unreadable;
}

bool SaveAtLaunch::setAsideAndStartNew(std::string* keptAs)
{
  if (_inUse || _cannotPlay) {
    return false;  // another copy of the game is playing it, or nothing can be set aside
  }
  // An open connection would go on using the file under its new name, so all are closed before the
  // renames.
  DBUtil::closeAll();
  const std::string save = DataController::getSavePath();
  std::string aside = save + ".unreadable";
  // A name counts as free when the file, its journal and its log are all absent; after
  // ".unreadable" comes ".unreadable.1".
  for (int n = 1; exists(aside) || exists(aside + "-journal") || exists(aside + "-wal"); ++n) {
    aside = save + ".unreadable." + std::to_string(n);
  }
  // The journal and the log go with their file: beside a new save they would be taken for its own.
  for (const char* suffix : {"-journal", "-wal"}) {
    const std::string side = save + suffix;
    // The side files move before the save, so a failure here leaves the save under its own name.
    if (exists(side) && std::rename(side.c_str(), (aside + suffix).c_str()) != 0) {
      cocos2d::log("save: the unreadable save's %s could not be set aside: %s", suffix + 1, std::strerror(errno));
      return false;
    }
  }
  // The shared-memory file is an index that SQLite rebuilds from the log, so it need not be kept.
  std::remove((save + "-shm").c_str());
  if (exists(save) && std::rename(save.c_str(), aside.c_str()) != 0) {
    cocos2d::log("save: the unreadable save could not be set aside: %s", std::strerror(errno));
    return false;
  }
  // The new name is handed out before the second set-up, so keptAs is filled even when that set-up
  // fails.
  cocos2d::log("save: the unreadable save is kept as %s", aside.c_str());
  if (keptAs) {
    *keptAs = aside;
  }
  _unreadable = !setUp();
  return !_unreadable;
}
