/*
 * Keeps the sign-in counter and the prize in one table row, reached through a short database
 * session per call. initTable has to run before the other calls, because an update changes nothing
 * in an empty table. The updates have no where clause and so rely on there being a single row.
 * Failed writes are logged and not reported to the caller.
 */
#include "data/SignDataManage.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/SaveDatabaseSession.h"

#include "cocos2d/base/Log.h"

#include <cstdlib>

namespace {

const char* const kLampTable = "lamp_Task";

}  // namespace

SignDataManage* SignDataManage::getInstance()
{
  static SignDataManage instance;
  return &instance;
}

void SignDataManage::initTable()
{
  SaveDatabaseSession session;
  if (!session.ok()) {
    return;
  }
  const std::string table = DataController::makeTableName(kLampTable, false);
  int rc = DBUtil::createTable("create table if not exists " + table +
                                   " (_lampSignNum integer default 0, _lampType integer default 0, _lampId integer default 0,"
                                   " _lampNumber integer default 0, _lampReserved integer default 0,"
                                   " _lampReserved_1 integer default 0)",
                               table);
  // The count also reports its own result code, so that a failed count is not taken for an empty
  // table and no second row is added.
  const int rows = rc == DBUtil::OK ? DBUtil::getDataCount({"select count(*) from " + table, {}}, &rc) : 0;
  if (rc == DBUtil::OK && rows == 0 &&
      DBUtil::insertData({"insert into " + table +
                              " (_lampSignNum, _lampType, _lampId, _lampNumber, _lampReserved, _lampReserved_1)"
                              " values (0, 0, 0, 0, 0, 0)",
                          {}}) != DBUtil::OK) {
    cocos2d::log("SignDataManage: the sign-in row was not created");
  }
}

void SignDataManage::dropTable()
{
  // No session is opened here; the statement goes through DataController. The table is gone
  // afterwards, so initTable is needed before the counter or the prize is used again.
  if (!DataController::excSqlVec({{std::string("drop table if exists ") + kLampTable, {}}})) {
    cocos2d::log("SignDataManage: the sign-in table was not dropped");
  }
}

// Gives 0 when the save cannot be opened or the table has no row, so a caller cannot tell these
// from a stored 0.
int SignDataManage::readLastInt(const char* column)
{
  SaveDatabaseSession session;
  if (!session.ok()) {
    return 0;
  }
  // The alias gives the value the same key for every column. The column name becomes part of the
  // statement and is not bound, so it has to be a fixed name such as the two passed below.
  const auto rows = DBUtil::searchData({std::string("select ") + column + " as v from " + kLampTable, {}});
  return rows.empty() ? 0 : std::atoi(rows.back().at("v").c_str());
}

int SignDataManage::getSignLampNumber()
{
  return readLastInt("_lampSignNum");
}

int SignDataManage::getSignType()
{
  return readLastInt("_lampType");
}

void SignDataManage::setSignLampNumber()
{
  SaveDatabaseSession session;
  // The database works out the step within one statement, so no separate read is needed: 6 becomes
  // 7 and 7 becomes 0, a cycle of eight values.
  if (session.ok() && DBUtil::updateData(
                          {std::string("update ") + kLampTable +
           " set _lampSignNum = case when _lampSignNum >= 7 then 0 else _lampSignNum + 1 end",
       {}}) != DBUtil::OK) {
    cocos2d::log("SignDataManage: the sign-in count was not advanced");
  }
}

void SignDataManage::setRewardData(const std::string& kind, const std::string& goodsId, const std::string& amount)
{
  // atoll stops at the first character that is not part of a number: "12x" is stored as 12 and
  // "abc" as 0.
  const auto number = [](const std::string& text) { return static_cast<long long>(std::atoll(text.c_str())); };
  SaveDatabaseSession session;
  // The values are bound in the order of the placeholders and replace the previous prize; the
  // counter is left as it is.
  if (session.ok() &&
      DBUtil::updateData({std::string("update ") + kLampTable + " set _lampType = ?, _lampId = ?, _lampNumber = ?",
                          {number(kind), number(goodsId), number(amount)}}) != DBUtil::OK) {
    cocos2d::log("SignDataManage: the sign-in reward was not stored");
  }
}

std::vector<std::map<std::string, std::string>> SignDataManage::getRewardData()
{
  SaveDatabaseSession session;
  // An empty result therefore means either a save that did not open or no stored row.
  if (!session.ok()) {
    return {};
  }
  const auto rows =
      DBUtil::searchData({std::string("select _lampType, _lampId, _lampNumber from ") + kLampTable + " order by rowid", {}});
  return {rows.begin(), rows.end()};
}
