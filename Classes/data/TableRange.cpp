/*
 * Checks table cells against a number range and replaces a bad value, drops its cell or has its
 * row left out, with a log line for each refusal. wholeNumber parses a cell, refusal turns the
 * outcome into a reason, and most methods act on that reason. The admits methods leave the table
 * as it is; the keep and drop methods edit it in place, and those that return a value give false
 * when they changed something. A missing key passes every check. The functions at the end run the
 * checks over whole tables.
 */
#include "data/TableRange.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <cstdlib>
#include <optional>

namespace {

// The whole number a cell holds, if it holds one that fits an int.
std::optional<long long> wholeNumber(const cocos2d::Value& value)
{
  using Type = cocos2d::Value::Type;
  switch (value.getType()) {
    case Type::INTEGER:
    case Type::BYTE: return value.asInt();
    case Type::FLOAT:
    case Type::DOUBLE: {
      const double n = value.asDouble();
      // The limit on the size keeps the cast below defined. 2.0 passes as 2, while 2.5, NaN and
      // infinity give nothing.
      if (!std::isfinite(n) || n != std::floor(n) || std::fabs(n) > 4e18) return std::nullopt;
      return static_cast<long long>(n);
    }
    case Type::STRING: {
      const std::string text = value.asString();
      if (text.empty()) return std::nullopt;
      // strtoll reports overflow through errno and does not clear it on success, so an old error
      // would spoil the test below.
      errno = 0;
      char* end = nullptr;
      const long long n = std::strtoll(text.c_str(), &end, 10);
      // The number has to reach the end of the text: "12" and " 12" give 12, while "12 " and "12a"
      // give nothing.
      if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
      return n;
    }
    // Other types, booleans, lists and maps among them, do not count as whole numbers.
    default: return std::nullopt;
  }
}

}  // namespace

// For a number the caller has already parsed: the result is what to use, and no table is changed.
// The fallback is returned as it is, without a check against the range.
int TableRange::apply(int value, const std::string& table, const std::string& row, const std::string& key) const
{
  if (contains(value)) {
    return value;
  }
  cocos2d::log("table %s, row %s, key %s: %d is outside %d..%d; %d is used", table.c_str(), row.c_str(), key.c_str(),
               value, min, max, fallback);
  return fallback;
}

// False asks the caller to skip the row; nothing is removed here.
bool TableRange::admits(int value, const std::string& table, const std::string& row, const std::string& key) const
{
  if (contains(value)) {
    return true;
  }
  cocos2d::log("table %s, row %s, key %s: %d is outside %d..%d; the row is left out", table.c_str(), row.c_str(),
               key.c_str(), value, min, max);
  return false;
}

namespace {

// Why a present cell is refused, or nothing when it is a whole number in [min, max].
std::optional<std::string> refusal(const TableRange& range, const cocos2d::Value& value)
{
  const std::optional<long long> n = wholeNumber(value);
  if (!n) {
    // Containers have no plain text to quote, so asString is not called on them; a map is also
    // reported as "a list".
    const bool plain = value.getType() != cocos2d::Value::Type::MAP && value.getType() != cocos2d::Value::Type::VECTOR &&
                       value.getType() != cocos2d::Value::Type::INT_KEY_MAP;
    return (plain ? "\"" + value.asString() + "\"" : std::string("a list")) + " is not a whole number";
  }
  // The comparison is made in long long, so the text "3000000000" is refused as out of range and
  // is not cut down to an int first.
  if (*n < range.min || *n > range.max) {
    return std::to_string(*n) + " is outside " + std::to_string(range.min) + ".." + std::to_string(range.max);
  }
  return std::nullopt;
}

}  // namespace

bool TableRange::admitsCell(const cocos2d::ValueMap& row, const std::string& key, const std::string& table,
                            const std::string& rowName) const
{
  const auto found = row.find(key);
  // A missing cell is accepted, so true does not mean that the key is there.
  if (found == row.end()) return true;
  const auto why = refusal(*this, found->second);
  if (!why) return true;
  cocos2d::log("table %s, row %s, key %s: %s; the row is left out", table.c_str(), rowName.c_str(), key.c_str(),
               why->c_str());
  return false;
}

bool TableRange::admitsTextList(const cocos2d::ValueMap& row, const std::string& key, char separator,
                                const std::string& table, const std::string& rowName) const
{
  const auto found = row.find(key);
  if (found == row.end()) return true;
  const std::string text = found->second.asString();
  // An empty text is a list without pieces and passes, but an empty piece is refused: "1,,3" and
  // "1," both fail at piece 2 when 1 is in range.
  if (text.empty()) return true;
  size_t start = 0;
  // The test is <= because a trailing separator leaves start at text.size(), and the empty piece
  // there has to be seen too.
  for (size_t piece = 1; start <= text.size(); ++piece) {
    // After the last separator find returns npos, which min turns into the end of the text; start
    // then passes the size and the loop ends.
    const size_t end = std::min(text.find(separator, start), text.size());
    if (const auto why = refusal(*this, cocos2d::Value(text.substr(start, end - start)))) {
      cocos2d::log("table %s, row %s, key %s, piece %zu: %s; the row is left out", table.c_str(), rowName.c_str(),
                   key.c_str(), piece, why->c_str());
      return false;
    }
    start = end + 1;
  }
  return true;
}

bool TableRange::admitsRowKey(const std::string& key, const std::string& table) const
{
  // Row ids are texts, so the id is wrapped in a Value to go through the same parsing as a cell.
  const auto why = refusal(*this, cocos2d::Value(key));
  if (!why) return true;
  cocos2d::log("table %s, row %s: the key %s; the row is left out", table.c_str(), key.c_str(), why->c_str());
  return false;
}

bool TableRange::keepCell(cocos2d::ValueMap& row, const std::string& key, const std::string& table,
                          const std::string& rowName) const
{
  const auto found = row.find(key);
  if (found == row.end()) return true;
  const auto why = refusal(*this, found->second);
  if (!why) return true;
  cocos2d::log("table %s, row %s, key %s: %s; %d is used", table.c_str(), rowName.c_str(), key.c_str(), why->c_str(),
               fallback);
  // The replacement is an integer whatever type the cell had; an accepted cell keeps its type, so
  // the text "5" stays a text.
  found->second = cocos2d::Value(fallback);
  return false;
}

bool TableRange::dropCell(cocos2d::ValueMap& row, const std::string& key, const std::string& table,
                          const std::string& rowName) const
{
  const auto found = row.find(key);
  if (found == row.end()) return true;
  const auto why = refusal(*this, found->second);
  if (!why) return true;
  cocos2d::log("table %s, row %s, key %s: %s; the cell is left out", table.c_str(), rowName.c_str(), key.c_str(),
               why->c_str());
  // The fallback is not used here. The key becomes absent, so a second check of the same row
  // passes.
  row.erase(found);
  return false;
}

namespace {

// The text with each piece between separators kept in range (an empty piece is no piece); false
// when a piece was refused. Without keep the text is left as it is and the row named as left out.
bool keptPieces(const TableRange& range, std::string& text, const char* separators, const std::string& table,
                const std::string& rowName, const std::string& key, bool keep)
{
  if (text.empty()) return true;
  bool whole = true;
  std::string out;
  size_t start = 0;
  for (size_t piece = 1; start <= text.size(); ++piece) {
    const size_t end = std::min(text.find_first_of(separators, start), text.size());
    std::string value = text.substr(start, end - start);
    if (const auto why = value.empty() ? std::nullopt : refusal(range, cocos2d::Value(value))) {
      // Without keep the first refused piece ends the scan, so later ones are not logged.
      if (!keep) {
        cocos2d::log("table %s, row %s, key %s, piece %zu: %s; the row is left out", table.c_str(), rowName.c_str(),
                     key.c_str(), piece, why->c_str());
        return false;
      }
      cocos2d::log("table %s, row %s, key %s, piece %zu: %s; %d is used", table.c_str(), rowName.c_str(), key.c_str(),
                   piece, why->c_str(), range.fallback);
      value = std::to_string(range.fallback);
      whole = false;
    }
    out += value;
    // The separator is copied from the text, so mixed and doubled ones survive: with separators
    // ",;", range 1 to 9 and fallback 1, "3,50;;x" becomes "3,1;;1".
    if (end < text.size()) out += text[end];
    start = end + 1;
  }
  if (keep) text = out;
  return whole;
}

}  // namespace

// A cell may hold one text or a list of texts; in a list each element is split and repaired on its
// own, and its number, counted from 1, joins the row name in the log.
bool TableRange::keepTextList(cocos2d::ValueMap& row, const std::string& key, const char* separators,
                              const std::string& table, const std::string& rowName) const
{
  const auto found = row.find(key);
  if (found == row.end()) return true;
  if (found->second.getType() != cocos2d::Value::Type::VECTOR) {
    std::string text = found->second.asString();
    const bool whole = keptPieces(*this, text, separators, table, rowName, key, true);
    // Written back only after a replacement, so an accepted cell that held a plain number does not
    // turn into a text.
    if (!whole) found->second = cocos2d::Value(text);
    return whole;
  }
  bool whole = true;
  cocos2d::ValueVector& list = found->second.asValueVector();
  for (size_t i = 0; i < list.size(); ++i) {
    std::string text = list[i].asString();
    if (!keptPieces(*this, text, separators, table, rowName + ", element " + std::to_string(i + 1), key, true)) {
      list[i] = cocos2d::Value(text);
      whole = false;
    }
  }
  return whole;
}

bool TableRange::admitsPieces(const cocos2d::ValueMap& row, const std::string& key, const char* separators,
                              const std::string& table, const std::string& rowName) const
{
  const auto found = row.find(key);
  if (found == row.end()) return true;
  // A copy, since keptPieces takes a text it can change. Unlike admitsTextList, this check lets
  // empty pieces pass, so "1,,3" is accepted when 1 and 3 are in range.
  std::string text = found->second.asString();
  return keptPieces(*this, text, separators, table, rowName, key, false);
}

bool TableRange::keepSeconds(cocos2d::ValueMap& row, const std::string& key, const std::string& table,
                             const std::string& rowName) const
{
  const auto found = row.find(key);
  if (found == row.end()) return true;
  const std::string text = found->second.asString();
  char* end = nullptr;
  // An empty text becomes NaN, so the finite test below fails before end, still null, would be
  // read.
  const double seconds = text.empty() ? NAN : std::strtod(text.c_str(), &end);
  // Fractions are allowed here: with a range of 0 to 10, "2.5" stays, while "2.5s" and "11" are
  // replaced.
  if (std::isfinite(seconds) && *end == '\0' && seconds >= min && seconds <= max) return true;
  cocos2d::log("table %s, row %s, key %s: \"%s\" is not a number of seconds in %d..%d; %d is used", table.c_str(),
               rowName.c_str(), key.c_str(), text.c_str(), min, max, fallback);
  found->second = cocos2d::Value(fallback);
  return false;
}

// Takes a single number and a list of numbers alike, so callers need not know which form a cell
// has. Replacements show only in the log, as nothing is returned.
void TableRange::keepList(cocos2d::ValueMap& row, const std::string& key, const std::string& table,
                          const std::string& rowName) const
{
  const auto found = row.find(key);
  if (found == row.end() || found->second.getType() != cocos2d::Value::Type::VECTOR) {
    (void)keepCell(row, key, table, rowName);
    return;
  }
  cocos2d::ValueVector& list = found->second.asValueVector();
  for (size_t i = 0; i < list.size(); ++i) (void)keepElement(list, i, table, rowName, key);
}

bool TableRange::keepElement(cocos2d::ValueVector& list, size_t index, const std::string& table, const std::string& rowName,
                             const std::string& key) const
{
  // An index past the end passes without a change, so a short list is not extended.
  if (index >= list.size()) return true;
  const auto why = refusal(*this, list[index]);
  if (!why) return true;
  cocos2d::log("table %s, row %s, key %s, element %zu: %s; %d is used", table.c_str(), rowName.c_str(), key.c_str(),
               index + 1, why->c_str(), fallback);
  // Replaced and not erased, so the other elements keep their positions.
  list[index] = cocos2d::Value(fallback);
  return false;
}

void leaveOutRowsRefused(cocos2d::ValueMap& table,
                         const std::function<bool(const std::string& id, cocos2d::ValueMap& row)>& admit)
{
  for (auto entry = table.begin(); entry != table.end();) {
    // Entries that are not maps stay without being shown to admit, which receives the row itself
    // and may edit it as well as judge it.
    const bool keep = entry->second.getType() != cocos2d::Value::Type::MAP || admit(entry->first, entry->second.asValueMap());
    // erase returns the entry after the removed one, so the loop never steps on from an erased
    // iterator.
    entry = keep ? std::next(entry) : table.erase(entry);
  }
}

void leaveOutRowsKeyedOutside(cocos2d::ValueMap& table, const std::string& file, const TableRange& keyRange)
{
  for (auto row = table.begin(); row != table.end();) {
    // Only the key is judged, so an entry of any type goes when its key is refused.
    row = keyRange.admitsRowKey(row->first, file) ? std::next(row) : table.erase(row);
  }
}

void keepRowsInRange(cocos2d::ValueMap& table, const std::string& file, std::initializer_list<TableKey> keys)
{
  for (auto& [name, row] : table) {
    if (row.getType() != cocos2d::Value::Type::MAP) continue;
    // Every listed key is repaired in place and the row itself always stays; a key the row lacks
    // is not added.
    for (const TableKey& key : keys) key.range.keepList(row.asValueMap(), key.key, file, name);
  }
}

// Works one level below keepRowsInRange: outer entries stay, inner rows with a refused key are
// erased, and the cells of the others are repaired.
void keepNestedRowsInRange(cocos2d::ValueMap& table, const std::string& file, const char* entryKind,
                           const TableRange& keyRange, std::initializer_list<TableKey> keys)
{
  for (auto& [id, entry] : table) {
    if (entry.getType() != cocos2d::Value::Type::MAP) continue;
    cocos2d::ValueMap& rows = entry.asValueMap();
    for (auto row = rows.begin(); row != rows.end();) {
      // Skipped before the key test, so that a plain field of the outer entry, whose name need not
      // be a number, is not erased as a bad row.
      if (row->second.getType() != cocos2d::Value::Type::MAP) {
        ++row;
        continue;
      }
      // The key is tested before the cells, so no repairs are made or logged for a row that is
      // about to go.
      if (!keyRange.admitsRowKey(row->first, file + ", " + entryKind + " " + id)) {
        row = rows.erase(row);
        continue;
      }
      // Row 3 of entry 12 appears in the log as "12/3".
      const std::string name = id + "/" + row->first;
      for (const TableKey& key : keys) key.range.keepList(row->second.asValueMap(), key.key, file, name);
      ++row;
    }
  }
}
