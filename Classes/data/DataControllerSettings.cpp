/*
 * Keeps the user settings in cocos2d's UserDefault and the flag of an interrupted run in the save
 * database as well. Small read and write helpers, a pair for each setting kind, do the storage
 * work, and a macro over UserSettings.def turns each entry into a getter and a setter that call
 * them. When the run flag is read, the save's row takes precedence over the setting.
 */
#include "data/DataController.h"

#include "data/DBUtil.h"
#include "data/DeviceClock.h"
#include "data/Filter.h"
#include "data/GameSettings.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/UserDefault.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace {

cocos2d::UserDefault* store()
{
  return cocos2d::UserDefault::getInstance();
}

// Leading white space, an optional sign and the digits that follow; 0 without digits.
int parseTextStamp(const std::string& text)
{
  return static_cast<int>(std::strtoll(text.c_str(), nullptr, 10));
}

bool readFlag(const char* key, bool fallback) { return store()->getBoolForKey(key, fallback); }
int readInt(const char* key, int fallback) { return store()->getIntegerForKey(key, fallback); }
float readFloat(const char* key, float fallback) { return store()->getFloatForKey(key, fallback); }
std::string readText(const char* key, const char* fallback) { return store()->getStringForKey(key, fallback); }
long long readNumberStamp(const char* key, long long fallback)
{
  return static_cast<long long>(store()->getDoubleForKey(key, static_cast<double>(fallback)));
}
int readTextStamp(const char* key, const char* fallback) { return parseTextStamp(readText(key, fallback)); }

void writeFlag(const char* key, bool value)
{
  store()->setBoolForKey(key, value);
}
void writeInt(const char* key, int value)
{
  store()->setIntegerForKey(key, value);
}
void writeFloat(const char* key, float value)
{
  store()->setFloatForKey(key, value);
}
void writeText(const char* key, const std::string& value)
{
  store()->setStringForKey(key, value);
}
void writeNumberStamp(const char* key, long long value)
{
  // Kept as a double, which holds whole numbers exactly up to 2^53, so stamps in seconds come back
  // unchanged.
  store()->setDoubleForKey(key, static_cast<double>(value));
}
void writeTextStamp(const char* key, long long value) { writeText(key, std::to_string(value)); }

constexpr char kCrashKey[] = "KEY_ISCRASH";
constexpr char kRunStateTable[] = "vorn_run_state";

constexpr char kNetworkTimeKey[] = "KEY_NETWORK_TIME_NEW";
constexpr char kLocalTimeKey[] = "KEY_LOCAL_TIME";
constexpr char kNickNameKey[] = "KEY_KT_USER_NICK_NAME";

} // namespace

// The kind is pasted into the type macros and the helper names: Flag gives bool, readFlag and
// writeFlag. A new kind needs both type macros in the header and both helpers above.
#define USER_SETTING(kind, Name, key, defaultValue)                                 \
  VORN_SETTING_GET_##kind DataController::get##Name() { return read##kind(key, defaultValue); } \
  void DataController::set##Name(VORN_SETTING_SET_##kind value) { write##kind(key, value); }
#include "data/UserSettings.def"
#undef USER_SETTING

bool DataController::getIsCrash()
{
  // Empty means the save gave no answer: it did not open, has no table or row, or the query
  // failed. Only then is the setting's copy used; a stored "0" still wins over a copy that says
  // true.
  std::optional<bool> saved;
  if (DBUtil::initDB(getSavePath()) == DBUtil::OK && DBUtil::tableIsExist(kRunStateTable)) {
    int rc = DBUtil::OK;
    const auto rows = DBUtil::searchData(
        {std::string("select value from ") + kRunStateTable + " where key = ?", {std::string(kCrashKey)}}, &rc);
    if (rc == DBUtil::OK && !rows.empty()) {
      saved = rows.front().begin()->second == "1";
    }
  }
  DBUtil::closeDB();
  return saved ? *saved : readFlag(kCrashKey, false);
}

void DataController::setIsCrash(bool value)
{
  writeFlag(kCrashKey, value);
  const std::string table = kRunStateTable;
  // The table is made on first use within the same transaction. The primary key lets "insert or
  // replace" keep a single row, so storing "0" after "1" overwrites it instead of adding a second
  // row.
  if (!excSqlVec({{"create table if not exists " + table + " (key text primary key, value text)", {}},
                  {"insert or replace into " + table + " (key, value) values (?, ?)",
                   {std::string(kCrashKey), std::string(value ? "1" : "0")}}})) {
    cocos2d::log("run state: the save did not take whether the run resumes");
  }
}

void DataController::forgetNextVornRewardIDs()
{
  writeText("KEY_NEXT_VORN_REWARD_IDS", "");
}

int DataController::getNetworkTime()
{
  return readTextStamp(kNetworkTimeKey, "1400000000");
}

std::optional<long long> DataController::serverTimeForResets()
{
  // getNetworkTime falls back to 1400000000, which a caller could not tell from a real answer, so
  // the stored text is checked first.
  if (readText(kNetworkTimeKey, "").empty()) {
    return std::nullopt;
  }
  return getNetworkTime();
}

void DataController::setNetWorkTime(long long serverTime)
{
  writeTextStamp(kNetworkTimeKey, serverTime);
  // Stored with the server time so that the pair describes the same moment.
  setNetworkLocalTime(deviceClockSeconds());
}

long long DataController::getNetworkLocalTime()
{
  // Before the first store this is the present clock, so the time passed since then comes out as
  // zero.
  return readNumberStamp(kLocalTimeKey, deviceClockSeconds());
}

void DataController::setNetworkLocalTime(long long deviceTime)
{
  writeNumberStamp(kLocalTimeKey, deviceTime);
}

std::string DataController::getKTPlayUserID()
{
  return getWebUserID();
}

std::string DataController::getKTPlayUserNickName()
{
  return readText(kNickNameKey, "");
}

void DataController::setKTPlayUserNickName(const std::string& name)
{
  // Only the masked copy is stored, so a later change of language does not bring the original name
  // back.
  std::string stored = name;
  // Forbidden words are masked in simplified Chinese.
  if (GameSettings::language() == GameSettings::kSimplifiedChinese) {
    Filter::getInstance()->filter(stored);
  }
  writeText(kNickNameKey, stored);
}

bool DataController::getIsFinishGuide(int guideId)
{
  // The bare number is the key, guide 12 being stored under "12", so no other setting may use a
  // plain number as its key.
  return readFlag(std::to_string(guideId).c_str(), false);
}

void DataController::setIsFinishGuide(int guideId, bool finished)
{
  writeFlag(std::to_string(guideId).c_str(), finished);
}
