// Small helpers for opening and querying save databases in tests.
#pragma once

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace dbtest {

inline std::filesystem::path dataPath(const std::string& name)
{
  const char* dir = std::getenv("VORN_DATA_DIR");
  return std::filesystem::path(dir ? dir : ".") / name;
}

struct Closer {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Database = std::unique_ptr<sqlite3, Closer>;

// Opens (creating if needed) and applies the key when one is given; nullptr on failure.
inline Database open(const std::filesystem::path& path, const std::string& key = "")
{
  sqlite3* raw = nullptr;
  if (sqlite3_open(path.c_str(), &raw) != SQLITE_OK) {
    sqlite3_close(raw);
    return nullptr;
  }
  Database db(raw);
  if (!key.empty() && sqlite3_key(db.get(), key.data(), static_cast<int>(key.size())) != SQLITE_OK)
    return nullptr;
  return db;
}

inline int exec(sqlite3* db, const std::string& sql)
{
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

// First column of the first row as text, or "" when there is none.
inline std::string queryText(sqlite3* db, const std::string& sql, int* rc = nullptr)
{
  sqlite3_stmt* stmt = nullptr;
  int result = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  std::string text;
  if (result == SQLITE_OK) {
    result = sqlite3_step(stmt);
    if (result == SQLITE_ROW) {
      if (const unsigned char* value = sqlite3_column_text(stmt, 0))
        text = reinterpret_cast<const char*>(value);
      result = SQLITE_OK;
    } else if (result == SQLITE_DONE) {
      result = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  if (rc)
    *rc = result;
  return text;
}

// Result code of reading the schema, the first thing any query on the file does.
inline int readRc(sqlite3* db)
{
  int rc = SQLITE_OK;
  queryText(db, "SELECT count(*) FROM sqlite_master", &rc);
  return rc;
}

// Writes a small save table with a few rows and closes the file; the result code of the writes.
// Statements that shape the new file (its page size, more tables) run first.
inline int writeSave(const std::filesystem::path& path, const std::string& key = "",
                     const std::string& setupSql = "")
{
  Database db = open(path, key);
  if (!db)
    return SQLITE_CANTOPEN;
  return exec(db.get(), setupSql + "CREATE TABLE hero(name TEXT, level INTEGER);"
                        "INSERT INTO hero VALUES('Ada', 7), ('Brom', 12), ('Cyra', 3);");
}

// The saved rows as one string, e.g. "Ada:7,Brom:12,Cyra:3".
inline std::string readSave(sqlite3* db, int* rc = nullptr)
{
  return queryText(db, "SELECT group_concat(name || ':' || level, ',') FROM "
                       "(SELECT * FROM hero ORDER BY name)", rc);
}

inline const std::string kSaveRows = "Ada:7,Brom:12,Cyra:3";

} // namespace dbtest
