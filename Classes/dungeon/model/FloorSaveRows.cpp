/*
 * Replays inserts, updates and deletes on rows in memory, keyed by row id. Update and erase pick
 * rows by their leading columns through startsWith.
 */
#include "dungeon/model/FloorSaveRows.h"

#include <algorithm>
#include <utility>

void FloorSaveRows::insert(Table table, Row row)
{
  Rows& rows = tables[table];
  // Rows 1, 2 and 5 give 6 next; once 5 is erased, the next is 3.
  long long rowid = rows.empty() ? 1 : rows.rbegin()->first + 1;
  if (table == Map && !row.empty()) {
    if (const auto* key = std::get_if<long long>(&row.front())) {
      rowid = *key;
    }
  }
  if (rows.empty() || rowid > rows.rbegin()->first) {
    rows.emplace_hint(rows.end(), rowid, std::move(row));
  } else {
    // A map key already present replaces its row.
    rows[rowid] = std::move(row);
  }
}

// An empty key matches every row.
bool FloorSaveRows::startsWith(const Row& row, const Row& key)
{
  return row.size() >= key.size() && std::equal(key.begin(), key.end(), row.begin());
}

void FloorSaveRows::update(Table table, const Row& key, size_t first, const Row& values)
{
  for (auto& [rowid, row] : tables[table]) {
    // Values that would run past the row's end are skipped whole, so a row never grows.
    if (startsWith(row, key) && first + values.size() <= row.size()) {
      std::copy(values.begin(), values.end(), row.begin() + static_cast<std::ptrdiff_t>(first));
    }
  }
}

void FloorSaveRows::erase(Table table, const Row& key)
{
  Rows& rows = tables[table];
  for (auto it = rows.begin(); it != rows.end();) {
    it = startsWith(it->second, key) ? rows.erase(it) : std::next(it);
  }
}
