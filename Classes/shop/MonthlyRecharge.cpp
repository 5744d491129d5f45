/*
 * Keeps the month's spending and its start time in a single database row, id 1. read and store
 * first go through ensureTable, which also moves values still held in the user settings into that
 * row. addSql only builds a statement, so its caller runs it and needs the table to exist.
 * resetForMonthOf clears the row when the month changes, carryInto copies it into another save
 * file, and dropTable removes it.
 */
#include "shop/MonthlyRecharge.h"

#include "data/DataController.h"
#include "data/SaveDatabaseSession.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/UserDefault.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

namespace MonthlyRecharge {
namespace {

// A marker default that tells a missing key from one stored with an empty text.
constexpr const char* kAbsent = "\x01";

std::optional<std::string> setting(const char* key)
{
  const std::string text = cocos2d::UserDefault::getInstance()->getStringForKey(key, kAbsent);
  if (text == kAbsent) return std::nullopt;
  return text;
}

// A settings text that is no whole number reads as `fallback`.
long long numberOf(const std::optional<std::string>& text, long long fallback)
{
  if (!text || text->empty()) return fallback;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text->c_str(), &end, 10);
  // The whole text must be a number within range: "12a" stops at the letter and gives the
  // fallback, as does an overflow.
  return (errno != 0 || *end != '\0') ? fallback : value;
}

int monthOf(long long seconds)
{
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  // Uses UTC, so the month turns at the same instant whatever the device's time zone; tm_mon runs
  // from 0 to 11.
  gmtime_r(&time, &parts);
  return parts.tm_mon;
}

SqlStatement createSql()
{
  return {std::string("create table if not exists ") + kTable +
              " (id integer primary key, spent integer default 0, started integer default " + std::to_string(kNotStarted) + ")",
          {}};
}

SqlStatement storeSql(const Month& month)
{
  return {std::string("insert or replace into ") + kTable + " (id, spent, started) values (1, ?, ?)",
          {static_cast<long long>(month.spent), month.started}};
}

void forgetSettings()
{
  cocos2d::UserDefault* settings = cocos2d::UserDefault::getInstance();
  settings->deleteValueForKey(kSpentSetting);
  settings->deleteValueForKey(kStartSetting);
  settings->flush();
}

}  // namespace

bool ensureTable()
{
  const std::optional<std::string> spent = setting(kSpentSetting);
  const std::optional<std::string> started = setting(kStartSetting);
  // With neither setting present there is nothing to move, and the table is created only if it is
  // missing.
  if (!spent && !started) return DataController::tableIsExist(kTable) || DataController::excSqlVec({createSql()});
  // Taken over only into a table without a row: a kill before the settings went cannot count twice.
  const Month old{static_cast<int>(numberOf(spent, 0)), numberOf(started, kNotStarted)};
  if (!DataController::excSqlVec({createSql(),
                                  {std::string("insert or ignore into ") + kTable + " (id, spent, started) values (1, ?, ?)",
                                   {static_cast<long long>(old.spent), old.started}}})) {
    cocos2d::log("purchase: the month's spending could not be taken over from the settings");
    return false;
  }
  // The settings go only after the row is written; on failure they stay and the next call tries
  // again.
  forgetSettings();
  return true;
}

std::optional<Month> read()
{
  if (!ensureTable()) return std::nullopt;
  SaveDatabaseSession session;
  if (!session.ok()) return std::nullopt;
  int rc = DBUtil::OK;
  const auto rows = DBUtil::searchData({std::string("select spent, started from ") + kTable + " where id = 1", {}}, &rc);
  if (rc != DBUtil::OK) return std::nullopt;
  Month month;
  // An empty table is a valid answer, the default Month; nullopt is kept for a failed read, so
  // callers can tell the two apart.
  if (!rows.empty()) {
    month.spent = std::atoi(rows.front().at("spent").c_str());
    month.started = std::atoll(rows.front().at("started").c_str());
  }
  return month;
}

// Adds to the row or creates it: 30 spent plus an amount of 68 gives 98. The start time is
// replaced only while it is at or below kNotStarted, so later purchases leave the first one's time
// in place.
SqlStatement addSql(int amount, long long now)
{
  return {std::string("insert into ") + kTable + " (id, spent, started) values (1, ?, ?) on conflict(id) do update set" +
              " spent = spent + excluded.spent, started = case when started <= " + std::to_string(kNotStarted) +
              " then excluded.started else started end",
          {static_cast<long long>(amount), now}};
}

void resetForMonthOf(long long now)
{
  const std::optional<Month> month = read();
  // A failed read leaves the row untouched, since treating it as zero would wipe real spending.
  if (!month) {
    cocos2d::log("purchase: the month's spending could not be read");
    return;
  }
  if (monthOf(month->started) == monthOf(now)) return;
  if (month->spent == 0 && month->started <= kNotStarted) return;  // nothing to forget
  if (!store(Month{})) cocos2d::log("purchase: the month's spending could not be reset");
}

bool store(const Month& month) { return ensureTable() && DataController::excSqlVec({storeSql(month)}); }

bool carryInto(const std::string& path)
{
  // Read before initDB opens the target, as the value must come from the current save and not from
  // the file being written.
  const std::optional<Month> month = read();
  if (!month) {
    cocos2d::log("purchase: the month's spending could not be read for the restored save");
    return false;
  }
  bool written = false;
  if (DBUtil::initDB(path) == DBUtil::OK && DBUtil::beginTransaction() == DBUtil::OK) {
    written = DBUtil::excSqlBatch({createSql(), storeSql(*month)}) && DBUtil::endTransaction() == DBUtil::OK;
    // Undoes a partly written batch; the close below runs on success and failure alike.
    if (!written) DBUtil::rollbackTransaction();
  }
  DBUtil::closeDB();
  if (!written) cocos2d::log("purchase: the month's spending could not be written into %s", path.c_str());
  return written;
}

void dropTable()
{
  if (!DataController::excSqlVec({{std::string("drop table if exists ") + kTable, {}}})) {
    cocos2d::log("reset: the month's spending was not dropped");
  }
  // Without this, the next ensureTable would bring leftover settings back into a new table.
  forgetSettings();
}

}  // namespace MonthlyRecharge
