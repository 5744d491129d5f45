#include "data/DBUtil.h"

#include "base/Log.h"

#include "sqlite3.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#ifndef VORN_DB_PASSPHRASE
#error "VORN_DB_PASSPHRASE must be defined by the build"
#endif

namespace {

constexpr char kPassphrase[] = VORN_DB_PASSPHRASE;
constexpr int kPassphraseLength = sizeof(kPassphrase) - 1;
static_assert(kPassphraseLength == 15, "the database key is 15 characters long");

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

int bindAll(sqlite3_stmt* statement, const std::vector<SqlValue>& values)
{
  int index = 1;
  for (const auto& value : values) {
    int rc = SQLITE_OK;
    if (const auto* number = std::get_if<long long>(&value)) {
      rc = sqlite3_bind_int64(statement, index, *number);
    } else {
      const auto& text = std::get<std::string>(value);
      rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) {
      return rc;
    }
    ++index;
  }
  return SQLITE_OK;
}

// Hands one stepped row to a row callback as texts, NULL as the empty text.
int deliverRow(sqlite3_stmt* statement, DBUtil::RowCallback callback, void* context)
{
  const int count = sqlite3_column_count(statement);
  std::vector<std::string> texts(count);
  std::vector<char*> values(count);
  std::vector<char*> names(count);
  for (int i = 0; i < count; ++i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
    texts[i] = text ? std::string(text, sqlite3_column_bytes(statement, i)) : std::string();
    values[i] = texts[i].data();
    names[i] = const_cast<char*>(sqlite3_column_name(statement, i));
  }
  return callback(context, count, values.data(), names.data());
}

int countCallback(void* context, int columnCount, char** values, char**)
{
  *static_cast<int*>(context) = columnCount > 0 ? std::atoi(values[0]) : 0;
  return 0;
}

int rowsCallback(void* context, int columnCount, char** values, char** names)
{
  SqlRow row;
  for (int i = 0; i < columnCount; ++i) {
    row.emplace(names[i], values[i]);
  }
  static_cast<std::vector<SqlRow>*>(context)->push_back(std::move(row));
  return 0;
}

} // namespace

sqlite3* DBUtil::_db = nullptr;

int DBUtil::setUpDB(const std::string& path)
{
  int rc = initPlain(path);
  if (rc != SQLITE_OK) {
    closeDB();
    return rc;
  }
  rc = sqlite3_exec(_db, "create table test(tid integer)", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    closeDB();
    return rc;
  }
  const int rekeyRc = sqlite3_rekey(_db, kPassphrase, kPassphraseLength);
  sqlite3_exec(_db, "drop table test", nullptr, nullptr, nullptr);
  const int closeRc = closeDB();
  return rekeyRc != SQLITE_OK ? rekeyRc : closeRc;
}

int DBUtil::initPlain(const std::string& path)
{
  if (_db) {
    closeDB();
  }
  return sqlite3_open(path.c_str(), &_db);
}

int DBUtil::initDB(const std::string& path)
{
  const int rc = initPlain(path);
  if (rc != SQLITE_OK) {
    return rc;
  }
  return sqlite3_key(_db, kPassphrase, kPassphraseLength);
}

int DBUtil::closeDB()
{
  if (!_db) {
    return SQLITE_OK;
  }
  const int rc = sqlite3_close(_db);
  _db = nullptr;
  return rc;
}

int DBUtil::beginTransaction()
{
  return run({"BEGIN TRANSACTION", {}}, nullptr, nullptr);
}

int DBUtil::endTransaction()
{
  return run({"END TRANSACTION", {}}, nullptr, nullptr);
}

int DBUtil::rollbackTransaction()
{
  return run({"ROLLBACK TRANSACTION", {}}, nullptr, nullptr);
}

bool DBUtil::tableIsExist(const std::string& tableName)
{
  if (!_db) {
    return false;
  }
  int rc = SQLITE_OK;
  const auto rows = searchData(
      {"select count(type) as n from sqlite_master where type='table' and name = ?", {tableName}}, &rc);
  return rc == SQLITE_OK && !rows.empty() && rows.front().at("n") != "0";
}

bool DBUtil::checkColumnExist(const std::string& tableName, const std::string& columnName)
{
  // Exact name match (SQLite column names ignore ASCII case), not a search in the table's text.
  return getDataCount({"select count(*) from pragma_table_info(?) where name = ? collate nocase",
                       {tableName, columnName}}) > 0;
}

bool DBUtil::isPlainIdentifier(const std::string& name)
{
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
    return false;
  }
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) {
      return false;
    }
  }
  return true;
}

void DBUtil::createTable(const std::string& sql, const std::string& tableName)
{
  if (!tableIsExist(tableName)) {
    run({sql, {}}, nullptr, nullptr);
  }
}

void DBUtil::deleteTable(const std::string& sql, const std::string& tableName)
{
  if (tableIsExist(tableName)) {
    run({sql, {}}, nullptr, nullptr);
  }
}

int DBUtil::insertData(const SqlStatement& statement)
{
  return run(statement, nullptr, nullptr);
}

int DBUtil::updateData(const SqlStatement& statement)
{
  return run(statement, nullptr, nullptr);
}

bool DBUtil::excSql(const SqlStatement& statement)
{
  const int rc = run(statement, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    cocos2d::log("插入记录失败，错误码:%d ，错误原因:%s sql=%s\n", rc, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc),
                 statement.sql.c_str());
    return false;
  }
  return true;
}

int DBUtil::getDataCount(const SqlStatement& query)
{
  int count = 0;
  run(query, countCallback, &count);
  return count;
}

int DBUtil::getDataInfo(const SqlStatement& query, RowCallback callback, void* context)
{
  return run(query, callback, context);
}

std::vector<SqlRow> DBUtil::searchData(const SqlStatement& query, int* resultCode)
{
  std::vector<SqlRow> rows;
  const int rc = run(query, rowsCallback, &rows);
  if (rc != SQLITE_OK) {
    cocos2d::log("查询失败，错误码:%d，错误原因:%s\n", rc, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
  }
  if (resultCode) {
    *resultCode = rc;
  }
  return rows;
}

int DBUtil::run(const SqlStatement& statement, RowCallback callback, void* context)
{
  if (!_db) {
    return SQLITE_MISUSE;
  }
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(_db, statement.sql.c_str(), -1, &raw, nullptr);
  Statement prepared(raw);
  if (rc != SQLITE_OK) {
    return rc;
  }
  if (!prepared) {
    return SQLITE_OK;  // only white space or a comment
  }
  rc = bindAll(prepared.get(), statement.values);
  if (rc != SQLITE_OK) {
    return rc;
  }
  while ((rc = sqlite3_step(prepared.get())) == SQLITE_ROW) {
    if (callback && deliverRow(prepared.get(), callback, context) != 0) {
      return SQLITE_ABORT;
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}
