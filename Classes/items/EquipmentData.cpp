/*
 * Builds a piece of equipment, either fresh from the config tables or from a stored database row,
 * and produces the SQL that saves it. Both ways meet in initFromConfig, whose fromStorage flag
 * keeps it from rolling again what the row already holds. The piece's own attribute fields are a
 * total: updateAttribute clears them and sums the base record, the random records and the enchant
 * record, so a change to a record shows only after it has run. Storage splits a piece over two
 * tables picked by location and a temp suffix, one row of basics plus one row per random or
 * enchant record, joined by have_id.
 */
#include "items/EquipmentData.h"

#include "data/RandomSource.h"
#include "items/EquipmentManager.h"
#include "items/GoodsIds.h"
#include "items/GoodsStore.h"
#include "items/GoodsTables.h"
#include "items/Retained.h"
#include "items/SuitRules.h"
#include "state/FloorDepth.h"
#include "state/GameController.h"
#include "ui/LocalString.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/base/String.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>
#include <limits>

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::epsilon();
constexpr int kLevelScaledPet = 12;

// Pieces of these classes take their level from game progress and roll base values and prices from
// the zone table. Other classes read all of these from their config entry.
bool isLevelScaledClass(int c) { return (c >= 21 && c <= 28) || c == kLevelScaledPet; }

// The attribute is picked by name, so config keys and table column names share one naming scheme,
// and values travel as text whatever their type.
void setByKey(BaseData* record, const std::string& key, const std::string& value)
{
  record->caseKeyToAttr(cocos2d::__String::create(key), cocos2d::__String::create(value));
}

std::string localized(const std::string& key) { return LocalString::getLocalString(key); }

// Attribute columns of "equip_add" after id, have_id and attr_type, in column order.
const char* const kAttrColumns[] = {
    "hp",        "mp",        "speed",    "atk",       "atk_min",   "atk_max",  "defence",   "dodge",
    "mage",      "reply_hp",  "reply_mp", "atk_fire",  "atk_water", "atk_wood", "atk_light", "atk_dark",
    "def_fire",  "def_water", "def_wood", "def_light", "def_dark",  "crit",     "penetrate", "luck",
    "exp_extra", "coin_extra", "reform",  "steal_hp",  "atk_speed",
};

// The value of an attribute column, or nullopt when the record does not hold one. Every non-zero
// value is stored, negative ones included; speed keeps its fraction.
std::optional<SqlValue> attrValue(const BaseData* record, const cocos2d::ValueMap& map, const std::string& column)
{
  // reform is a flag, so it is read from the field itself and stored as 1 when set.
  if (column == "reform") {
    return record->reform ? std::optional<SqlValue>(1LL) : std::nullopt;
  }
  // speed is handled apart because asInt below would turn 0.5 into 0 and drop it. Nine significant
  // digits are enough for a float to read back unchanged.
  if (column == "speed") {
    if (record->speed == 0.0f) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(record->speed));
    return SqlValue(std::string(text));
  }
  // Zero counts as not held, so the column is left out of the insert and its DEFAULT 0 fills in.
  const auto found = map.find(column);
  if (found == map.end() || found->second.asInt() == 0) {
    return std::nullopt;
  }
  return SqlValue(static_cast<long long>(found->second.asInt()));
}

// present lets the caller tell a missing column from a stored 0, since both return 0.
int rowInt(const goodsstore::RowView& row, const char* column, bool& present)
{
  const std::string* found = row.find(column);
  present = found != nullptr;
  return present ? goodstables::toInt(*found) : 0;
}

// A missing column, empty text, "0" and "false" are false; other text, such as "1" or "true", is
// true.
bool rowFlag(const goodsstore::RowView& row, const char* column)
{
  const std::string* found = row.find(column);
  return found && !(found->empty() || *found == "0" || *found == "false");
}

// One row of the attribute table, kept until its owner is loaded. values holds only the columns
// that are not zero.
struct StoredAttrRow {
  int attrType = 0;
  std::vector<std::pair<std::string, std::string>> values;
};

}  // namespace

EquipmentData::EquipmentData()
{
  // A new piece counts as one until a stored have_num replaces it.
  setHaveNumRaw(1);
}

// Only the three single records are let go by hand; the records in _randAttrs belong to a cocos2d
// Vector, which releases its elements itself.
EquipmentData::~EquipmentData()
{
  setRetained(_spSkill, static_cast<EquipmentSuitData*>(nullptr));
  setRetained(_baseAttr, static_cast<BaseData*>(nullptr));
  setRetained(_enchantAttr, static_cast<BaseData*>(nullptr));
}

void EquipmentData::setSpSkill(EquipmentSuitData* record) { setRetained(_spSkill, record); }
void EquipmentData::setBaseRecord(BaseData* record) { setRetained(_baseAttr, record); }

EquipmentData* EquipmentData::create(int mode, int goodsId, bool newHaveId, bool displayOnly)
{
  auto* equipment = new (std::nothrow) EquipmentData();
  if (!equipment) {
    return nullptr;
  }
  // Autorelease comes before the init calls, so the early return on failure leaks nothing. The
  // caller must retain the piece to keep it beyond the current pool.
  equipment->autorelease();
  if (!equipment->BaseData::init() || !equipment->initEquipment(mode, goodsId, newHaveId, displayOnly)) {
    return nullptr;
  }
  equipment->updatePart();
  equipment->updateGoodsType();
  if (mode == goods::kDreamMode) {
    equipment->setLocation(goods::kDreamBag);
  }
  return equipment;
}

// The order matters: the config sets level, rarity and fixed attributes, the random count depends
// on those, and the total is built last.
bool EquipmentData::initEquipment(int mode, int goodsId, bool newHaveId, bool displayOnly)
{
  if (newHaveId) {
    setHaveId(EquipmentManager::getInstance()->nextHaveId());
  }
  setGoodsId(goodsId);
  if (!initFromConfig(mode, goodsId, false, displayOnly)) {
    return false;
  }
  // A display-only piece stops here, before any roll, and its attributes are never summed.
  if (displayOnly) {
    return true;
  }
  if (pool == 0 && (goodsId == goods::kPrizePoolHelmFine || goodsId == goods::kPrizePoolHelmRich)) {
    pool = EquipmentManager::getInstance()->rollPrizePool(level, getRare());
  }
  // Fixed attributes from the config use up part of the allowance. With rarity 4 the count is 3,
  // so one fixed record leaves 2 to roll. Equipment of type 3 has no allowance.
  int count = getEquipType() == 3 ? 0 : getRandomAttributeCount(getRare());
  count -= static_cast<int>(_randAttrs.size());
  // The draw runs from 1 to 1000, so rarity 5 has a 1 percent chance of one more attribute. It is
  // added after the subtraction and so comes on top of the normal allowance.
  if (getRare() == 5 && RandomSource::getInstance()->nextUInt32() % 1000 + 1 <= 10) {
    ++count;
  }
  if (count > 0) {
    _randAttrs.pushBack(createRandomAttributes(level, count));
  }
  updateAttribute();
  return true;
}

// Each difficulty step is worth ten levels and every ten floors one more: difficulty 3 at depth 47
// gives (3 - 1) * 10 + 4 = 24. In the dungeon the current run counts, elsewhere the best progress
// reached. Mode 3 uses its own difficulty number directly.
int EquipmentData::scaledLevel() const
{
  auto* game = GameController::getInstance();
  int result = 0;
  if (game->getLocation() == goods::kDungeonScene) {
    const int mode = game->getChooseVornMode();
    result = mode == 3 ? game->getEndlessDifficulty()
                       : (game->getChooseDifficulty(mode) - 1) * 10 + floorDepth(game->getCurrentFloor()) / 10;
  } else {
    // The deepest floor is read at the unlocked difficulty as stored; only the level's base is raised to 1.
    const int unlocked = game->getUnlockDifficulty(1);
    const int difficulty = std::max(unlocked, 1);
    int floor = game->getMaxFloor(1, unlocked);
    // A floor outside 1 to 100 counts as floor 1, which adds nothing to the level after the
    // division by ten.
    if (floor < 1 || floor > 100) {
      floor = 1;
    }
    result = (difficulty - 1) * 10 + floor / 10;
  }
  if (result > goods::kMaxEquipmentLevel) {
    cocos2d::log("error equip level=%d", result);
    result = goods::kMaxEquipmentLevel;
  }
  // Difficulty 1 above depth 10 works out as 0. It is raised to 1 because initFromConfig reads
  // level 0 as not yet set.
  return std::max(result, 1);
}

// Fills the piece from its config entry and returns false if neither the mode's equipment table
// nor the pet table knows the id. Fields set beforehand steer it: level and prices other than 0
// are kept, while quality and suitId above 0 override the entry at the end.
bool EquipmentData::initFromConfig(int mode, int goodsId, bool fromStorage, bool displayOnly)
{
  updateGoodsType();
  auto* manager = EquipmentManager::getInstance();
  const cocos2d::ValueMap* entry = goodstables::entry(manager->getEquipmentAttributeDict(mode), goodsId);
  if (!entry) {
    entry = goodstables::entry(manager->getPetEquipmentDict(), goodsId);
  }
  if (!entry) {
    return false;
  }
  int value = 0;
  // Only what is needed to show the piece is read here. No level, base record, price or suit
  // effect is set, so _baseAttr may still be null afterwards.
  if (displayOnly) {
    // value starts from the current setting, so that setting is written back whenever readInt
    // assigns nothing. The same pattern repeats below.
    value = getEquipType();
    goodstables::readInt(*entry, "type", value);
    setEquipType(value);
    if (auto t = goodstables::text(*entry, "icon")) setIcon(*t);
    value = getRare();
    goodstables::readInt(*entry, "rare", value);
    setRare(value);
    if (auto t = goodstables::text(*entry, "name")) setName(localized(*t));
    value = getPetEquipmentType();
    goodstables::readInt(*entry, "pet_equipment_type", value);
    setPetEquipmentType(value);
    if (auto t = goodstables::text(*entry, "skin")) setSkin(*t);
    // A text of "0" in the table stands for no suit description.
    if (auto t = goodstables::text(*entry, "suit_des"); t && *t != "0") setSuitDes(localized(*t));
    updatePart();
    return true;
  }
  value = getEquipType();
  goodstables::readInt(*entry, "type", value);
  setEquipType(value);
  if (auto t = goodstables::text(*entry, "name")) setName(localized(*t));
  if (auto t = goodstables::text(*entry, "skin")) setSkin(*t);
  if (auto t = goodstables::text(*entry, "icon")) setIcon(*t);
  if (auto t = goodstables::text(*entry, "des1")) setDes1(localized(*t));

  const int c = goods::idClass(goodsId);
  const bool scaled = isLevelScaledClass(c);
  // A stored piece arrives with its saved level, which must not follow later progress. Only level
  // 0 is filled in.
  if (level == 0) {
    if (scaled) {
      level = scaledLevel();
    } else {
      goodstables::readInt(*entry, "level", level);
    }
  }
  // initWithRow has already made this record and put the stored base values in it, so it must not
  // be replaced.
  if (!_baseAttr) {
    setBaseRecord(BaseData::create());
  }
  _baseAttr->level = level;

  value = getRare();
  goodstables::readInt(*entry, "rare", value);
  setRare(value);
  readSuitFields(*entry);
  value = getPetEquipmentType();
  goodstables::readInt(*entry, "pet_equipment_type", value);
  setPetEquipmentType(value);
  // This must follow the pet type, from which class 12 derives its part, and come before the
  // getPart test further down.
  updatePart();
  suitrules::appendSuitEffects(*entry, *manager, _suitDatas);

  if (const auto* base = goodstables::child(*entry, "base")) {
    if (scaled) {
      // Only part 1 scales its rolls by the entry's speed. For the others the factor stays 0,
      // which rollBaseAttributes takes as no scaling.
      float factor = 0.0f;
      if (getPart() == 1) {
        if (auto t = goodstables::text(*entry, "speed")) factor = goodstables::toFloat(*t);
      }
      // A stored piece keeps its stored base values and prices instead of drawing them again.
      if (!fromStorage) {
        rollBaseAttributes(*base, factor);
      }
    } else {
      setBaseAttributes(*base);
    }
  }
  // Speed has no column in the base table, so it is read from the entry for stored pieces too.
  // Coming after the base values, it replaces a speed set there.
  if (auto t = goodstables::text(*entry, "speed")) {
    _baseAttr->speed = goodstables::toFloat(*t);
  }
  // A price of 0 means not yet known. Scaled pieces are left out because theirs come from the roll
  // or from the stored row.
  if (!scaled) {
    if (price == 0) {
      goodstables::readInt(*entry, "price", price);
      _baseAttr->price = price;
    }
    if (sell_price == 0) {
      goodstables::readInt(*entry, "sellprice", sell_price);
      _baseAttr->sell_price = sell_price;
    }
  }
  // A stored piece gets these records back from its attribute rows, so adding them here would
  // double them on each load.
  if (!fromStorage && getEquipType() != 3) {
    if (const auto* add = goodstables::child(*entry, "add")) addFixedAttributes(*add);
  }
  // The entry's own rarity was set above, so a piece raised by upgradeQuality needs its quality
  // put back over it after loading.
  if (quality > 0) {
    setRare(quality);
  }
  // A suit given through setSuit replaces the entry's suit completely. The fields are cleared
  // first, so nothing of the old suit remains even if the codex lacks this id.
  if (suitId > 0) {
    clearSuitFields();
    if (const auto* codex = goodstables::entry(manager->getBaodianDict(), suitId)) {
      readSuitFields(*codex);
      suitrules::appendSuitEffects(*codex, *manager, _suitDatas);
    }
  }
  return true;
}

// Sets only what the entry provides and leaves other fields as they are, so call clearSuitFields
// first when one suit replaces another. The effect list is filled separately by appendSuitEffects.
void EquipmentData::readSuitFields(const cocos2d::ValueMap& entry)
{
  if (auto t = goodstables::text(entry, "sp_skill"); t && *t != "0") {
    setSpSkill(EquipmentManager::getInstance()->getEquipmentSuitData(goodstables::toInt(*t)));
  }
  goodstables::readInt(entry, "suit", _suit);
  goodstables::readInt(entry, "suit_num", _suitNum);
  // The cap keeps a table entry from asking for more pieces than kMaxSuitPieces.
  _suitNum = std::min(_suitNum, goods::kMaxSuitPieces);
  if (auto t = goodstables::text(entry, "suit_des"); t && *t != "0") setSuitDes(localized(*t));
}

void EquipmentData::clearSuitFields()
{
  setSpSkill(nullptr);
  // Any value of 0 or less means no suit to getSuitLines.
  _suit = -1;
  _suitNum = 0;
  _suitDes.clear();
  _suitDatas.clear();
}

// Maps the id class to a part: class 3 and class 23 both give part 3, and class 12 with pet type 2
// gives part 12. For any other class or pet type the part stays as it was.
void EquipmentData::updatePart()
{
  const int c = goods::idClass(getGoodsId());
  if (c >= 1 && c <= 8) {
    setPart(c);
  } else if (c >= 21 && c <= 28) {
    setPart(c - 20);
  } else if (c == kLevelScaledPet && getPetEquipmentType() >= 1 && getPetEquipmentType() <= 4) {
    setPart(10 + getPetEquipmentType());
  }
}

std::string EquipmentData::getSpecialSkillDes() const { return _spSkill ? _spSkill->getDes() : std::string(); }

// markers and lines run in parallel. A record that yields two lines adds its reform marker twice,
// so index i always refers to the same line in both.
std::optional<GoodsLines> EquipmentData::getExtraAttributeLines() const
{
  GoodsLines out;
  for (BaseData* record : _randAttrs) {
    for (std::string& line : attributeLines(record)) {
      out.markers.push_back(record->reform ? "1" : "0");
      out.lines.push_back(std::move(line));
    }
  }
  return out;
}

std::optional<std::vector<std::string>> EquipmentData::getEnchantAttributeLines() const
{
  return attributeLines(_enchantAttr);
}

std::optional<SuitLines> EquipmentData::getSuitLines(const cocos2d::Vector<GoodsData*>& worn) const
{
  if (_suit <= 0) return std::nullopt;
  cocos2d::Vector<EquipmentData*> pieces;
  for (GoodsData* goods : worn) {
    // The worn list can hold other goods, and only equipment can count towards a suit.
    if (auto* piece = dynamic_cast<EquipmentData*>(goods)) pieces.pushBack(piece);
  }
  // The cast is needed because this method is const while the manager is handed a non-const piece.
  const int count = EquipmentManager::getInstance()->getSuitPieceCount(const_cast<EquipmentData*>(this), pieces);
  return buildSuitLines(_suitDes, count, _suitNum, getSuitDataForCount(0, count), getSuitDataForCount(1, count));
}

// Copies each record, so the two pieces do not share them and a later change to one leaves the
// other alone. The list passed in must not be this piece's own, as that is cleared first. The
// total stays old until updateAttribute runs.
void EquipmentData::copyRandAttrs(const cocos2d::Vector<BaseData*>& records)
{
  _randAttrs.clear();
  for (BaseData* record : records) {
    BaseData* copy = BaseData::create();
    copy->initOneData(record);
    _randAttrs.pushBack(copy);
  }
}

// Unlike setEnchantAttr, this also rebuilds the total and tells the manager. After setEnchantAttr
// the caller has to run updateAttribute itself.
void EquipmentData::setEnchantRecord(BaseData* record)
{
  setRetained(_enchantAttr, record);
  updateAttribute();
  EquipmentManager::getInstance()->onEnchantChanged(this);
}

void EquipmentData::setEnchantAttr(BaseData* record) { setRetained(_enchantAttr, record); }

// Rebuilds the total from nothing, so it can run any number of times without adding a record
// twice. Call it after every change to the base, random or enchant records.
void EquipmentData::updateAttribute()
{
  // Level and both prices belong to the piece rather than to the sum, so they are carried across
  // the reset.
  const int keepLevel = level;
  const int keepPrice = price;
  const int keepSell = sell_price;
  resetData();
  level = keepLevel;
  price = keepPrice;
  sell_price = keepSell;
  addOneData(_baseAttr, 1.0f);
  for (BaseData* record : _randAttrs) {
    addOneData(record, 1.0f);
  }
  addOneData(_enchantAttr, 1.0f);
  // The score comes last because it has to see the finished sum.
  setScore(calculateScore());
}

void EquipmentData::setBaseAttributes(const cocos2d::ValueMap& base)
{
  for (const auto& [key, value] : base) {
    // Key "0" is not an attribute, and a nested map has no single text value to set.
    if (key != "0" && value.getType() != cocos2d::Value::Type::MAP) {
      setByKey(_baseAttr, key, value.asString());
    }
  }
}

// Only the keys of base matter here; its values are ignored. The amounts come from the zone table
// row for the piece's level, and without such a row nothing is rolled.
void EquipmentData::rollBaseAttributes(const cocos2d::ValueMap& base, float speedFactor)
{
  // An atk_min other than 0 shows that the base values are already there, so they are not rolled
  // over.
  if (base.empty() || _baseAttr->atk_min != 0) {
    return;
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : base) {
    keys.push_back(key);
    // These four attributes also have a base_ twin with its own range in the zone row. Each twin
    // is rolled separately, so it can differ from the attribute it belongs to.
    if (key == "hp") keys.push_back("base_hp");
    if (key == "defence") keys.push_back("base_def");
    if (key == "atk_min") keys.push_back("base_atk_min");
    if (key == "atk_max") keys.push_back("base_atk_max");
  }
  keys.push_back("price");
  keys.push_back("sell_price");
  const cocos2d::ValueMap& zones = EquipmentManager::getInstance()->getEquipmentZoneDict();
  const cocos2d::ValueMap* row = goodstables::entry(zones, level);
  for (const std::string& key : keys) {
    if (key == "0" || !row) continue;
    const cocos2d::ValueMap* spec = goodstables::child(*row, key);
    if (!spec) continue;
    int min = 0;
    int max = 0;
    goodstables::readInt(*spec, "min", min);
    goodstables::readInt(*spec, "max", max);
    // Both ends are included: 5 to 8 gives a span of 4 and results 5, 6, 7 or 8. A range with max
    // below min gets span 1 and yields min, which also avoids a modulo by zero.
    const uint32_t span = max >= min ? static_cast<uint32_t>(max - min + 1) : 1u;
    int rolled = min + static_cast<int>(RandomSource::getInstance()->nextUInt32() % span);
    // The factor applies to every key in the list, prices included, and the fraction is cut off:
    // 101 at 1.5 becomes 151.
    if (speedFactor > kEpsilon) {
      rolled = static_cast<int>(static_cast<float>(rolled) * speedFactor);
    }
    setByKey(_baseAttr, key, std::to_string(rolled));
  }
  // The piece needs its own copy because updateAttribute keeps the piece's prices, and
  // getInsertSql stores those.
  price = _baseAttr->price;
  sell_price = _baseAttr->sell_price;
}

// As with the rolled base values, only the key is used. Each key becomes one record in the random
// list, and keys without a zone range are skipped.
void EquipmentData::addFixedAttributes(const cocos2d::ValueMap& add)
{
  for (const auto& [key, value] : add) {
    if (key == "0") continue;
    if (BaseData* record = createZoneAttribute(key, level)) _randAttrs.pushBack(record);
  }
}

// Returns null when the level has no row or the row lacks the key, so callers must check. Pet
// equipment draws from its own table. With max not above min the amount is fixed at min.
BaseData* EquipmentData::createZoneAttribute(const std::string& key, int rollLevel) const
{
  auto* manager = EquipmentManager::getInstance();
  const cocos2d::ValueMap& zones = isPetEquipment() ? manager->getPetAddDict() : manager->getEquipmentZoneDict();
  const cocos2d::ValueMap* row = goodstables::entry(zones, rollLevel);
  const cocos2d::ValueMap* spec = row ? goodstables::child(*row, key) : nullptr;
  if (!spec) {
    return nullptr;
  }
  int min = 0;
  int max = 0;
  goodstables::readInt(*spec, "min", min);
  goodstables::readInt(*spec, "max", max);
  const int rolled = max > min ? RandomSource::getInstance()->getRandomNum(min, max) : min;
  BaseData* record = BaseData::create();
  setByKey(record, key, std::to_string(rolled));
  return record;
}

// The count does not simply rise with rarity: 4 gets three attributes and 5 only two, before the
// chance of one more in initEquipment. Rarities outside 2 to 5 get none.
int EquipmentData::getRandomAttributeCount(int rarity)
{
  switch (rarity) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 2;
    default: return 0;
  }
}

cocos2d::Vector<BaseData*> EquipmentData::createRandomAttributes(int rollLevel, int count, const cocos2d::Vector<BaseData*>& held) const
{
  cocos2d::Vector<BaseData*> made;
  // taken begins with the records already held and grows with each new one, so every draw is told
  // what the piece has so far. Only the new records are returned, and the caller must append them.
  cocos2d::Vector<BaseData*> taken = held;
  const int table = isPetEquipment() ? 1 : 0;
  for (int i = 0; i < count; ++i) {
    BaseData* record = BaseData::create();
    record->createRendom(rollLevel, taken, table);
    made.pushBack(record);
    taken.pushBack(record);
  }
  return made;
}

// Raises parts 1 to 8 from rarity 4 or 5 to 7, and other equipment from rarity 3 to 4. The result
// is the last attribute added, so null means either that the piece does not qualify or that it
// already had three attributes. The total is not rebuilt here, so updateAttribute has to follow.
BaseData* EquipmentData::upgradeQuality()
{
  if (!isEquipment()) {
    return nullptr;
  }
  const bool heroPart = getPart() >= 1 && getPart() <= 8;
  const int rare = getRare();
  if (!((heroPart && (rare == 4 || rare == 5)) || (!heroPart && rare == 3))) {
    return nullptr;
  }
  BaseData* last = nullptr;
  // The piece is filled up to three random attributes: with one held, two are drawn. Three or more
  // are left alone.
  const int missing = 3 - static_cast<int>(_randAttrs.size());
  if (missing > 0) {
    auto added = createRandomAttributes(level, missing, _randAttrs);
    if (!added.empty()) last = added.back();
    _randAttrs.pushBack(added);
  }
  if (heroPart) {
    // quality is stored with the piece and restores the rarity in initFromConfig after a load.
    // Setting only the rarity would not last.
    quality = 7;
    setRare(7);
  } else {
    quality = 4;
    const float factor = 1.05f;
    // Base values grow by five percent with the fraction cut off, so 50 becomes 52 while 10 stays
    // 10.
    for (int BaseData::*field : {&BaseData::base_atk_min, &BaseData::base_atk_max, &BaseData::base_hp,
                                 &BaseData::base_def, &BaseData::atk_min, &BaseData::atk_max, &BaseData::hp,
                                 &BaseData::defence}) {
      _baseAttr->*field = static_cast<int>(static_cast<float>(_baseAttr->*field) * factor);
    }
    setRare(4);
  }
  return last;
}

// Works only for parts 1 to 8 with a quality of at least 1; otherwise the call changes nothing.
// The old suit is dropped and suitId is kept even if the codex has no such entry.
void EquipmentData::setSuit(int codexId)
{
  if (getPart() < 1 || getPart() > 8 || quality < 1) {
    return;
  }
  clearSuitFields();
  suitId = codexId;
  auto* manager = EquipmentManager::getInstance();
  if (const auto* codex = goodstables::entry(manager->getBaodianDict(), codexId)) {
    readSuitFields(*codex);
    suitrules::appendSuitEffects(*codex, *manager, _suitDatas);
  }
}

// which chooses one of two groups of effects, 0 or 1. Any other number gives an empty list.
cocos2d::Vector<EquipmentSuitData*> EquipmentData::getSuitDataForCount(int which, int count) const
{
  if (which != 0 && which != 1) return {};
  return suitrules::effectsForCount(_suitDatas, _suitNum, which == 0, count, getHaveId());
}

// --- Storage ---

std::string EquipmentData::baseTable(bool temp, int location)
{
  // The location becomes part of the name: 2 gives equip_base2, or equip_base2_temp for the temp
  // copy.
  return "equip_base" + std::to_string(location) + (temp ? "_temp" : "");
}

std::string EquipmentData::addTable(bool temp, int location)
{
  return "equip_add" + std::to_string(location) + (temp ? "_temp" : "");
}

SqlBatch EquipmentData::makeCreateTableSql(bool temp, int location)
{
  // The column order of the base table is a contract with getInsertSql, which passes its 22 values
  // without naming columns. An existing table is left untouched by "if not exists", so a column
  // added here does not reach it. The zero defaults of the second table let makeInsertAttrSql name
  // only the columns it needs.
  return {{"create table if not exists " + baseTable(temp, location) +
               " ( have_id integer primary key ,goods_id integer,gold_point integer,rare integer,enchant integer,"
               "lock integer,have_num integer ,reform_num integer,in_ware_house integer,strengthen_level integer,"
               "new_goods integer,base_atk_min integer,base_atk_max integer,base_hp integer,base_def integer,"
               "price integer,sell_price integer,new_level integer,new_pool integer,unlock_reform_num integer,"
               "new_quality integer,new_suit_id integer) ;",
           {}},
          {"create table if not exists " + addTable(temp, location) +
               " ( id integer primary key autoincrement,have_id integer,attr_type integer,hp integer DEFAULT 0,"
               "mp integer DEFAULT 0,speed float DEFAULT 0,atk integer DEFAULT 0,atk_min integer DEFAULT 0,"
               "atk_max integer DEFAULT 0,defence integer DEFAULT 0,dodge integer DEFAULT 0,mage integer DEFAULT 0,"
               "reply_hp integer DEFAULT 0,reply_mp integer DEFAULT 0,atk_fire integer DEFAULT 0,"
               "atk_water integer DEFAULT 0,atk_wood integer DEFAULT 0,atk_light integer DEFAULT 0,"
               "atk_dark integer DEFAULT 0,def_fire integer DEFAULT 0,def_water integer DEFAULT 0,"
               "def_wood integer DEFAULT 0,def_light integer DEFAULT 0,def_dark integer DEFAULT 0,"
               "crit integer DEFAULT 0,penetrate integer DEFAULT 0,luck integer DEFAULT 0,"
               "exp_extra integer DEFAULT 0,coin_extra integer DEFAULT 0,reform integer DEFAULT 0,"
               "steal_hp integer DEFAULT 0,atk_speed integer DEFAULT 0);",
           {}}};
}

SqlBatch EquipmentData::makeDropSql(bool temp, int location)
{
  if (location != goods::kBag) cocos2d::log("makeDropSql saveType=%d", location);
  SqlBatch batch{{"drop table  if exists " + baseTable(temp, location) + " ;", {}},
                 {"drop table  if exists " + addTable(temp, location) + " ;", {}}};
  // The wear table is dropped only together with the tables of the normal bag.
  if (location == goods::kBag) {
    batch.push_back({"drop table  if exists " + std::string(temp ? "equip_wear_temp" : "equip_wear") + " ;", {}});
  }
  return batch;
}

SqlBatch EquipmentData::makeDeleteAllDataSql(bool temp, int location)
{
  if (location != goods::kBag) cocos2d::log("makeDeleteAllDataSql saveType=%d", location);
  SqlBatch batch;
  // For a location that lives only in temp, the permanent base and attribute tables are left out.
  // The wear table chosen below is still emptied.
  if (!goods::livesOnlyInTemp(location) || temp) {
    batch.push_back({"delete from " + baseTable(temp, location) + " ;", {}});
    batch.push_back({"delete from " + addTable(temp, location) + " ;", {}});
  }
  const char* wear = location == goods::kBag        ? "equip_wear"
                     : location == goods::kDreamBag ? "equip_wear_dl"
                     : location == goods::kFurtherBag ? "equip_wear_el"
                                                      : nullptr;
  if (wear) {
    batch.push_back({"delete from " + std::string(wear) + (temp ? "_temp" : "") + " ;", {}});
  }
  return batch;
}

SqlBatch EquipmentData::makeCleanSql(bool temp, int location)
{
  if (location != goods::kBag) cocos2d::log("makeCleanSql saveType=%d", location);
  // The order counts: the first statement removes pieces below rarity 3, and the second then finds
  // attribute rows whose piece is gone. Swapped, the fresh orphans would stay behind.
  return {{"delete from " + baseTable(temp, location) + " where rare <3 and in_ware_house = ?;",
           {static_cast<long long>(location)}},
          {"delete from " + addTable(temp, location) + " where have_id not in ( select have_id from " +
               baseTable(temp, location) + " );",
           {}}};
}

// Writes one attribute record as a row of type 0 for random or 1 for enchant, and gives back an
// empty statement for a null record. Columns, marks and values grow together, so a record with
// only hp set yields "have_id,attr_type,hp" with three marks and three values.
SqlStatement EquipmentData::makeInsertAttrSql(const EquipmentData* equipment, const BaseData* record, int attrType,
                                              const std::string& table)
{
  if (!record) {
    return {};
  }
  std::string columns = "have_id,attr_type";
  std::string marks = "?,?";
  std::vector<SqlValue> values{static_cast<long long>(equipment->getHaveId()), static_cast<long long>(attrType)};
  const cocos2d::ValueMap map = record->getAttrsMap();
  for (const char* column : kAttrColumns) {
    if (auto value = attrValue(record, map, column)) {
      columns += std::string(",") + column;
      marks += ",?";
      values.push_back(*value);
    }
  }
  return {"insert into " + table + "  (" + columns + ") values ( " + marks + " ) ;", std::move(values)};
}

// The table names follow the current location, so a piece that moves needs its delete statements
// made before the location changes.
SqlBatch EquipmentData::getDeleteSql(bool temp) const
{
  const long long id = getHaveId();
  return {{"delete from " + baseTable(temp, getLocation()) + " where have_id = ? ;", {id}},
          {"delete from " + addTable(temp, getLocation()) + " where have_id = ? ;", {id}}};
}

// Covers only the listed columns. Level, prices, base values, quality, suit id and the attribute
// rows are not among them, so changes made by upgradeQuality or setSuit need getInsertSql.
SqlBatch EquipmentData::getUpdateSql(bool temp) const
{
  return {{"update " + baseTable(temp, getLocation()) +
               " set lock = ? ,gold_point =?,rare = ?,enchant=?,have_num=? ,reform_num=? ,in_ware_house=? ,"
               "strengthen_level=?,new_goods=?,unlock_reform_num=? where have_id=? ;",
           {static_cast<long long>(getLock()), static_cast<long long>(wasGoldPoint()),
            static_cast<long long>(getRare()), static_cast<long long>(getEnchant()),
            static_cast<long long>(getHaveNum()), static_cast<long long>(getReformNum()),
            static_cast<long long>(getLocation()), static_cast<long long>(getStrengthenLevel()),
            static_cast<long long>(getWasNew()), static_cast<long long>(getUnlockReformNum()),
            static_cast<long long>(getHaveId())}}};
}

SqlBatch EquipmentData::getInsertSql(bool temp) const
{
  if (goods::livesOnlyInTemp(getLocation()) && !temp) {
    return {};
  }
  // Deleting first makes a repeated save replace the piece. Otherwise have_id, the primary key,
  // would clash and the attribute rows would pile up.
  SqlBatch batch = getDeleteSql(temp);
  const BaseData* base = _baseAttr;
  auto v = [](int value) { return SqlValue(static_cast<long long>(value)); };
  // The values must stay in the exact column order of makeCreateTableSql. A display-only piece may
  // have no base record, in which case its base columns are stored as 0.
  batch.push_back(
      {"insert into " + baseTable(temp, getLocation()) + " values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
       {v(getHaveId()), v(getGoodsId()), v(wasGoldPoint()), v(getRare()), v(getEnchant()), v(getLock()),
        v(getHaveNum()), v(getReformNum()), v(getLocation()), v(getStrengthenLevel()), v(getWasNew()),
        v(base ? base->base_atk_min : 0), v(base ? base->base_atk_max : 0), v(base ? base->base_hp : 0),
        v(base ? base->base_def : 0), v(price), v(sell_price), v(level), v(pool), v(getUnlockReformNum()),
        v(quality), v(suitId)}});
  const std::string table = addTable(temp, getLocation());
  for (BaseData* record : _randAttrs) {
    batch.push_back(makeInsertAttrSql(this, record, 0, table));
  }
  if (_enchantAttr) {
    batch.push_back(makeInsertAttrSql(this, _enchantAttr, 1, table));
  }
  return batch;
}

SqlBatch EquipmentData::getDeleteEnchantSql(bool temp) const { return getEnchantSql(_enchantAttr, temp); }

// Replaces the enchant row: the old one goes first, then the given record is inserted. A null
// record leaves the piece without an enchant row, and random attributes are not touched.
SqlBatch EquipmentData::getEnchantSql(const BaseData* record, bool temp) const
{
  SqlBatch batch{{"delete from " + addTable(temp, getLocation()) + " where have_id = ? and attr_type =1;",
                  {static_cast<long long>(getHaveId())}}};
  if (record) {
    batch.push_back(makeInsertAttrSql(this, record, 1, addTable(temp, getLocation())));
  }
  return batch;
}

// Restores a piece from its base row and the config, returning false if a required column is
// missing or the goods id is unknown. The setters run before that check, so a failed piece is half
// filled and must be thrown away.
bool EquipmentData::initWithRow(EquipmentData* equipment, int mode, const goodsstore::RowView& row)
{
  bool present = false;
  bool all = true;
  auto need = [&](const char* column) {
    const int value = rowInt(row, column, present);
    all = all && present;
    return value;
  };
  equipment->setHaveId(need("have_id"));
  equipment->setGoodsId(need("goods_id"));
  // For the four marks only the presence of the column is checked here. Their meaning is read by
  // rowFlag further down, which also accepts text such as "false".
  need("gold_point");
  equipment->setRare(need("rare"));
  need("enchant");
  need("lock");
  equipment->setHaveNumRaw(need("have_num"));
  equipment->setReformNum(need("reform_num"));
  equipment->setLocation(need("in_ware_house"));
  equipment->setStrengthenLevelRaw(need("strengthen_level"));
  need("new_goods");
  equipment->setUnlockReformNum(need("unlock_reform_num"));
  if (!all) {
    return false;
  }
  equipment->setStoredMarks(rowFlag(row, "gold_point"), rowFlag(row, "enchant"), rowFlag(row, "lock"),
                            rowFlag(row, "new_goods"));
  if (!equipment->_baseAttr) {
    equipment->setBaseRecord(BaseData::create());
  }
  BaseData* base = equipment->_baseAttr;
  for (const char* column : {"base_atk_min", "base_atk_max", "base_hp", "base_def"}) {
    const int value = rowInt(row, column, present);
    if (present && value != 0) {
      setByKey(base, column, std::to_string(value));
      setByKey(equipment, column, std::to_string(value));
    }
  }
  // These must be in place before initFromConfig runs: a saved level and prices keep it from
  // working out new ones, and quality and suit id drive its final overrides. They are optional, so
  // an absent column leaves the field as it is.
  const std::pair<const char*, int BaseData::*> plain[] = {
      {"price", &BaseData::price},     {"sell_price", &BaseData::sell_price}, {"new_level", &BaseData::level},
      {"new_pool", &BaseData::pool},   {"new_quality", &BaseData::quality},   {"new_suit_id", &BaseData::suitId}};
  for (const auto& [column, field] : plain) {
    const int value = rowInt(row, column, present);
    if (present) {
      equipment->*field = value;
      base->*field = value;
    }
  }
  if (!equipment->initFromConfig(mode, equipment->getGoodsId(), true, false)) {
    return false;
  }
  if (equipment->wasGoldPoint()) {
    equipment->setGoldPoint(true);
  }
  return true;
}

// Type 0 rows are appended in the order they come. A type 1 row replaces the enchant record, so
// the last one wins. A row of any other type is logged and not attached.
void EquipmentData::applyAttrRow(EquipmentData* equipment, int attrType,
                                 const std::vector<std::pair<std::string, std::string>>& values)
{
  BaseData* record = BaseData::create();
  for (const auto& [column, text] : values) {
    setByKey(record, column, text);
  }
  if (attrType == 0) {
    equipment->_randAttrs.pushBack(record);
  } else if (attrType == 1) {
    setRetained(equipment->_enchantAttr, record);
  } else {
    cocos2d::log("error type attrTyep=%d", attrType);
  }
}

cocos2d::Vector<EquipmentData*> EquipmentData::loadFromTable(int mode, bool temp, int location)
{
  cocos2d::Vector<EquipmentData*> loaded;
  const goodsstore::TextRows table = goodsstore::queryTexts({"select * from " + baseTable(temp, location) + " ;", {}});
  const auto& rows = table.rows;
  cocos2d::log("select num =%lu", static_cast<unsigned long>(rows.size()));
  auto* manager = EquipmentManager::getInstance();
  // All attribute rows of the table in one query, grouped by their equipment.
  std::map<int, std::vector<StoredAttrRow>> attrRows;
  if (!rows.empty()) {
    goodsstore::forEachRow({"select * from " + addTable(temp, location) + " order by id ;", {}},
                           [&attrRows](int count, char** values, char** names) {
                             StoredAttrRow row;
                             int owner = 0;
                             for (int i = 0; i < count; ++i) {
                               // The database hands over a null pointer for a NULL column, which
                               // is treated as empty text and so as zero.
                               const char* text = values[i] ? values[i] : "";
                               const std::string_view column = names[i];
                               if (column == "have_id") {
                                 owner = goodstables::toInt(text);
                               } else if (column == "attr_type") {
                                 // The check parses a float so that a speed of 0.5 is kept; read
                                 // as an integer it would count as 0 and be lost.
                                 row.attrType = goodstables::toInt(text);
                               } else if (column != "id" && std::strtof(text, nullptr) != 0.0f) {
                                 row.values.emplace_back(names[i], text);
                               }
                             }
                             attrRows[owner].push_back(std::move(row));
                           });
  }
  for (const auto& row : rows) {
    auto* equipment = new (std::nothrow) EquipmentData();
    equipment->autorelease();
    equipment->BaseData::init();
    // A row that cannot be restored is skipped and the rest still load. Nothing is deleted from
    // the table here.
    if (!initWithRow(equipment, mode, goodsstore::RowView(table, row))) {
      continue;
    }
    if (const auto found = attrRows.find(equipment->getHaveId()); found != attrRows.end()) {
      for (const StoredAttrRow& stored : found->second) applyAttrRow(equipment, stored.attrType, stored.values);
    }
    // The strengthening bonus depends on the restored level and goes into the base record, so it
    // has to be added before updateAttribute sums the records.
    if (equipment->getStrengthenLevel() > 0) {
      equipment->_baseAttr->addStrengthen(
          manager->getStrengthenBaseBonus(equipment->getStrengthenLevel(), equipment->level, equipment->isPetEquipment()));
    }
    equipment->updateGoodsType();
    equipment->updateAttribute();
    loaded.pushBack(equipment);
  }
  return loaded;
}
