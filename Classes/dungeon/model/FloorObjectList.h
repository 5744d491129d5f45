#pragma once

#include "cocos2d/math/Vec2.h"

#include <algorithm>
#include <vector>

// One kind of object placed on the floor, each retained with its cell and its index (the list's
// size when it was added). Lookups scan in insertion order; absent is null.
template <class T>
class FloorObjectList {
 public:
  struct Entry {
    T* object = nullptr;
    cocos2d::Vec2 cell;
    int index = 0;
  };

  FloorObjectList() = default;
  FloorObjectList(const FloorObjectList&) = delete;
  FloorObjectList& operator=(const FloorObjectList&) = delete;
  ~FloorObjectList() { clear(false); }

  // Returns the object's index.
  int add(T* object, const cocos2d::Vec2& cell)
  {
    object->retain();
    const int index = static_cast<int>(entries.size());
    entries.push_back({object, cell, index});
    return index;
  }

  T* atCell(const cocos2d::Vec2& cell) const
  {
    for (const Entry& entry : entries) {
      if (entry.cell == cell) {
        return entry.object;
      }
    }
    return nullptr;
  }

  const Entry* find(const T* object) const
  {
    for (const Entry& entry : entries) {
      if (entry.object == object) {
        return &entry;
      }
    }
    return nullptr;
  }

  bool hasIndex(int index) const
  {
    return std::any_of(entries.begin(), entries.end(), [index](const Entry& entry) { return entry.index == index; });
  }

  // False when the object is not listed.
  bool erase(T* object)
  {
    const auto it = std::find_if(entries.begin(), entries.end(), [object](const Entry& entry) { return entry.object == object; });
    if (it == entries.end()) {
      return false;
    }
    T* held = it->object;
    entries.erase(it);
    held->release();
    return true;
  }

  // Empties the list; with removeNodes every object leaves its parent with clean-up first.
  void clear(bool removeNodes)
  {
    std::vector<Entry> old;
    old.swap(entries);
    for (Entry& entry : old) {
      if (removeNodes) {
        entry.object->removeFromParentAndCleanup(true);
      }
      entry.object->release();
    }
  }

  std::vector<T*> objects() const
  {
    std::vector<T*> out;
    for (const Entry& entry : entries) {
      out.push_back(entry.object);
    }
    return out;
  }
  const std::vector<Entry>& all() const { return entries; }
  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }

 private:
  std::vector<Entry> entries;
};
