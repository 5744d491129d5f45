#pragma once

#include "data/DBUtil.h"
#include "data/DataController.h"

// Keeps the save database open for one operation of a table owner; closes it on leaving.
class SaveDatabaseSession {
 public:
  SaveDatabaseSession() : _rc(DBUtil::initDB(DataController::getSavePath())) {}
  ~SaveDatabaseSession() { DBUtil::closeDB(); }
  SaveDatabaseSession(const SaveDatabaseSession&) = delete;
  SaveDatabaseSession& operator=(const SaveDatabaseSession&) = delete;

  // False when the save could not be opened (logged by DBUtil): run nothing then.
  [[nodiscard]] bool ok() const { return _rc == DBUtil::OK; }

 private:
  int _rc;
};
