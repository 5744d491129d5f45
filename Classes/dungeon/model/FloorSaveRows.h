#pragma once

#include "data/DBUtil.h"

#include <array>
#include <map>
#include <vector>

// The rows of the four floor tables as a save leaves them: each table's rows by row id, every
// row's values in column order as bound. Adding rows follows the library's row id rule, so the
// rows can be worked out without reading them back.
class FloorSaveRows {
 public:
  enum Table { Map, TileData, OpenShadow, MapConfig, TableCount };
  using Row = std::vector<SqlValue>;
  using Rows = std::map<long long, Row>;

  // An insert without a row id: the map's row id is its first column (its key), the other tables
  // take one more than the largest row id (1 when empty).
  void insert(Table table, Row row);
  // Sets the values from the column `first` on, in every row whose first columns equal `key`.
  void update(Table table, const Row& key, size_t first, const Row& values);
  void erase(Table table, const Row& key);
  const Rows& rows(Table table) const { return tables[table]; }
  bool operator==(const FloorSaveRows& other) const { return tables == other.tables; }

 private:
  static bool startsWith(const Row& row, const Row& key);

  std::array<Rows, TableCount> tables;
};
