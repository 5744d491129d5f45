/*
 * Runs batches, column upgrades and small queries through DBUtil's one shared connection, on the
 * save or, for selectExc, on a named file. Each method that needs a database opens it with initDB
 * and ends with closeDB on success and failure alike, so callers hold no connection between calls.
 * Copying a table to its twin takes two steps: makeTransferSql reads the columns and returns
 * statements, and excSqlVec then runs them in one transaction.
 */
#include "data/DataController.h"

#include "data/HeaderStringConstants.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <set>

namespace {

void logBatchError(const char* line)
{
  for (int i = 0; i < 10; ++i) {
    cocos2d::log("%s", line);
  }
}

// Whether an AlterData default is a literal the upgrade may write: a number or a quoted text without quotes inside.
bool isSqlLiteral(const std::string& text)
{
  // The first quote after the opening one has to be the last character: 'abc' and the empty ''
  // pass, while 'a'b' and the escaped form 'a''b' do not.
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    return text.find('\'', 1) == text.size() - 1;
  }
  if (text.empty()) {
    return false;
  }
  const size_t start = (text[0] == '-') ? 1 : 0;
  return start < text.size() && text.find_first_not_of("0123456789.", start) == std::string::npos;
}

// Column names of a table in their stored order; empty when the table is missing.
std::vector<std::string> columnsOf(const std::string& tableName)
{
  std::vector<std::string> names;
  int rc = DBUtil::OK;
  const auto rows = DBUtil::searchData({"select name from pragma_table_info(?) order by cid", {tableName}}, &rc);
  if (rc != DBUtil::OK) {
    return {};
  }
  for (const auto& row : rows) {
    names.push_back(row.at("name"));
  }
  return names;
}

std::string joinNames(const std::vector<std::string>& names)
{
  std::string text;
  for (const auto& name : names) {
    text += (text.empty() ? "" : ", ") + name;
  }
  return text;
}

} // namespace

std::string DataController::getWritableFilePath(const std::string& fileName)
{
  return cocos2d::FileUtils::getInstance()->getWritablePath() + fileName;
}

std::string DataController::getSavePath()
{
  return getWritableFilePath(kSaveDatabaseName);
}

std::string DataController::makeTableName(const std::string& tableName, bool isTemp)
{
  return isTemp ? tableName + "_temp" : tableName;
}

SqlBatch DataController::makeTransferSql(const std::string& tableName, bool sourceIsTemp, bool destinationIsTemp)
{
  const std::string destination = makeTableName(tableName, destinationIsTemp);
  const std::string source = makeTableName(tableName, sourceIsTemp);
  // Checking the base name is enough, as the _temp ending adds only plain characters. Equal flags
  // are refused because the delete would empty the very table the insert reads from.
  if (sourceIsTemp == destinationIsTemp || !DBUtil::isPlainIdentifier(tableName)) {
    cocos2d::log("makeTransferSql: refused for table %s", tableName.c_str());
    return {};
  }
  if (DBUtil::initDB(getSavePath()) != DBUtil::OK) {
    DBUtil::closeDB();
    return {};
  }
  const auto sourceColumns = columnsOf(source);
  const std::set<std::string> sourceSet(sourceColumns.begin(), sourceColumns.end());
  std::vector<std::string> shared;
  for (const auto& column : columnsOf(destination)) {
    if (sourceSet.count(column)) {
      // The destination's order is kept and the same list serves both sides of the copy, so the
      // twins may store their columns in different orders.
      shared.push_back(column);
    }
  }
  DBUtil::closeDB();
  // Without a readable column list the copy names every column and fails as a whole if they differ.
  const std::string columns = shared.empty() ? "*" : joinNames(shared);
  const std::string into = shared.empty() ? destination : destination + " (" + columns + ")";
  // The delete goes first or it would remove the copied rows. For table hero with shared columns
  // id and gold and a temp destination, the second statement reads "insert into hero_temp (id,
  // gold) select id, gold from hero ;".
  return {{"delete from " + destination + " ;", {}},
          {"insert into " + into + " select " + columns + " from " + source + " ;", {}}};
}

bool DataController::excSqlVec(const SqlBatch& batch)
{
  bool ok = DBUtil::initDB(getSavePath()) == DBUtil::OK && DBUtil::beginTransaction() == DBUtil::OK;
  if (ok && !DBUtil::excSqlBatch(batch)) {
    logBatchError("---------------  excSqlVec have err ---------------");
    ok = false;
  }
  if (ok) {
    ok = DBUtil::endTransaction() == DBUtil::OK;
  }
  if (!ok) {
    DBUtil::rollbackTransaction();
  }
  DBUtil::closeDB();
  return ok;
}

bool DataController::excSqlVecNoUseTransaction(const SqlBatch& batch)
{
  if (DBUtil::initDB(getSavePath()) != DBUtil::OK) {
    DBUtil::closeDB();
    return false;
  }
  bool ok = true;
  for (const auto& statement : batch) {
    // There is no early exit: later statements still run after a failure, and ok stays false.
    if (!DBUtil::excSql(statement)) {
      logBatchError("---------------  excSqlVecNoUseTransaction have err ---------------");
      ok = false;
    }
  }
  DBUtil::closeDB();
  return ok;
}

bool DataController::alterColumnVec(const std::vector<AlterData>& columns, const std::string& tableName)
{
  if (DBUtil::initDB(getSavePath()) != DBUtil::OK || !DBUtil::tableIsExist(tableName)) {
    DBUtil::closeDB();
    return false;
  }
  SqlBatch batch;
  bool ok = true;
  // Compared in lower case because SQLite takes Gold and gold for the same column and would refuse
  // to add it again. The set is not updated in the loop, so a new column must be listed only once.
  const std::set<std::string> existing = DBUtil::lowerColumnNames(tableName);
  for (const auto& column : columns) {
    if (!DBUtil::isPlainIdentifier(column.columnName) || !DBUtil::isPlainIdentifier(column.columnType) ||
        !isSqlLiteral(column.defaultValue)) {
      cocos2d::log("alterColumnVec: refused column %s of %s", column.columnName.c_str(), tableName.c_str());
      // One refused entry stops the whole upgrade: ok is false before the transaction begins, so
      // no column is added.
      ok = false;
    } else if (!existing.count(DBUtil::asciiLower(column.columnName))) {
      batch.push_back({"alter table " + tableName + " add " + column.columnName + " " + column.columnType +
                           " default " + column.defaultValue + " ;",
                       {}});
    }
  }
  ok = ok && DBUtil::beginTransaction() == DBUtil::OK;
  for (const auto& statement : batch) {
    if (ok && !DBUtil::excSql(statement)) {
      logBatchError("---------------  alterColumnVec have err ---------------");
      ok = false;
    }
  }
  ok = ok && DBUtil::endTransaction() == DBUtil::OK;
  if (!ok) {
    DBUtil::rollbackTransaction();
  }
  DBUtil::closeDB();
  return ok;
}

int DataController::getCount(const std::string& tableName)
{
  // 0 also stands for a refused name or a save that did not open, so it does not prove that the
  // table is empty.
  if (!DBUtil::isPlainIdentifier(tableName)) {
    return 0;
  }
  int rc = DBUtil::initDB(getSavePath());
  const int count = rc == DBUtil::OK ? DBUtil::getDataCount({"select count(*) from " + tableName, {}}, &rc) : 0;
  DBUtil::closeDB();
  return count;
}

bool DataController::tableIsExist(const std::string& tableName)
{
  const bool exists = DBUtil::initDB(getSavePath()) == DBUtil::OK && DBUtil::tableIsExist(tableName);
  DBUtil::closeDB();
  return exists;
}

std::vector<SqlRow> DataController::selectExc(const SqlStatement& query, const std::string& databaseFileName)
{
  std::vector<SqlRow> rows;
  if (DBUtil::initDB(getWritableFilePath(databaseFileName)) == DBUtil::OK) {
    // An empty result means no match, or an open or query that failed.
    rows = DBUtil::searchData(query);
  }
  DBUtil::closeDB();
  return rows;
}
