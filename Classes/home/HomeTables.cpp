/*
 * Loads the home's configuration plists and refuses any copy whose rows lack what the game reads
 * from them. load asks loadTable for each file, which tries the copies in search order and takes
 * the first that hasExpectedShape accepts. The required keys come from shapes(), with an extra
 * check for the draw lists of donate groups. The HomeRow functions then read the accepted tables
 * and turn missing rows and values into 0 or empty text, so a table that failed to load does not
 * stop its readers.
 */
#include "home/HomeTables.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <cstdlib>
#include <map>

namespace {

// The keys each row must hold, split by how strictly their values are checked. Keys beyond these
// are allowed and ignored.
struct Shape {
  std::vector<const char*> integers;
  std::vector<const char*> texts;
};

const std::map<std::string, Shape>& shapes()
{
  // A file without an entry here is refused by hasExpectedShape, so a new table must be listed
  // before it can load.
  static const std::map<std::string, Shape> table = {
      {HomeTables::kVillaShow, {{"type"}, {"equipID", "name", "AttributeDes", "showAttribute"}}},
      {HomeTables::kVillaLevel,
       {{"completion", "itemID", "number", "donateGroupID", "equipmentShowNum", "weaponShowNum"}, {}}},
      {HomeTables::kSongVenue, {{"completion", "itemID", "number", "donateGroupID"}, {}}},
      {HomeTables::kVillaDecoration, {{"type", "level", "unlockItem", "number"}, {}}},
      {HomeTables::kDonateGroup, {{}, {"donateId"}}},
      {HomeTables::kDonate, {{"itemID", "value", "type", "completion"}, {"describe"}}},
  };
  return table;
}

// Accepts digits with an optional leading minus: "-5" passes, while "-", "+5", "1.5" and " 5" do
// not.
bool isDecimal(const std::string& text)
{
  if (text.empty()) return false;
  size_t at = text[0] == '-' ? 1 : 0;
  if (at == text.size()) return false;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
  }
  return true;
}

bool isInteger(const cocos2d::Value& value)
{
  switch (value.getType()) {
    case cocos2d::Value::Type::INTEGER:
    case cocos2d::Value::Type::BYTE: return true;
    // A plist may hold its numbers as strings, so those count when they are wholly decimal. Reals
    // and booleans are refused.
    case cocos2d::Value::Type::STRING: return isDecimal(value.asString());
    default: return false;
  }
}

bool isText(const cocos2d::Value& value)
{
  // An integer passes as text because asString turns it into its digits; a list of one id may be
  // written as a plain number.
  return value.getType() == cocos2d::Value::Type::STRING || isInteger(value);
}

bool hasValues(const cocos2d::ValueMap& row, const Shape& shape)
{
  for (const char* key : shape.integers) {
    const auto found = row.find(key);
    if (found == row.end() || !isInteger(found->second)) return false;
  }
  for (const char* key : shape.texts) {
    const auto found = row.find(key);
    if (found == row.end() || !isText(found->second)) return false;
  }
  return true;
}

// The weighted draw of a group: a count and two lists of the same length.
bool hasDrawParameters(const cocos2d::ValueMap& row)
{
  const auto found = row.find("donateParameter");
  if (found == row.end() || found->second.getType() != cocos2d::Value::Type::MAP) return false;
  const cocos2d::ValueMap& draw = found->second.asValueMap();
  // Must run before the at() calls below, which need both keys to exist.
  if (!hasValues(draw, Shape{{"donateNum"}, {"donateIdRate", "donateRate"}})) return false;
  const auto keys = HomeRow::split(draw.at("donateIdRate").asString(), ',');
  const auto weights = HomeRow::split(draw.at("donateRate").asString(), ',');
  // Keys and weights are paired by position: "101,102" with "30,70" passes, with "30" it does not.
  // The split drops empty pieces first, so "30,,70" also counts as two.
  if (keys.size() != weights.size()) return false;
  for (const std::string& weight : weights) {
    if (!isDecimal(weight) || weight[0] == '-') return false;
  }
  return true;
}

}  // namespace

HomeTables HomeTables::load()
{
  HomeTables tables;
  tables.villaShow = loadTable(kVillaShow);
  tables.villaLevel = loadTable(kVillaLevel);
  tables.villaDecoration = loadTable(kVillaDecoration);
  tables.donateGroup = loadTable(kDonateGroup);
  tables.donate = loadTable(kDonate);
  tables.songVenue = loadTable(kSongVenue);
  return tables;
}

cocos2d::ValueMap HomeTables::loadTable(const std::string& file)
{
  cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
  for (const std::string& copy : files->fullPathsForFilename(file)) {
    cocos2d::ValueMap table = files->getValueMapFromFile(copy);
    // Copies are never merged: one is taken whole or passed over. An empty map fails the check
    // too, so an unreadable copy leads on to the next.
    if (hasExpectedShape(file, table)) return table;
    cocos2d::log("home: '%s' is not a table of the expected shape; the next copy is read", copy.c_str());
  }
  cocos2d::log("home: no usable copy of '%s'", file.c_str());
  return {};
}

bool HomeTables::hasExpectedShape(const std::string& file, const cocos2d::ValueMap& table)
{
  const auto shape = shapes().find(file);
  if (shape == shapes().end() || table.empty()) return false;
  // A single bad row or key refuses the whole file, not just that row.
  for (const auto& [key, value] : table) {
    if (!isDecimal(key) || value.getType() != cocos2d::Value::Type::MAP) return false;
    if (!hasValues(value.asValueMap(), shape->second)) return false;
    if (file == kDonateGroup && !hasDrawParameters(value.asValueMap())) return false;
  }
  return true;
}

namespace HomeRow {

// The pointer leads into the table and is valid only while the table lives unchanged. intOf and
// textOf accept its null, so calls can be nested: intOf(row(table, "7"), "number") gives 0 without
// a row 7.
const cocos2d::ValueMap* row(const cocos2d::ValueMap& table, const std::string& key)
{
  const auto found = table.find(key);
  if (found == table.end() || found->second.getType() != cocos2d::Value::Type::MAP) return nullptr;
  return &found->second.asValueMap();
}

int intOf(const cocos2d::ValueMap* row, const std::string& key)
{
  if (!row) return 0;
  const auto found = row->find(key);
  if (found == row->end()) return 0;
  if (found->second.getType() == cocos2d::Value::Type::STRING) return leadingInt(found->second.asString());
  return found->second.asInt();
}

std::string textOf(const cocos2d::ValueMap* row, const std::string& key)
{
  if (!row) return {};
  const auto found = row->find(key);
  return found == row->end() ? std::string() : found->second.asString();
}

std::vector<std::string> split(const std::string& text, char delimiter)
{
  std::vector<std::string> pieces;
  size_t start = 0;
  // The end position itself is allowed, since a trailing delimiter leads there. For "1,2," start
  // goes 0, 2, 4; at 4 the piece is empty and dropped, and the missing delimiter ends the loop.
  while (start <= text.size()) {
    const size_t end = text.find(delimiter, start);
    const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!piece.empty()) pieces.push_back(piece);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return pieces;
}

// strtol skips leading white space, takes a sign and stops at the first other character, so "-4x"
// gives -4.
int leadingInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace HomeRow
