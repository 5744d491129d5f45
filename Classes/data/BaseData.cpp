/*
 * Holds a set of item attributes and merges, parses, displays and randomly rolls them. Tables of
 * member pointers drive nearly all of it: text keys lead to fields through kIntAttributes, and
 * other tables fix the order of display and of the random draw. A new integer attribute therefore
 * has to be entered in each table whose operation should see it. Rolling reads its ranges from a
 * provider shared by all objects, which setZoneTables() must install before createRendom() is
 * called.
 */
#include "data/BaseData.h"

#include "data/RandomSource.h"
#include "data/TextTable.h"
#include "data/ValueLookup.h"

#include "cocos2d/base/Array.h"
#include "cocos2d/base/Dictionary.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/String.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

using IntField = int BaseData::*;

// The twenty-nine integer attributes; speed is the thirtieth.
const std::pair<const char*, IntField> kIntAttributes[] = {
    {"hp", &BaseData::hp},               {"mp", &BaseData::mp},
    {"atk", &BaseData::atk},             {"atk_min", &BaseData::atk_min},
    {"atk_max", &BaseData::atk_max},     {"defence", &BaseData::defence},
    {"dodge", &BaseData::dodge},         {"mage", &BaseData::mage},
    {"reply_hp", &BaseData::reply_hp},   {"reply_mp", &BaseData::reply_mp},
    {"atk_fire", &BaseData::atk_fire},   {"atk_water", &BaseData::atk_water},
    {"atk_wood", &BaseData::atk_wood},   {"atk_light", &BaseData::atk_light},
    {"atk_dark", &BaseData::atk_dark},   {"def_fire", &BaseData::def_fire},
    {"def_water", &BaseData::def_water}, {"def_wood", &BaseData::def_wood},
    {"def_light", &BaseData::def_light}, {"def_dark", &BaseData::def_dark},
    {"crit", &BaseData::crit},           {"penetrate", &BaseData::penetrate},
    {"luck", &BaseData::luck},           {"exp_extra", &BaseData::exp_extra},
    {"coin_extra", &BaseData::coin_extra}, {"exp_percent", &BaseData::exp_percent},
    {"coin_percent", &BaseData::coin_percent}, {"steal_hp", &BaseData::steal_hp},
    {"atk_speed", &BaseData::atk_speed},
};

// Attributes the scaled addition adds after hp, mp and attack.
const IntField kScaledTail[] = {
    &BaseData::defence,   &BaseData::dodge,      &BaseData::mage,        &BaseData::reply_hp,
    &BaseData::reply_mp,  &BaseData::atk_fire,   &BaseData::atk_water,   &BaseData::atk_wood,
    &BaseData::atk_light, &BaseData::atk_dark,   &BaseData::def_fire,    &BaseData::def_water,
    &BaseData::def_wood,  &BaseData::def_light,  &BaseData::def_dark,    &BaseData::crit,
    &BaseData::penetrate, &BaseData::luck,       &BaseData::exp_extra,   &BaseData::coin_extra,
    &BaseData::exp_percent, &BaseData::coin_percent, &BaseData::steal_hp, &BaseData::atk_speed,
};

// Merging keeps the larger of these instead of adding them: levels 10 and 12 give 12.
const IntField kLargerOfTwo[] = {&BaseData::level, &BaseData::price, &BaseData::sell_price};
const IntField kBaseFields[] = {&BaseData::base_atk_min, &BaseData::base_atk_max, &BaseData::base_hp,
                                &BaseData::base_def};

// Keys in the order of the display lines.
const char* const kDisplayOrder[] = {
    "hp",       "mp",        "atk",       "atk_min",  "atk_max",   "defence",  "dodge",
    "mage",     "reply_hp",  "reply_mp",  "atk_fire", "atk_water", "atk_wood", "atk_light",
    "atk_dark", "def_fire",  "def_water", "def_wood", "def_light", "def_dark", "penetrate",
    "crit",     "luck",      "exp_extra", "coin_extra", "steal_hp", "atk_speed",
};

// Index i + 1 of the random draw is kDrawOrder[i].
const char* const kDrawOrder[] = {
    "hp",        "atk",      "atk_min",   "atk_max",  "mage",      "exp_extra", "coin_extra",
    "mp",        "reply_hp", "reply_mp",  "crit",     "defence",   "penetrate", "luck",
    "atk_fire",  "atk_water", "atk_wood", "atk_light", "atk_dark", "def_fire",  "def_water",
    "def_wood",  "def_light", "def_dark", "dodge",    "steal_hp",  "atk_speed",
};
// Draws reach only the first 25 names, up to "dodge". steal_hp and atk_speed, at 26 and 27, are
// never rolled, though attrToId() can still report them.
constexpr int kDrawBound = 25;

// Has an entry for each key of kDisplayOrder. exp_percent and coin_percent have none, so their
// text is empty.
const std::map<std::string, std::string> kAttributeTextIds = {
    {"hp", "511005"},        {"mp", "511009"},        {"atk", "511030"},       {"atk_min", "511006"},
    {"atk_max", "511007"},   {"defence", "511016"},   {"dodge", "511033"},     {"mage", "511008"},
    {"reply_hp", "511012"},  {"reply_mp", "511013"},  {"atk_fire", "511019"},  {"atk_water", "511020"},
    {"atk_wood", "511021"},  {"atk_light", "511022"}, {"atk_dark", "511023"},  {"def_fire", "511024"},
    {"def_water", "511025"}, {"def_wood", "511026"},  {"def_light", "511027"}, {"def_dark", "511028"},
    {"penetrate", "511017"}, {"crit", "511015"},      {"luck", "511018"},      {"exp_extra", "511031"},
    {"coin_extra", "511032"}, {"steal_hp", "511034"}, {"atk_speed", "511010"},
};

// Returns a null member pointer for an unknown key. Code that uses the result unchecked passes
// only keys from the tables here, so a name added to those must be in kIntAttributes too.
IntField fieldOf(const std::string& key)
{
  for (const auto& [name, field] : kIntAttributes) {
    if (key == name) {
      return field;
    }
  }
  return nullptr;
}

// Reads the number at the start of the text: "12abc" gives 12 and "abc" gives 0. Values beyond the
// int range are clamped.
int leadingInt(const char* text)
{
  const long value = std::strtol(text, nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// trunc(other * factor + value) in single precision, as one fused multiply-add.
int scaledSum(int other, float factor, int value)
{
  // Multiplying and adding in one step rounds once, so splitting it could change results. For 15,
  // 0.5 and 100 the sum is 107.5, which becomes 107.
  const float sum = std::fmaf(static_cast<float>(other), factor, static_cast<float>(value));
  // The upper limit is the largest float below 2^31. INT_MAX itself would round up to 2^31 as a
  // float, and casting that back to int is undefined.
  return static_cast<int>(std::clamp(std::trunc(sum), static_cast<float>(INT_MIN), 2147483520.0f));
}

BaseData::ZoneTables& zoneTables()
{
  // A local static is built on first use, so installing the provider doesn't depend on the order
  // in which other statics are set up.
  static BaseData::ZoneTables tables;
  return tables;
}

// min + (r mod (max - min + 1)) on unsigned 32-bit values; min when the range is empty or upside down.
int rollBetween(int min, int max)
{
  if (max <= min) {
    return min;
  }
  // Counted in 64 bits because max - min can overflow an int. The full int range wraps the span to
  // 0, and then the raw draw is used. For 3 to 7 the span is 5, and a draw of 12 gives 3 + 2 = 5.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min + 1);
  const uint32_t r = RandomSource::getInstance()->nextUInt32();
  return static_cast<int>(static_cast<int64_t>(min) + (span == 0 ? r : r % span));
}

// The numbers are 1-based places in kDrawOrder: mage, exp_extra, coin_extra, mp, reply_hp,
// reply_mp, crit, luck and dodge. Reordering that table means changing these too.
bool isPetExcluded(int index)
{
  switch (index) {
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 14: case 25:
      return true;
    default:
      return false;
  }
}

// The index a first draw ends on, after the taken records and the table's exclusions; 0 when none.
int settleIndex(int index, const cocos2d::Vector<BaseData*>& taken, int table)
{
  // One pass in list order, moving up one place at each match: a draw of 2 with taken records at 2
  // and then 3 ends on 4.
  for (auto* record : taken) {
    if (BaseData::attrToId(record) == index) {
      ++index;
    }
  }
  // Stepping up from a taken 25 gives 26, which is past the bound and counts as no result.
  if ((table == 1 && isPetExcluded(index)) || index > kDrawBound) {
    return 0;
  }
  return index;
}

}  // namespace

BaseData::BaseData() = default;

BaseData* BaseData::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) BaseData(), [](BaseData* object) { return object->init(); });
}

bool BaseData::init()
{
  if (!Node::init()) {
    return false;
  }
  resetData();
  return true;
}

// The pointer leads into this object, so writing through it sets the attribute. It is null for
// speed, a float, and for level, the prices and the base values, which are not in the table.
int* BaseData::intAttribute(const std::string& key)
{
  const IntField field = fieldOf(key);
  return field ? &(this->*field) : nullptr;
}

// Adds the other record weighted by factor, for instance a part of its values. The base fields
// take the larger value first and then the factor: 40 and 60 at 0.5 give 30.
void BaseData::addOneData(BaseData* other, float factor)
{
  if (!other) {
    return;
  }
  for (const IntField field : kLargerOfTwo) {
    this->*field = std::max(this->*field, other->*field);
  }
  for (const IntField field : kBaseFields) {
    this->*field = static_cast<int>(static_cast<float>(std::max(this->*field, other->*field)) * factor);
  }
  hp = scaledSum(other->hp, factor, hp);
  mp = scaledSum(other->mp, factor, mp);
  // The other's flat attack raises both ends of this record's attack range; this record's own atk
  // is left unchanged.
  if (other->atk != 0) {
    atk_min = scaledSum(other->atk, factor, atk_min);
    atk_max = scaledSum(other->atk, factor, atk_max);
  }
  atk_min = scaledSum(other->atk_min, factor, atk_min);
  atk_max = scaledSum(other->atk_max, factor, atk_max);
  // Speed is replaced, not added, and a record without a speed keeps the current one.
  if (other->speed != 0.0f) {
    speed = other->speed;
  }
  for (const IntField field : kScaledTail) {
    this->*field = scaledSum(other->*field, factor, this->*field);
  }
  reform = reform || other->reform;
}

// Adds without a factor. Unlike addOneData() it sums atk as atk, keeps the larger base values
// unscaled, and takes over the other's speed even when that is 0.
void BaseData::initOneData(BaseData* other)
{
  if (!other) {
    return;
  }
  for (const IntField field : kLargerOfTwo) {
    this->*field = std::max(this->*field, other->*field);
  }
  for (const IntField field : kBaseFields) {
    this->*field = std::max(this->*field, other->*field);
  }
  for (const auto& [name, field] : kIntAttributes) {
    this->*field += other->*field;
  }
  speed = other->speed;
  reform = reform || other->reform;
}

// Changes only attributes this record already has: with +5, a 10 becomes 15 and a 0 stays 0.
// Nothing stops a reduction at zero: 3 less 5 gives -2, which later calls then skip. The callers
// check other for null.
void BaseData::addConditionally(BaseData* other, int sign)
{
  for (const auto& [name, field] : kIntAttributes) {
    if (this->*field > 0) {
      this->*field += sign * (other->*field);
    }
  }
  if (speed > 0.0f) {
    speed += static_cast<float>(sign) * other->speed;
  }
}

void BaseData::addStrengthen(BaseData* other)
{
  if (other) {
    addConditionally(other, 1);
  }
}

void BaseData::reduceStrengthen(BaseData* other)
{
  if (other) {
    addConditionally(other, -1);
  }
}

void BaseData::resetData()
{
  level = price = sell_price = 0;
  base_atk_min = base_atk_max = base_hp = base_def = 0;
  for (const auto& [name, field] : kIntAttributes) {
    this->*field = 0;
  }
  speed = 0.0f;
  reform = false;
}

// Only keys present as strings are written, and the others keep their values, so call resetData()
// first for a clean load. Base values, prices, level and reform are not read.
void BaseData::analysisData(cocos2d::__Dictionary* dictionary)
{
  if (!dictionary) {
    return;
  }
  for (const auto& [key, field] : kIntAttributes) {
    if (auto* text = dynamic_cast<cocos2d::__String*>(dictionary->objectForKey(key))) {
      this->*field = leadingInt(text->getCString());
    }
  }
  if (auto* text = dynamic_cast<cocos2d::__String*>(dictionary->objectForKey("speed"))) {
    speed = text->floatValue();
  }
}

// Once a base is set it wins over the plain value. With base 0, "hp" 120 gives 120; "base_hp" 100
// then sets both to 100, and a later "hp" 120 or "base_hp" 90 still leaves the attribute at 100.
void BaseData::setWithBase(int& attribute, int& base, int value, bool isBaseKey)
{
  attribute = value;
  if (isBaseKey && base == 0) {
    base = attribute;
  } else if (base > 0) {
    attribute = base;
  }
}

// Sets one field from a key and its text. Empty or null input and unknown keys, "level" among
// them, change nothing.
void BaseData::caseKeyToAttr(cocos2d::__String* key, cocos2d::__String* value)
{
  if (!key || !value || key->length() == 0 || value->length() == 0) {
    return;
  }
  const std::string name = key->getCString();
  const std::string text = value->getCString();
  const int number = leadingInt(text.c_str());
  const std::pair<const char*, const char*> partners[] = {
      {"hp", "base_hp"}, {"atk_min", "base_atk_min"}, {"atk_max", "base_atk_max"}, {"defence", "base_def"}};
  // Must stay in the order of partners, because one index reads both.
  int* const bases[] = {&base_hp, &base_atk_min, &base_atk_max, &base_def};
  for (size_t i = 0; i < std::size(partners); ++i) {
    if (name == partners[i].first || name == partners[i].second) {
      setWithBase(*intAttribute(partners[i].first), *bases[i], number, name == partners[i].second);
      return;
    }
  }
  if (name == "speed") {
    speed = value->floatValue();
  } else if (name == "reform") {
    // Any other text counts as true, since the comparison is exact: "FALSE" would set it.
    reform = !(text == "0" || text == "false");
  } else if (name == "price") {
    price = number;
  } else if (name == "sell_price") {
    sell_price = number;
  } else if (int* field = intAttribute(name)) {
    *field = number;
  }
}

cocos2d::__Array* BaseData::makeAttrDesArr() const
{
  auto* lines = cocos2d::__Array::create();
  for (const char* key : kDisplayOrder) {
    const int value = this->*fieldOf(key);
    // Zero and negative values get no line, so the array may be empty. It is autoreleased; retain
    // it to keep it past the frame.
    if (value > 0) {
      lines->addObject(cocos2d::__String::createWithFormat("%s +%d", getAttrLocalString(key).c_str(), value));
    }
  }
  return lines;
}

// Carries the attributes, speed and reform under their text keys. Level, prices and base values
// are left out.
cocos2d::ValueMap BaseData::getAttrsMap() const
{
  cocos2d::ValueMap map;
  for (const auto& [key, field] : kIntAttributes) {
    map[key] = cocos2d::Value(this->*field);
  }
  map["speed"] = cocos2d::Value(speed);
  map["reform"] = cocos2d::Value(reform);
  return map;
}

// Returns the place, from 1, of the first non-zero attribute in draw order: a record with atk and
// crit gives 2. It is 0 for null or when no attribute of that order is set, so it describes only
// records with a single attribute fully.
int BaseData::attrToId(const BaseData* record)
{
  if (!record) {
    return 0;
  }
  for (int i = 0; i < static_cast<int>(std::size(kDrawOrder)); ++i) {
    if (record->*fieldOf(kDrawOrder[i]) != 0) {
      return i + 1;
    }
  }
  return 0;
}

// Rolls from "min" to "max", both included; an entry lacking either one gives 0.
int BaseData::analysisZone(cocos2d::__Dictionary* entry)
{
  auto* low = entry ? dynamic_cast<cocos2d::__String*>(entry->objectForKey("min")) : nullptr;
  auto* high = entry ? dynamic_cast<cocos2d::__String*>(entry->objectForKey("max")) : nullptr;
  if (!low || !high) {
    return 0;
  }
  return rollBetween(leadingInt(low->getCString()), leadingInt(high->getCString()));
}

void BaseData::setZoneTables(ZoneTables tables)
{
  zoneTables() = std::move(tables);
}

// Rolls one attribute that suits the table and the taken records, and writes it into this object,
// leaving the other fields alone. An unknown roll level changes nothing.
void BaseData::createRendom(int rollLevel, cocos2d::Vector<BaseData*> taken, int table)
{
  if (!zoneTables()) {
    cocos2d::log("BaseData: zone tables not found (none installed); no attribute is rolled");
    return;
  }
  const cocos2d::ValueMap* zones = zoneTables()(table == 1 ? 1 : 0);
  const cocos2d::ValueMap* row = ValueLookup::findMap(zones, std::to_string(rollLevel));
  if (!row) {
    return;
  }
  // Tries every possible first draw beforehand. If they all settled on 0, the drawing loop below
  // would never end.
  bool anyIndexLeft = false;
  for (int first = 1; first <= kDrawBound && !anyIndexLeft; ++first) {
    anyIndexLeft = settleIndex(first, taken, table) != 0;
  }
  if (!anyIndexLeft) {
    return;
  }
  int index = 0;
  while (index == 0) {
    // The remainder plus one gives 1 to 25. A draw that settles on 0 is thrown away and repeated.
    index = settleIndex(static_cast<int>(RandomSource::getInstance()->nextUInt32() % kDrawBound) + 1, taken, table);
  }
  const char* key = kDrawOrder[index - 1];
  const cocos2d::ValueMap* entry = ValueLookup::findMap(row, key);
  // If either bound is missing for the chosen attribute, it is set to 0 and no other is drawn in
  // its place.
  const cocos2d::Value* low = ValueLookup::find(entry, "min");
  const cocos2d::Value* high = ValueLookup::find(entry, "max");
  *intAttribute(key) = low && high ? rollBetween(ValueLookup::toInt(*low), ValueLookup::toInt(*high)) : 0;
}

// A null dictionary, a missing key and a value that isn't a string all give 0, so callers can't
// tell them from a stored "0".
int BaseData::getIntFormDic(cocos2d::__Dictionary* dictionary, const char* key)
{
  auto* text = dictionary ? dynamic_cast<cocos2d::__String*>(dictionary->objectForKey(key)) : nullptr;
  return text ? leadingInt(text->getCString()) : 0;
}

float BaseData::getFloatFormDic(cocos2d::__Dictionary* dictionary, const char* key)
{
  auto* text = dictionary ? dynamic_cast<cocos2d::__String*>(dictionary->objectForKey(key)) : nullptr;
  return text ? text->floatValue() : 0.0f;
}

std::string BaseData::getStringFormDic(cocos2d::__Dictionary* dictionary, const char* key)
{
  auto* text = dictionary ? dynamic_cast<cocos2d::__String*>(dictionary->objectForKey(key)) : nullptr;
  return text ? std::string(text->getCString()) : std::string();
}

std::string BaseData::getAttrLocalString(const char* key)
{
  // A null key is caught before the lookup, which would otherwise build a string from it. Null and
  // unknown keys both give an empty text.
  const auto found = key ? kAttributeTextIds.find(key) : kAttributeTextIds.end();
  return found == kAttributeTextIds.end() ? std::string() : TextTable::textOf(found->second);
}
