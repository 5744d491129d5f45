#pragma once

#include "data/DBUtil.h"
#include "data/DataController.h"

// Keeps the save database open for one operation of a table owner; closes it on leaving.
class SaveDatabaseSession {
 public:
  SaveDatabaseSession() { DBUtil::initDB(DataController::getSavePath()); }
  ~SaveDatabaseSession() { DBUtil::closeDB(); }
  SaveDatabaseSession(const SaveDatabaseSession&) = delete;
  SaveDatabaseSession& operator=(const SaveDatabaseSession&) = delete;
};
