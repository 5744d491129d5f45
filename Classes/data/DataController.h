#pragma once

#include "data/AlterData.h"
#include "data/DBUtil.h"

#include <optional>
#include <string>
#include <vector>

namespace cocos2d {
class __Dictionary;
}

#define VORN_SETTING_GET_Flag bool
#define VORN_SETTING_SET_Flag bool
#define VORN_SETTING_GET_Int int
#define VORN_SETTING_SET_Int int
#define VORN_SETTING_GET_Float float
#define VORN_SETTING_SET_Float float
#define VORN_SETTING_GET_Text std::string
#define VORN_SETTING_SET_Text const std::string&
#define VORN_SETTING_GET_NumberStamp long long
#define VORN_SETTING_SET_NumberStamp long long
#define VORN_SETTING_GET_TextStamp int
#define VORN_SETTING_SET_TextStamp long long

// Static helpers over the save database (table twins, batches, column upgrades), UTC calendar
// tests, the user settings and text shortcuts to game-state columns. No instances.
class DataController {
 public:
  // Save database path: writable folder + "VornMaster.db".
  static std::string getSavePath();
  static std::string getWritableFilePath(const std::string& fileName);

  // --- Save-table utilities ---
  static std::string makeTableName(const std::string& tableName, bool isTemp);
  // Replaces the destination twin's rows by the source twin's, naming the columns both share.
  // Run the two statements in one transaction (excSqlVec). Equal flags give an empty batch.
  static SqlBatch makeTransferSql(const std::string& tableName, bool sourceIsTemp, bool destinationIsTemp);
  // One transaction: the first failing statement rolls the whole batch back; false then.
  static bool excSqlVec(const SqlBatch& batch);
  // Every statement commits on its own; a failure is logged and skipped; false when any failed.
  static bool excSqlVecNoUseTransaction(const SqlBatch& batch);
  // Adds the listed columns the table lacks, all or none; false when the table is missing or a step failed.
  static bool alterColumnVec(const std::vector<AlterData>& columns, const std::string& tableName);
  static int getCount(const std::string& tableName);
  static bool tableIsExist(const std::string& tableName);
  static std::vector<SqlRow> selectExc(const SqlStatement& query, const std::string& databaseFileName);

  // --- Calendar functions (UTC) ---
  static bool isAfterOneDayCross12PM(long long earlier, long long later);
  // The UTC calendar-day tests of every daily reset.
  static bool isSameUtcDay(long long a, long long b);
  static bool isLaterUtcDay(long long earlier, long long later);
  // The server time a daily or weekly reset is judged by: the last answer of the time server or of
  // the activity list; nothing while no answer was ever stored, and then no reset happens.
  static std::optional<long long> serverTimeForResets();
  static bool notInTheSameWeek(long long earlier, long long later);
  static int getTimeFromNextWeek(long long stamp);
  static int getAfterSave5Minute(long long start, long long now);
  static int getAfterSaveOneHour(long long start, long long now);
  static bool isAfterXHour(long long from, long long to, int hours);

  // --- More-games list in the writable folder ---
  static cocos2d::__Dictionary* getMoreGameData();
  static void saveMoreGameData(cocos2d::__Dictionary* dictionary);

  // --- User settings ---
#define USER_SETTING(kind, Name, key, defaultValue) \
  static VORN_SETTING_GET_##kind get##Name();              \
  static void set##Name(VORN_SETTING_SET_##kind value);
#include "data/UserSettings.def"
#undef USER_SETTING

  // Whether a dungeon run was cut short and resumes at Start ("KEY_ISCRASH"). The save holds it (its
  // "vorn_run_state" table), so a lost settings file never loses a run; the setting keeps a copy,
  // read only for a save that has no row yet.
  static bool getIsCrash();
  static void setIsCrash(bool value);

  // Last server time ("KEY_NETWORK_TIME_NEW"); storing it also stamps the device clock.
  static int getNetworkTime();
  static void setNetWorkTime(long long serverTime);
  // Device clock when the server time was last stored; the current clock before that.
  static long long getNetworkLocalTime();
  static void setNetworkLocalTime(long long deviceTime);
  static std::string getKTPlayUserID();
  static std::string getKTPlayUserNickName();
  static void setKTPlayUserNickName(const std::string& name);
  // Empties the pending stair choice for this process; the file takes it with the next flush, so
  // the descent that takes the cards costs no write of its own.
  static void forgetNextVornRewardIDs();
  static bool getIsFinishGuide(int guideId);
  static void setIsFinishGuide(int guideId, bool finished);

  // --- Shortcuts to game-state columns (defined with the game state: state/DataControllerShortcuts.cpp) ---
  static void setAllPackagesId(const std::string& text);
  static std::string getAllPackagesId();
  static void setLifelongLimitedPackagesId(const std::string& text);
  static std::string getLifelongLimitedPackagesId();
  static void setOneTimeGiftBagId(const std::string& text);
  static std::string getOneTimeGiftBagId();
  static void setPurchasedNumber(const std::string& text);
  static std::string getPurchasedNumber();
  static void setSartosTaskID(const std::string& text);
  static std::string getSartosTaskID();
  static void setAmandaTaskID(const std::string& text);
  static std::string getAmandaTaskID();
  static void setLaotaipoTaskID(const std::string& text);
  static std::string getLaotaipoTaskID();
  static void setMerlinTaskID(const std::string& text);
  static std::string getMerlinTaskID();
  static void setCrackEventID(const std::string& text);
  static std::string getCrackEventID();
  static void setNewTaskString(const std::string& text);
  static std::string getNewTaskString();
  static void setIsKillBossIds(const std::string& text);
  static std::string getIsKillBossIds();
  static void setDailyDuplicateSwitch(bool on);
  static bool getDailyDuplicateSwitch();
  static void setRefreshCrossDaysTime(long long time);
  static long long getRefreshCrossDaysTime();
  static void setRefreshEveryWeekTime(long long time);
  static long long getRefreshEveryWeekTime();
  static void setLimitedTime(long long time);
  static long long getLimitedTime();
  static void setLifelongLimitedTime(long long time);
  static long long getLifelongLimitedTime();
  static void setDailyDuplicateTime(long long time);
  static long long getDailyDuplicateTime();
  static long long getEndlessGoldTime();
  static long long getEndlessEquipmentTime();
  static void setIsFirstPayOne(bool on);
  static bool getIsFirstPayOne();
  static void setIsFirstPayTwo(bool on);
  static bool getIsFirstPayTwo();
  static void setIsFirstPayThree(bool on);
  static bool getIsFirstPayThree();
  static void setIsFirstPayFour(bool on);
  static bool getIsFirstPayFour();
  static void setIsFirstPayFive(bool on);
  static bool getIsFirstPayFive();
  static void setIsFirstPaySix(bool on);
  static bool getIsFirstPaySix();
  static void setIsKillBoss(bool on);
  static bool getIsKillBoss();
  static void setRunesSwitch(bool on);
  static bool getRunesSwitch();
  static void setPetSwitch(bool on);
  static bool getPetSwitch();
  static void setPetExploreSwitch(bool on);
  static bool getPetExploreSwitch();
  static void setHomeSwitch(bool on);
  static bool getHomeSwitch();
  static void setCardSwitch(bool on);
  static bool getCardSwitch();
  static void setTetrisSwitch(bool on);
  static bool getTetrisSwitch();
  static void setDailyDungeonStyleIndex(int index);
  static int getDailyDungeonStyleIndex();
  static void setEndlessDifficulty(int difficulty);
  static int getEndlessDifficulty();
  static void setEndlessAchievementsDifficulty(int difficulty);
  static int getEndlessAchievementsDifficulty();
};
