#pragma once

#include "data/DBUtil.h"

#include <optional>
#include <string>

// A minor's spending of the month (whole yuan) and the start of that month, kept in the save table
// "vorn_pay_monthly" so that a purchase raises it in the purchase's own transaction. The values an
// older version kept in the settings are taken over once, then removed.
namespace MonthlyRecharge {

constexpr const char* kTable = "vorn_pay_monthly";
constexpr const char* kSpentSetting = "KEY_CUMULATIVE_MONTHLY_RECHARGE";
constexpr const char* kStartSetting = "KEY_SMALL_AMOUNT_TIME";
constexpr long long kNotStarted = 1400000000;

struct Month {
  int spent = 0;
  long long started = kNotStarted;
};

// Creates the table when it is missing and takes the settings' values over; false when the save
// could not take it.
[[nodiscard]] bool ensureTable();
// The stored month; nullopt when the save cannot be read (never taken for "nothing spent").
std::optional<Month> read();
// The write that adds amount to the month, starting the month at now when none runs.
SqlStatement addSql(int amount, long long now);
// Forgets the spending when the month number (UTC, year not compared) of now is not the one the
// spending started in.
void resetForMonthOf(long long now);
// Sets the month as stored (tests and tools).
[[nodiscard]] bool store(const Month& month);
// Writes the live save's month into the database file at path (a save about to replace the live
// one), so that a restored save keeps this device's spending; false (logged) when it cannot.
[[nodiscard]] bool carryInto(const std::string& path);
// The game reset: the table and any settings left behind go.
void dropTable();

}  // namespace MonthlyRecharge
