#pragma once

#include "data/DBUtil.h"

#include <string>
#include <vector>

// One expedition site's record, a row of "table_pet_explore": the team out there, its times and
// the box waiting at the site. Times are decimal seconds of the server clock; empty when unset.
struct PetExploreData {
  static constexpr const char* kTable = "table_pet_explore";

  int id = 0;
  std::string start_time;
  std::string team_ids;
  std::string box_id;
  std::string end_time;
  // Not stored: seconds left, set when a screen draws the site.
  int remainingSeconds = 0;

  void clear() { *this = PetExploreData(); }
  // Empty names or values are skipped; unknown names ignored.
  void setColumn(const std::string& name, const std::string& value);

  static SqlStatement getCreateTableSql();
  static SqlStatement getDeleteSql(int id);
  // Delete the rows of the record's id, then insert it: one row per id remains.
  static SqlBatch getSaveSql(const PetExploreData& record);
  // Every row in table order; false only when the save could not be read.
  [[nodiscard]] static bool loadAll(std::vector<PetExploreData>& out);
};
