// Start-up upgrades of floor tables written by older versions.
#include "dungeon/model/MapManager.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "ui/MyUtil.h"

#include "cocos2d/base/Log.h"

#include <cstdlib>

namespace {

// Brings saved floor tables in line with a newer app. Each version step compares the stored and
// the app version, reads all tile_data rows, builds one update per cell and hands the batch to
// runEachUpdate, which writes it in one transaction. Adding columns is a separate step that passes
// column lists to DataController.
int compareVersions(const std::string& first, const std::string& second)
{
  return MyUtil::cmpVersion(MyUtil::GetVersion(first), MyUtil::GetVersion(second));
}

// A save that never stored a floor has no rows to upgrade.
std::vector<SqlRow> readTileRows()
{
  if (!DataController::tableIsExist("tile_data")) return {};
  return DataController::selectExc({"select * from tile_data;", {}}, kSaveDatabaseName);
}

// Looks at the first row only; an empty table counts as lacking the column, so callers stop early.
bool hasRareColumn(const std::vector<SqlRow>& rows) { return !rows.empty() && rows.front().count("rare") != 0; }

// Builds the whole update. Placeholders bind by position, so the values for the set part come
// first, then x and y: occupyType 5 for cell (3, 4) gives 5, 3, 4. A row without x or y makes at()
// throw, so callers check hasCell first.
SqlStatement cellCondition(const std::string& sets, std::vector<SqlValue> values, const SqlRow& row)
{
  values.emplace_back(static_cast<long long>(std::atoi(row.at("x").c_str())));
  values.emplace_back(static_cast<long long>(std::atoi(row.at("y").c_str())));
  return {"update tile_data set " + sets + " where x=? and y=?;", std::move(values)};
}

bool hasCell(const SqlRow& row) { return row.count("x") && row.count("y"); }

// The updates in one transaction: one the database refuses is logged and the others still run.
void runEachUpdate(const SqlBatch& batch)
{
  if (batch.empty()) {
    return;
  }
  // The transaction is begun only once the database is open; if either fails, no update is tried.
  if (DBUtil::initDB(DataController::getSavePath()) != DBUtil::OK || DBUtil::beginTransaction() != DBUtil::OK) {
    DBUtil::closeDB();
    cocos2d::log("tile_data upgrade: the save database could not be opened; the rows stay as they were");
    return;
  }
  int refused = 0;
  for (const SqlStatement& update : batch) {
    refused += DBUtil::updateData(update) != DBUtil::OK;
  }
  // A failed commit is reported first, since the count of refused rows means nothing then.
  if (DBUtil::endTransaction() != DBUtil::OK) {
    cocos2d::log("tile_data upgrade: the updates were not committed");
  } else if (refused > 0) {
    cocos2d::log("tile_data upgrade: %d of %zu rows kept their values", refused, batch.size());
  }
  DBUtil::closeDB();
}

} // namespace

void MapManager::updateTileDataForVersion188(const std::string& storedVersion, const std::string& appVersion)
{
  // Goes on only for a save stored at 1.8.8 or earlier and an app later than 1.8.8.
  if (compareVersions(storedVersion, "1.8.8") > 0 || compareVersions(appVersion, "1.8.8") <= 0) {
    return;
  }
  const std::vector<SqlRow> rows = readTileRows();
  if (!hasRareColumn(rows)) {
    return;
  }
  SqlBatch batch;
  for (const SqlRow& row : rows) {
    if (hasCell(row)) {
      batch.push_back(cellCondition("fishingNumber=?,fishPondRefreshNumber=?", {0LL, 0LL}, row));
    }
  }
  runEachUpdate(batch);
}

void MapManager::updateTileDataForVersion102(const std::string& storedVersion, const std::string& appVersion)
{
  // At most one of the two cases holds, as the stored version is either equal to 1.0.2 or below
  // it.
  const bool fromOneZeroTwo = compareVersions(storedVersion, "1.0.2") == 0 && compareVersions(appVersion, "1.0.2") > 0;
  const bool toOneZeroTwo = compareVersions(storedVersion, "1.0.2") < 0 && compareVersions(appVersion, "1.0.2") == 0;
  if (!fromOneZeroTwo && !toOneZeroTwo) {
    return;
  }
  const std::vector<SqlRow> rows = readTileRows();
  if (fromOneZeroTwo && !hasRareColumn(rows)) {
    return;
  }
  SqlBatch batch;
  for (const SqlRow& row : rows) {
    const auto occupy = row.find("occupyType");
    if (occupy == row.end() || !hasCell(row)) {
      continue;
    }
    const int n = std::atoi(occupy->second.c_str());
    // Zero, an empty cell, stays zero. Towards 1.0.2 other values go up by one, 5 to 6; from 1.0.2
    // they go down, 6 to 5. There 1 becomes 20000, since one less would mark the cell empty.
    int renumbered = n + 1;
    if (n == 0) {
      renumbered = 0;
    } else if (fromOneZeroTwo) {
      renumbered = n == 1 ? 20000 : n - 1;
    }
    // The new value comes from the rows read beforehand and the update selects by cell, so no cell
    // is shifted twice by another's update.
    batch.push_back(cellCondition("occupyType=?", {static_cast<long long>(renumbered)}, row));
  }
  runEachUpdate(batch);
}

void MapManager::alterTables()
{
  DataController::alterColumnVec({{"eventDialogueIDs", "text", "''"},
                                  {"eventMonsterIDs", "text", "''"},
                                  {"eventChainDialogueIDs", "text", "''"},
                                  {"isEventBackRoom", "integer", "0"},
                                  {"eventBackRoomAndCarpet", "integer", "0"}},
                                 "map_config");
  const std::vector<AlterData> tileColumns = {{"expandField", "text", "''"}};
  DataController::alterColumnVec(tileColumns, "tile_data");
  DataController::alterColumnVec(tileColumns, DataController::makeTableName("tile_data", true));
}
