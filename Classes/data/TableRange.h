#pragma once

#include "cocos2d/base/Value.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>

// A stated range for one value of a data table. A value outside it is refused with the table, the
// row and the key named in the log, and the default is used instead, so a damaged or hand-edited
// table can neither hang a loop nor jump a counter.
struct TableRange {
  int min;
  int max;
  int fallback;

  // The value when it lies in [min, max]; otherwise the fallback (logged).
  [[nodiscard]] int apply(int value, const std::string& table, const std::string& row, const std::string& key) const;
  bool contains(int value) const { return value >= min && value <= max; }
  // True when the value lies in [min, max]; otherwise false, with the row named as left out.
  [[nodiscard]] bool admits(int value, const std::string& table, const std::string& row, const std::string& key) const;

  // A cell of a row as read from its file: true when it is missing or a whole number in range;
  // otherwise false, logged with the row named as left out (a text that is no number, a fraction,
  // a list are refused as a value out of range is).
  [[nodiscard]] bool admitsCell(const cocos2d::ValueMap& row, const std::string& key, const std::string& table,
                                const std::string& rowName) const;
  // A row's key that names a number (a level, a step) as read: true when it is a whole number in
  // range; otherwise false, logged with the row named as left out.
  [[nodiscard]] bool admitsRowKey(const std::string& key, const std::string& table) const;
  // A text cell of numbers split by separator (such as "1,5,10"): true when it is missing, empty or each
  // piece is a whole number in range; otherwise false, logged with the row named as left out.
  [[nodiscard]] bool admitsTextList(const cocos2d::ValueMap& row, const std::string& key, char separator,
                                    const std::string& table, const std::string& rowName) const;
  // The same cell kept in range: a refused value becomes the fallback, logged. True when it was kept.
  bool keepCell(cocos2d::ValueMap& row, const std::string& key, const std::string& table, const std::string& rowName) const;
  // The same cell taken out of the row when refused (logged), so the row reads as one without it.
  // True when it was kept.
  bool dropCell(cocos2d::ValueMap& row, const std::string& key, const std::string& table, const std::string& rowName) const;
  // A text cell of numbers split by any of separators (such as "10,5;20"), or a list of such texts,
  // kept in range: each refused piece becomes the fallback, logged; an empty piece is no piece.
  // True when nothing was refused.
  bool keepTextList(cocos2d::ValueMap& row, const std::string& key, const char* separators, const std::string& table,
                    const std::string& rowName) const;
  // The same text cell read as it is: true when each piece (empty pieces are none) is in range;
  // otherwise false, logged with the row named as left out.
  [[nodiscard]] bool admitsPieces(const cocos2d::ValueMap& row, const std::string& key, const char* separators,
                                  const std::string& table, const std::string& rowName) const;
  // A cell of seconds, which may be a fraction, kept in [min, max]: anything else becomes the
  // fallback, logged. True when it was kept.
  bool keepSeconds(cocos2d::ValueMap& row, const std::string& key, const std::string& table,
                   const std::string& rowName) const;
  // One element of a list kept in range the same way, named by its place from 1. True when it was kept.
  bool keepElement(cocos2d::ValueVector& list, size_t index, const std::string& table, const std::string& rowName,
                   const std::string& key) const;
  // Every element of a list cell kept in range the same way (a missing cell or one number is a cell).
  void keepList(cocos2d::ValueMap& row, const std::string& key, const std::string& table, const std::string& rowName) const;
};

// A key of a table's rows with its range.
struct TableKey {
  const char* key;
  TableRange range;
};

// The rows of a table (a dictionary of dictionaries) that admit refuses left out; admit names what
// it refuses in the log and may keep the row's other cells in range. An entry that is no row stays.
void leaveOutRowsRefused(cocos2d::ValueMap& table,
                         const std::function<bool(const std::string& id, cocos2d::ValueMap& row)>& admit);

// The rows of a table keyed by a number (a level, a star) outside keyRange left out, logged.
void leaveOutRowsKeyedOutside(cocos2d::ValueMap& table, const std::string& file, const TableRange& keyRange);

// Every row of a table (a dictionary of dictionaries) kept in range as it is read: each listed key
// of each row, a list element by element, takes the fallback when refused (logged).
void keepRowsInRange(cocos2d::ValueMap& table, const std::string& file, std::initializer_list<TableKey> keys);

// The rows nested in each entry of a table (an entry's dictionaries, keyed by a number such as a
// level) kept in range as they are read: a row keyed outside keyRange is left out, named with the
// entry kind and id, and each listed key of the others takes its fallback when refused (logged).
void keepNestedRowsInRange(cocos2d::ValueMap& table, const std::string& file, const char* entryKind,
                           const TableRange& keyRange, std::initializer_list<TableKey> keys);
