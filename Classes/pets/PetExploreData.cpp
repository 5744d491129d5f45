/*
 * Moves expedition records between memory and their table: setColumn fills a record from named
 * columns, the builders return statements with bound values for the caller to run, and loadAll
 * reads the rows itself. The column names have to agree between the create statement, the insert
 * and setColumn.
 */
#include "pets/PetExploreData.h"

#include "data/DataController.h"

#include <cstdlib>

void PetExploreData::setColumn(const std::string& name, const std::string& value)
{
  if (name.empty() || value.empty()) return;
  if (name == "id") {
    id = std::atoi(value.c_str());
  } else if (name == "start_time") {
    start_time = value;
  } else if (name == "team_ids") {
    team_ids = value;
  } else if (name == "box_id") {
    box_id = value;
  } else if (name == "end_time") {
    end_time = value;
  }
}

SqlStatement PetExploreData::getCreateTableSql()
{
  return {std::string("create table if not exists ") + kTable +
              " (id integer, start_time text default '', team_ids text default '', box_id text default '',"
              " end_time text default '')",
          {}};
}

SqlStatement PetExploreData::getDeleteSql(int id)
{
  return {std::string("delete from ") + kTable + " where id = ?", {static_cast<long long>(id)}};
}

SqlBatch PetExploreData::getSaveSql(const PetExploreData& record)
{
  // The table declares no unique key on id, so an insert without the delete before it would leave
  // two rows for one site.
  return {getDeleteSql(record.id),
          {std::string("insert into ") + kTable + " (id, start_time, team_ids, box_id, end_time) values (?, ?, ?, ?, ?)",
           {static_cast<long long>(record.id), record.start_time, record.team_ids, record.box_id, record.end_time}}};
}

bool PetExploreData::loadAll(std::vector<PetExploreData>& out)
{
  int rc = DBUtil::OK;
  std::vector<SqlRow> rows;
  if (DBUtil::initDB(DataController::getSavePath()) == DBUtil::OK) {
    rows = DBUtil::searchData({std::string("select * from ") + kTable + " order by rowid", {}}, &rc);
  } else {
    rc = DBUtil::ERROR;
  }
  // The database is closed on both paths, also after a failed opening, before the result is
  // judged.
  DBUtil::closeDB();
  if (rc != DBUtil::OK) return false;
  for (const SqlRow& row : rows) {
    PetExploreData record;
    for (const auto& [column, value] : row) record.setColumn(column, value);
    // Rows are appended; records already in out stay there.
    out.push_back(record);
  }
  return true;
}
