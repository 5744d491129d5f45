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
bool SaveAtLaunch::_noFolder = false;
SaveWriteWatch::Problem SaveAtLaunch::_writeProblem = SaveWriteWatch::Problem::None;

namespace {

bool exists(const std::string& path)
{
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

bool SaveAtLaunch::setUp()
{
  const std::string save = DataController::getSavePath();
  _writeProblem = SaveWriteWatch::diagnose(save);
  const bool saveExists = exists(save);
  const int rc = DBUtil::setUpDB(save);
  _unreadable = rc != DBUtil::OK;
  _inUse = rc == DBUtil::BUSY;
  _noFolder = _unreadable && !saveExists && (_writeProblem == SaveWriteWatch::Problem::MissingFolder ||
                                             _writeProblem == SaveWriteWatch::Problem::ReadOnlyFolder);
  if (_noFolder) {
    cocos2d::log("save: the data folder of %s cannot be written; no save can start", save.c_str());
  } else if (_unreadable) {
    cocos2d::log("save: unreadable at launch (code %d); nothing is written to it", rc);
  } else if (_writeProblem != SaveWriteWatch::Problem::None) {
    cocos2d::log("save: %s can be read but not written; progress will not be kept", save.c_str());
  }
  return !_unreadable;
}

bool SaveAtLaunch::setAsideAndStartNew(std::string* keptAs)
{
  if (_inUse || _noFolder) {
    return false;  // another copy of the game is playing it, or there is nothing to set aside
  }
  DBUtil::closeAll();
  const std::string save = DataController::getSavePath();
  std::string aside = save + ".unreadable";
  for (int n = 1; exists(aside) || exists(aside + "-journal"); ++n) {
    aside = save + ".unreadable." + std::to_string(n);
  }
  // The journal goes with its file: beside a new save it would be taken for the new one's.
  const std::string journal = save + "-journal";
  if (exists(journal) && std::rename(journal.c_str(), (aside + "-journal").c_str()) != 0) {
    cocos2d::log("save: the unreadable save's journal could not be set aside: %s", std::strerror(errno));
    return false;
  }
  if (exists(save) && std::rename(save.c_str(), aside.c_str()) != 0) {
    cocos2d::log("save: the unreadable save could not be set aside: %s", std::strerror(errno));
    return false;
  }
  cocos2d::log("save: the unreadable save is kept as %s", aside.c_str());
  if (keptAs) {
    *keptAs = aside;
  }
  _unreadable = !setUp();
  return !_unreadable;
}
