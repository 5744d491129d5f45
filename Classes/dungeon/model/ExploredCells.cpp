/*
 * Keeps an explored flag for each floor cell in a flat row-by-row array, and for any other
 * position in a map, with indexOf choosing between them.
 */
#include "dungeon/model/ExploredCells.h"

void ExploredCells::reset(int floorWidth, int floorHeight)
{
  width = floorWidth > 0 ? floorWidth : 0;
  height = floorHeight > 0 ? floorHeight : 0;
  inside.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Flag());
  outside.clear();
}

long ExploredCells::indexOf(const cocos2d::Vec2& cell) const
{
  const int x = static_cast<int>(cell.x);
  const int y = static_cast<int>(cell.y);
  // A fractional position such as (2.5, 1) fails the round trip through int and is kept outside.
  if (static_cast<float>(x) != cell.x || static_cast<float>(y) != cell.y || x < 0 || y < 0 || x >= width || y >= height) {
    return -1;
  }
  return static_cast<long>(y) * width + x;
}

bool& ExploredCells::operator[](const cocos2d::Vec2& cell)
{
  const long index = indexOf(cell);
  // Asking for an unknown outside cell adds it as false; isExplored looks it up without adding.
  return index >= 0 ? inside[static_cast<std::size_t>(index)].value : outside[cell];
}

bool ExploredCells::isExplored(const cocos2d::Vec2& cell) const
{
  const long index = indexOf(cell);
  if (index >= 0) {
    return inside[static_cast<std::size_t>(index)].value;
  }
  const auto found = outside.find(cell);
  return found != outside.end() && found->second;
}

ExploredCells::Entry ExploredCells::const_iterator::operator*() const
{
  // Iteration gives every inside cell, explored or not, before moving on to the outside entries.
  if (index < owner->inside.size()) {
    const int w = owner->width;
    const int i = static_cast<int>(index);
    return {cocos2d::Vec2(static_cast<float>(i % w), static_cast<float>(i / w)), owner->inside[index].value};
  }
  return *next;
}

ExploredCells::const_iterator& ExploredCells::const_iterator::operator++()
{
  if (index < owner->inside.size()) {
    ++index;
  } else {
    ++next;
  }
  return *this;
}
