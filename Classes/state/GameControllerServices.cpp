/*
 * Makes the player's mark id, copies the save to an archive point, restores from that copy, and
 * offers date, level and cache helpers. The archive is taken when getRealCurrentFloor is asked on
 * certain floors; vornReadFiles later puts it back while carrying over the account row and the
 * purchase columns of the current save. What depends on the running game is asked of
 * GameStateLinks::services(), which may be null, so each user tests it first. The restore helpers
 * work through DBUtil's connection in turn, and each closes it before the next opens its own path.
 */
#include "state/GameController.h"

#include "data/SaveLog.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "state/GameControllerColumns.h"
#include "state/GameStateLinks.h"
#include "state/OrderedSteps.h"
#include "ui/MyUtil.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <utility>

using namespace GameColumns;

std::string GameController::getPlayerMarkId()
{
  return readText(gameColumn(COL_NAME_PLAYER_MARK_ID));
}

void GameController::setPlayerMarkId(const std::string& markId)
{
  // The first id wins: once one is stored, later calls leave it alone.
  if (getPlayerMarkId().empty()) {
    write(gameColumn(COL_NAME_PLAYER_MARK_ID), markId);
  }
}

void GameController::initPlayerMarkId(const std::string& deviceId)
{
  if (!getPlayerMarkId().empty()) {
    _isNewPlayerMarkId = false;
    return;
  }
  GameStateLinks::Services* services = GameStateLinks::services();
  // Without services there is no digest, so nothing is stored and a later call can try again.
  if (!services) {
    cocos2d::log("initPlayerMarkId: no digest is installed yet; the mark id is not made");
    _isNewPlayerMarkId = false;
    return;
  }
  std::random_device device;
  setPlayerMarkId(services->digestOf(playerMarkText(deviceId, device(), MyUtil::getCurrentTimeLong())));
  // Made in this launch, whether or not the write reached the save.
  _isNewPlayerMarkId = true;
}

std::string GameController::playerMarkText(const std::string& deviceId, unsigned int draw, long long seconds)
{
  // The modulo and the added 1 bring the draw into 1 to 100000: device abc, draw 123456 and 50
  // seconds give abc_23457_50.
  return deviceId + "_" + std::to_string(draw % 100000 + 1) + "_" + std::to_string(seconds);
}

void GameController::saveVornArchivePoint()
{
  const int floor = getCurrentFloor();
  GameStateLinks::Services* services = GameStateLinks::services();
  // Only floors 2001 to 2011, both included, in floor game mode 1 are archived. The run is saved
  // first so that the copy can hold it, then the log is settled, then the file is copied. If
  // settling fails, an earlier archive stays as it was.
  if (floor < 2001 || floor > 2011 || !services || services->floorGameMode() != 1) {
    return;
  }
  (void)services->saveRunData(1);
  // The copy is of the file's bytes: what its log holds goes into it first.
  if (!SaveLog::settleFile(DataController::getSavePath())) {
    cocos2d::log("archive point: the save could not be settled; no copy is made");
    return;
  }
  MyUtil::copyFile(kSaveDatabaseName, kArchivePointName);
}

int GameController::getRealCurrentFloor()
{
  // Asking for the floor here may write the save and replace the archive; getCurrentFloor gives
  // the number alone.
  saveVornArchivePoint();
  return getCurrentFloor();
}

void GameController::removeVornArchivePoint()
{
  auto* files = cocos2d::FileUtils::getInstance();
  const std::string path = DataController::getWritableFilePath(kArchivePointName);
  if (files->isFileExist(path)) {
    files->removeFile(path);
  }
}

namespace {

// Purchase records of the game table that live outside a run.
constexpr const char* kKeptGameColumns[] = {
    COL_NAME_IS_FIRST_PAY_ONE, COL_NAME_IS_FIRST_PAY_TWO, COL_NAME_IS_FIRST_PAY_THREE, COL_NAME_IS_FIRST_PAY_FOUR,
    COL_NAME_IS_FIRST_PAY_FIVE, COL_NAME_Is_First_Pay_Six, COL_NAME_IS_FIRST_COUPON_PAY_ONE,
    COL_NAME_IS_FIRST_COUPON_PAY_TWO, COL_NAME_IS_FIRST_COUPON_PAY_THREE, COL_NAME_IS_FIRST_COUPON_PAY_FOUR,
    COL_NAME_IS_FIRST_COUPON_PAY_FIVE, COL_NAME_IS_FIRST_COUPON_PAY_SIX, COL_NAME_IS_FIRST_COUPON_PAY_SEVEN,
    COL_NAME_IS_FIRST_COUPON_PAY_EIGHT, COL_NAME_REFRESH_CROSS_DAYS_TIME, COL_NAME_REFRESH_EVERY_WEEK_TIME,
    COL_NAME_LIMITED_TIME, COL_NAME_LIFELONG_LIMITED_TIME, COL_NAME_LIFELONG_LIMITED_PACKAGES_ID,
    COL_NAME_ALL_PACKAGES_ID, COL_NAME_PURCHASED_NUMBER, COL_NAME_ONE_TIME_PACKAGES_ID,
    COL_NAME_WEB_PACKAGES_ID_AND_LIMIT_NUM, COL_NAME_PURCHASED_GEMS,
};

// The declared type is kept so that addMissingColumns can recreate the column. The value travels
// as text; SQLite turns numeric text back into a number when it is stored in an integer column.
struct KeptColumn {
  std::string name;
  std::string type;
  std::string value;
};

// Values of one table to carry over, with their declared types.
struct KeptTable {
  std::string table;
  std::vector<KeptColumn> columns;
};

bool isKeptGameColumn(const std::string& name)
{
  for (const char* kept : kKeptGameColumns) {
    if (name == kept) {
      return true;
    }
  }
  return false;
}

// Reads one row of a table on the open connection; false when the read fails or no row comes back.
bool readKept(const std::string& table, const std::string& where, bool (*keep)(const std::string&), KeptTable& out)
{
  int rc = DBUtil::OK;
  const auto types = DBUtil::searchData({"select name, type from pragma_table_info(?)", {table}}, &rc);
  if (rc != DBUtil::OK || types.empty()) {
    return false;
  }
  const auto rows = DBUtil::searchData({"select * from " + table + where, {}}, &rc);
  if (rc != DBUtil::OK || rows.empty()) {
    return false;
  }
  out.table = table;
  for (const auto& type : types) {
    const std::string& name = type.at("name");
    const auto value = rows.front().find(name);
    // Names are later joined into SQL text, where they cannot be bound, so only plain identifiers
    // are taken. Only the first row is used.
    if (DBUtil::isPlainIdentifier(name) && keep(name) && value != rows.front().end()) {
      out.columns.push_back({name, type.at("type"), value->second});
    }
  }
  return true;
}

// The account row whole, the purchase records of the game row.
bool readKeptValues(const std::string& path, std::vector<KeptTable>& kept)
{
  // Slot 0 is the account table and slot 1 the game table; writeKeptValues relies on that order.
  // The checks below stop at the first failure, and the connection is closed either way.
  kept.assign(2, {});
  const bool ok = DBUtil::initDB(path) == DBUtil::OK &&
                  readKept(TABLE_ROOT, "", [](const std::string&) { return true; }, kept[0]) &&
                  readKept(TABLE_GAME_CONTROLLER, " where _id = 1", isKeptGameColumn, kept[1]);
  DBUtil::closeDB();
  return ok;
}

// Columns the older copy lacks are added before the kept values go in.
bool addMissingColumns(const KeptTable& kept)
{
  for (const auto& column : kept.columns) {
    // A type that is not a plain identifier is left out, as SQLite accepts a column without one.
    // Existing rows hold null in the new column until writeKeptValues fills it.
    if (!DBUtil::checkColumnExist(kept.table, column.name) &&
        !DBUtil::excSql({"alter table " + kept.table + " add column " + column.name + " " +
                             (DBUtil::isPlainIdentifier(column.type) ? column.type : std::string()),
                         {}})) {
      return false;
    }
  }
  return true;
}

// One transaction on the copy: the account row replaced, the game row's purchase records set.
bool writeKeptValues(const std::string& path, const std::vector<KeptTable>& kept)
{
  const KeptTable& root = kept[0];
  const KeptTable& game = kept[1];
  SqlStatement insert{"insert into " + root.table + " (", {}};
  std::string marks;
  for (const auto& column : root.columns) {
    // An empty value list marks the first column, so the value is pushed only after both texts are
    // extended: columns a and b give (a, b) values (?, ?).
    insert.sql += (insert.values.empty() ? "" : ", ") + column.name;
    marks += insert.values.empty() ? "?" : ", ?";
    insert.values.push_back(column.value);
  }
  insert.sql += ") values (" + marks + ")";
  SqlStatement update{"update " + game.table + " set ", {}};
  for (const auto& column : game.columns) {
    update.sql += (update.values.empty() ? "" : ", ") + column.name + " = ?";
    update.values.push_back(column.value);
  }
  update.sql += " where _id = 1";

  if (DBUtil::initDB(path) != DBUtil::OK || DBUtil::beginTransaction() != DBUtil::OK) {
    DBUtil::closeDB();
    return false;
  }
  int rowsRc = DBUtil::OK;
  // Columns are added before the insert and the update name them. The count must be 1 because an
  // update that matches no row still succeeds, and the purchase records would be dropped
  // unnoticed. With no kept game column the update has no assignments, so it is skipped.
  bool ok = addMissingColumns(root) && addMissingColumns(game) &&
            DBUtil::excSql({"delete from " + root.table, {}}) && DBUtil::excSql(insert) &&
            DBUtil::getDataCount({"select count(*) from " + game.table + " where _id = 1", {}}, &rowsRc) == 1 &&
            (game.columns.empty() || DBUtil::excSql(update));
  ok = ok && DBUtil::endTransaction() == DBUtil::OK;
  if (!ok) {
    DBUtil::rollbackTransaction();
  }
  // closeDB stands first, so the connection is closed after a failure as well; a failed close also
  // makes the result false.
  return DBUtil::closeDB() == DBUtil::OK && ok;
}

OrderedSteps& managerCacheSteps()
{
  static OrderedSteps steps;
  return steps;
}

void removeRestoreCopy(const std::string& path)
{
  for (const std::string& file : {path, path + ".part"}) {
    std::remove(file.c_str());
    SaveLog::removeSideFiles(file);
  }
}

} // namespace

bool GameController::vornReadFiles()
{
  auto* files = cocos2d::FileUtils::getInstance();
  const std::string save = DataController::getSavePath();
  if (!files->isFileExist(DataController::getWritableFilePath(kArchivePointName)) || !files->isFileExist(save)) {
    return false;
  }
  std::vector<KeptTable> kept;
  if (!readKeptValues(save, kept)) {
    return false;
  }
  // The save is replaced only by a finished copy, in one rename.
  const std::string copyName = kSaveDatabaseName + ".restore";
  const std::string copy = DataController::getWritableFilePath(copyName);
  removeRestoreCopy(copy);
  GameStateLinks::Services* services = GameStateLinks::services();
  // Evaluated left to right with the replacement last: the working copy gets the kept values, then
  // the device values if services exist, and only then takes the save's place. A failure before
  // that leaves the save as it was, and the working copy is removed.
  if (!MyUtil::copyFile(kArchivePointName, copyName) || !writeKeptValues(copy, kept) ||
      (services && !services->carryDeviceValues(copy)) || !DBUtil::replaceFile(copy, save)) {
    removeRestoreCopy(copy);
    return false;
  }
  return true;
}

bool GameController::verifyDBFileCorrectness(const std::string& databaseFileName) const
{
  const std::string path = DataController::getWritableFilePath(databaseFileName);
  if (!cocos2d::FileUtils::getInstance()->isFileExist(path)) {
    return false;
  }
  // The presence of the three tables is the whole test; their rows and columns are not looked at.
  const bool complete = DBUtil::initDBForReading(path) == DBUtil::OK && DBUtil::tableIsExist(TABLE_ROOT) && DBUtil::tableIsExist(TABLE_GAME_CONTROLLER) &&
                        DBUtil::tableIsExist(DataController::makeTableName(TABLE_GAME_CONTROLLER, true));
  DBUtil::closeDB();
  return complete;
}

void GameController::addManagerCacheStep(int order, const std::string& name, std::function<void()> forget)
{
  managerCacheSteps().add(order, name, std::move(forget));
}

std::vector<std::string> GameController::managerCacheStepNames()
{
  std::vector<std::string> names;
  for (const OrderedSteps::Step& step : managerCacheSteps().steps()) names.push_back(step.name);
  return names;
}

void GameController::clearManagerCache() { managerCacheSteps().runAll(); }

bool GameController::checkDifficultyOfEvent(int bit, int flags)
{
  // Bits count from 1: flags 5 gives true for bits 1 and 3 and false for bit 2. The mask keeps the
  // shift within 0 to 31, so bit 33 wraps to bit 1.
  return ((flags >> ((bit - 1) & 31)) & 1) != 0;
}

int GameController::calculationAfterWebTime()
{
  const std::time_t time = DataController::getNetworkTime();
  std::tm fields{};
  gmtime_r(&time, &fields);
  // Seconds left until 23:59:59 UTC of the network day: 18:30:15 is 66615 seconds in, which leaves
  // 19784, and the last second gives 0.
  return 86399 - (fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec);
}

bool GameController::judgeCrossDays(long long first, long long second)
{
  const std::time_t from = first;
  const std::time_t to = second;
  std::tm a{};
  std::tm b{};
  localtime_r(&from, &a);
  localtime_r(&to, &b);
  // Compares calendar days in the device's zone, not elapsed time, so one minute across midnight
  // counts. tm_yday restarts at New Year and is therefore compared only within one year. If second
  // lies before first, the answer is false.
  return b.tm_year > a.tm_year || (b.tm_year == a.tm_year && b.tm_yday > a.tm_yday);
}

int GameController::standardToStamp(const std::string& dateTime)
{
  // Fields sit at fixed positions, as in YYYY-MM-DD HH:MM:SS, and atoi stops at the separator. A
  // position past the end reads 0, so a bare date means midnight in the device's zone.
  const auto field = [&dateTime](size_t position) {
    return position < dateTime.size() ? std::atoi(dateTime.c_str() + position) : 0;
  };
  std::tm fields{};
  fields.tm_year = field(0) - 1900;
  fields.tm_mon = field(5) - 1;
  fields.tm_mday = field(8);
  fields.tm_hour = field(11);
  fields.tm_min = field(14);
  fields.tm_sec = field(17);
  std::printf("%d-%0d-%0d %0d:%0d:%0d\n", field(0), field(5), field(8), field(11), field(14), field(17));
  // The zone's own rule decides summer time: a summer date read as standard time would come out an
  // hour late.
  fields.tm_isdst = -1;
  return static_cast<int>(std::mktime(&fields));
}

int GameController::getCompleteMaxVornLevel()
{
  const int unlocked = getUnlockDifficulty(1);
  // Each difficulty above the first adds 100: with 3 unlocked and floor 45 the level is 45 + 200 =
  // 245. A total of 0 is reported as 1.
  const int index = (unlocked >= 2 && unlocked <= 4) ? unlocked : 1;
  // The floor is that of the unlocked difficulty itself: one outside 1 to 4 has none.
  const int level = getMaxFloor(1, unlocked) + (index - 1) * 100;
  return level == 0 ? 1 : level;
}

void GameController::updateCrossDaysLocalData()
{
  // Judged by the device's UTC day: no server answer is needed.
  const long long now = MyUtil::getCurrentTimeLong();
  // Each block has a time of its own and stores now when it resets its value, so the next call
  // compares with this one.
  if (DataController::isAfterOneDayCross12PM(DataController::getTreasureNumberTime(), now)) {
    DataController::setTreasureNumberTime(now);
    DataController::setTreasureNumber(0);
  }
  if (DataController::isAfterOneDayCross12PM(DataController::getOnlineAnnouncementTime(), now)) {
    DataController::setOnlineAnnouncementTime(now);
    DataController::setOnlineAnnouncementMayWatch(true);
  }
  if (DataController::isAfterOneDayCross12PM(DataController::getShopRefreshNumberTime(), now)) {
    DataController::setShopRefreshNumberTime(now);
    DataController::setShopRefreshNumber(0);
  }
}

bool GameController::isRedMarket() const
{
  GameStateLinks::Services* services = GameStateLinks::services();
  return services && services->isFreePacks();
}
