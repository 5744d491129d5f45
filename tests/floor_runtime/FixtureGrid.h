#pragma once

#include "dungeon/model/PathGrid.h"

#include <string>
#include <vector>

// A floor drawn as text, top row first: '.' explored ground, '#' wall, 'T' ground with a visible trap,
// 'M' a monster, '?' unexplored ground, 'X' blocking content, ' ' no tile.
class FixtureGrid : public PathGrid {
 public:
  explicit FixtureGrid(std::vector<std::string> rowsTopFirst) : rows(std::move(rowsTopFirst)) {}

  int getPathWidth() const override { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
  int getPathHeight() const override { return static_cast<int>(rows.size()); }
  PathCell getPathCell(int x, int y) const override
  {
    const char c = at(x, y);
    PathCell cell;
    cell.hasTile = c != ' ';
    cell.blocking = c == '#' || c == 'X';
    cell.visibleTrap = c == 'T';
    cell.obstacle = c == '#' || c == 'M' || c == '?';
    return cell;
  }
  char at(int x, int y) const { return rows[rows.size() - 1 - static_cast<size_t>(y)][static_cast<size_t>(x)]; }
  void set(int x, int y, char c) { rows[rows.size() - 1 - static_cast<size_t>(y)][static_cast<size_t>(x)] = c; }

 private:
  std::vector<std::string> rows;
};
