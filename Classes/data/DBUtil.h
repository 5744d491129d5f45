#pragma once

#include "data/SaveWriteWatch.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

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
// Every failure is logged once here, with the table and the library's message.
class DBUtil {
 public:
  // Result codes the callers look at (the library's own values).
  static constexpr int OK = 0;
  static constexpr int ERROR = 1;  // an SQL error: a missing table or column, a syntax error
  static constexpr int ABORT = 4;
  static constexpr int BUSY = 5;
  static constexpr int CANNOT_OPEN = 14;
  static constexpr int FULL = 13;
  static constexpr int NOT_A_DATABASE = 26;

  // sqlite3_exec style row callback; a non-zero return stops the query with ABORT.
  using RowCallback = int (*)(void* context, int columnCount, char** values, char** names);

  // What a file on disk is: Keyed when it reads with the game's key and can be written, ReadOnly
  // when it reads but refuses writes (a read-only file or folder, a full disk, no room for its log),
  // Unreadable when the key does not fit, it is no database or a page is damaged, InUse when
  // another process holds it, CannotOpen when it is there but nothing can open it.
  enum class FileKind { Missing, Plain, Keyed, ReadOnly, Unreadable, InUse, CannotOpen };
  [[nodiscard]] static FileKind inspectFile(const std::string& path);

  // Brings a file to the keyed state, crash-safe at every write: a hot journal is rolled back by
  // the connection kind that wrote it, a plain file is copied keyed beside itself and renamed over
  // the original, and a leftover of an interrupted keying is removed. OK when the file is keyed
  // with the game's key (or missing, or keyed but read-only: see isReadOnly), NOT_A_DATABASE when it
  // is unreadable, BUSY when another process holds it, CANNOT_OPEN when nothing opens it; no
  // connection stays open.
  [[nodiscard]] static int setUpDB(const std::string& path);
  [[nodiscard]] static int initDB(const std::string& path);
  // Opens a file only to look at it (a backup under check): read as it stands, never written, its
  // log and journal left alone. Closed with closeDB as initDB's connection is.
  [[nodiscard]] static int initDBForReading(const std::string& path);
  // Whether initDB opens the file for reading only: it or its folder refuses writes, or its last
  // check found no room for its log. Every change then fails (the write watch is told).
  static bool isReadOnly(const std::string& path);
  // Ends the current connection; the save's own connection is kept for the next initDB.
  static int closeDB();
  // Really closes every connection, the kept one too (before other connections or a fork).
  static void closeAll();
  static bool isOpen() { return _db != nullptr; }
  // Told of every change the save could not take (read-only, full, gone); null for none.
  static void setWriteWatch(SaveWriteWatch* watch);
  static SaveWriteWatch* writeWatch();

  // Inside an action these are a savepoint, its release and a rollback to it.
  [[nodiscard]] static int beginTransaction();
  [[nodiscard]] static int endTransaction();
  static int rollbackTransaction();

  // One player action: from beginAction to its matching endAction every change to the file at
  // path joins one transaction, which the outermost endAction commits (actions nest by count).
  // Between operations the action's connection stays open with its transaction; operations on
  // other files set it aside. closeAll commits what an open action holds.
  static void beginAction(const std::string& path);
  // True when the action's changes are durable, or left to the enclosing action; false when the
  // commit failed or a failure lost the transaction (logged, the write watch told): none is kept.
  [[nodiscard]] static bool endAction();
  // Write transactions committed on keyed connections since the process started.
  static long commitCount();
  // A count that grows whenever the tables may have changed: a statement writing one of them
  // prepared, any rollback, a fresh connection. Equal marks: the tables hold what they held.
  static long changeMark(const std::vector<std::string>& tables);

  static bool tableIsExist(const std::string& tableName);
  // SQLite's quick check of every page of the open database; false (logged) when one is damaged.
  [[nodiscard]] static bool pagesAreWhole();
  static bool checkColumnExist(const std::string& tableName, const std::string& columnName);
  // The table's column names in ASCII lower case (SQLite matches column names ignoring it).
  static std::set<std::string> lowerColumnNames(const std::string& tableName);
  static std::string asciiLower(std::string name);
  // Names the game builds statements from: letters, digits and '_', not starting with a digit.
  static bool isPlainIdentifier(const std::string& name);

  [[nodiscard]] static int createTable(const std::string& sql, const std::string& tableName);
  [[nodiscard]] static int deleteTable(const std::string& sql, const std::string& tableName);
  [[nodiscard]] static int insertData(const SqlStatement& statement);
  [[nodiscard]] static int updateData(const SqlStatement& statement);
  [[nodiscard]] static bool excSql(const SqlStatement& statement);
  // Runs the statements in order on the open connection, preparing each distinct text once for the
  // whole batch; stops at the first failure (logged, its index in failedAt when given) and returns
  // false. No transaction of its own.
  [[nodiscard]] static bool excSqlBatch(const SqlBatch& batch, size_t* failedAt = nullptr);

  // resultCode (when given) receives the outcome, so a failed count is told apart from 0.
  [[nodiscard]] static int getDataCount(const SqlStatement& query, int* resultCode = nullptr);
  [[nodiscard]] static int getDataInfo(const SqlStatement& query, RowCallback callback, void* context);
  // Rows read before a failure are returned; resultCode (when given) receives the outcome.
  [[nodiscard]] static std::vector<SqlRow> searchData(const SqlStatement& query, int* resultCode = nullptr);

  // Renames a finished database file over another in one step, every connection closed first. The
  // source's journal must be cold and is removed, so is the target's; false (logged, nothing
  // renamed) when either journal is hot or the rename fails.
  [[nodiscard]] static bool replaceFile(const std::string& from, const std::string& to);

  // The name of the file an interrupted keying leaves beside the save.
  static std::string keyingCopyPath(const std::string& path) { return path + "-keying"; }

 private:
  static int initPlain(const std::string& path);
  static int initDBOutsideAction(const std::string& path);
  static int applySettings();
  static int keyPlainFile(const std::string& path);
  static int run(const SqlStatement& statement, RowCallback callback, void* context);
  static int step(sqlite3_stmt* prepared, const SqlStatement& statement, RowCallback callback, void* context);
  static int noteResult(int rc, const std::string& sql);
  static void logFailure(int rc, const std::string& sql);
  static int beginActionTransaction();
  static bool commitActionTransaction();

  static sqlite3* _db;
};
