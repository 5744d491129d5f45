#pragma once

// What the path search needs to know of one cell.
struct PathCell {
  bool hasTile = false;      // off the floor when false
  bool blocking = false;     // never entered, not even as the target
  bool visibleTrap = false;  // holds a trap the player can see
  bool obstacle = false;     // not passed through, but may be the target
};

// A floor as the path search sees it: a grid of cells (0, 0) .. (width - 1, height - 1).
class PathGrid {
 public:
  virtual ~PathGrid() = default;
  virtual int getPathWidth() const = 0;
  virtual int getPathHeight() const = 0;
  // Only called for cells inside the grid.
  virtual PathCell getPathCell(int x, int y) const = 0;
};
