#pragma once

#include "cocos2d/math/Vec2.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

// Which cells of a floor have been explored: a flat grid for the floor's cells and a small map for
// cells beyond it (sight shapes reach past the edge). Every floor cell is present, unexplored first.
class ExploredCells {
 public:
  using Entry = std::pair<cocos2d::Vec2, bool>;

  ExploredCells() = default;
  ExploredCells(int width, int height) { reset(width, height); }
  // Every floor cell present and unexplored; nothing beyond the floor.
  void reset(int width, int height);

  // The cell's flag, added unexplored when it was not present.
  bool& operator[](const cocos2d::Vec2& cell);
  bool isExplored(const cocos2d::Vec2& cell) const;
  // (x, y) inside the floor.
  bool isExploredInside(int x, int y) const { return inside[static_cast<std::size_t>(y * width + x)].value; }
  std::size_t size() const { return inside.size() + outside.size(); }
  bool operator==(const ExploredCells& other) const = default;

  // Floor cells row by row, then the cells beyond the floor in cell order.
  class const_iterator {
   public:
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    Entry operator*() const;
    const_iterator& operator++();
    bool operator==(const const_iterator& other) const { return index == other.index && next == other.next; }

   private:
    friend class ExploredCells;
    const_iterator(const ExploredCells& cells, std::size_t at, std::map<cocos2d::Vec2, bool>::const_iterator beyond)
        : owner(&cells), index(at), next(beyond) {}
    const ExploredCells* owner;
    std::size_t index;
    std::map<cocos2d::Vec2, bool>::const_iterator next;
  };
  const_iterator begin() const { return const_iterator(*this, 0, outside.begin()); }
  const_iterator end() const { return const_iterator(*this, inside.size(), outside.end()); }

 private:
  // The index of an integral cell inside the floor, or -1.
  long indexOf(const cocos2d::Vec2& cell) const;

  int width = 0;
  int height = 0;
  // A wrapped bool, so operator[] can hand out a bool& (vector<bool> could not).
  struct Flag {
    bool value = false;
    bool operator==(const Flag&) const = default;
  };
  std::vector<Flag> inside;  // row by row
  std::map<cocos2d::Vec2, bool> outside;
};
