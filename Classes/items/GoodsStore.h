#pragma once

#include "data/DBUtil.h"

#include <functional>
#include <vector>

// Reads of the goods tables on the save database. A session keeps one connection open for many
// reads (a load reads some twenty tables); writes asked for inside it run when it closes.
namespace goodsstore {

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

std::vector<SqlRow> query(const SqlStatement& statement);
// Hands each row's column values and names to the visitor without building a row map.
void forEachRow(const SqlStatement& statement, const std::function<void(int, char**, char**)>& visit);
// One transaction; inside a session it runs (and reports) when the session closes.
bool runBatch(const SqlBatch& batch);
bool tableExists(const std::string& table);
int rowCount(const std::string& table);

}  // namespace goodsstore
