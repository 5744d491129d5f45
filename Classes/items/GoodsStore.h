#pragma once

#include "data/DBUtil.h"

#include <functional>
#include <string>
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

// Rows of one query as texts (NULL reads as ""), the column names kept once for all rows.
struct TextRows {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> rows;
  // The value of a column in one row, or null when the query has no such column.
  const std::string* find(const std::vector<std::string>& row, const char* column) const;
};
TextRows queryTexts(const SqlStatement& statement);

// One row of a TextRows, read by column name.
class RowView {
 public:
  RowView(const TextRows& table, const std::vector<std::string>& row) : _table(table), _row(row) {}
  const std::string* find(const char* column) const { return _table.find(_row, column); }

 private:
  const TextRows& _table;
  const std::vector<std::string>& _row;
};

// Hands each row's column values and names to the visitor without building a row map.
void forEachRow(const SqlStatement& statement, const std::function<void(int, char**, char**)>& visit);
// One transaction; inside a session it runs (and reports) when the session closes.
bool runBatch(const SqlBatch& batch);
bool tableExists(const std::string& table);
int rowCount(const std::string& table);

}  // namespace goodsstore
