#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

// A value bound to a statement parameter.
using SqlValue = std::variant<long long, std::string>;

// One statement and the values of its "?" parameters, in order.
struct SqlStatement {
  std::string sql;
  std::vector<SqlValue> values;
};

using SqlBatch = std::vector<SqlStatement>;

// One result row: column name to value text (NULL reads as the empty text).
using SqlRow = std::map<std::string, std::string>;

// The single gateway to the game's keyed database files: one process-wide connection that a
// caller opens, uses and closes within one call of its own (main thread only).
class DBUtil {
 public:
  // sqlite3_exec style row callback; a non-zero return stops the query with SQLITE_ABORT.
  using RowCallback = int (*)(void* context, int columnCount, char** values, char** names);

  // Keys a plain (or missing) file in place; an encrypted file is left untouched. No connection stays open.
  static int setUpDB(const std::string& path);
  static int initDB(const std::string& path);
  static int closeDB();
  static bool isOpen() { return _db != nullptr; }

  static int beginTransaction();
  static int endTransaction();
  static int rollbackTransaction();

  static bool tableIsExist(const std::string& tableName);
  static bool checkColumnExist(const std::string& tableName, const std::string& columnName);
  // Names the game builds statements from: letters, digits and '_', not starting with a digit.
  static bool isPlainIdentifier(const std::string& name);

  static void createTable(const std::string& sql, const std::string& tableName);
  static void deleteTable(const std::string& sql, const std::string& tableName);
  static int insertData(const SqlStatement& statement);
  static int updateData(const SqlStatement& statement);
  static bool excSql(const SqlStatement& statement);

  static int getDataCount(const SqlStatement& query);
  static int getDataInfo(const SqlStatement& query, RowCallback callback, void* context);
  // Rows read before a failure are returned; resultCode (when given) receives the outcome.
  static std::vector<SqlRow> searchData(const SqlStatement& query, int* resultCode = nullptr);

 private:
  static int initPlain(const std::string& path);
  static int run(const SqlStatement& statement, RowCallback callback, void* context);

  static sqlite3* _db;
};
