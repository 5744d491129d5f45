// The one-row save table of the card collection, its two text formats and the rebuild of the records.
#include "data/ValueLookup.h"
#include "monsters/cards/MonsterCardManager.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "monsters/cards/CardTableValues.h"

#include "cocos2d/base/Log.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

using cardtables::intOf;
using cardtables::rowOf;
using cardtables::textOf;

namespace {

// The leading decimal digits of a text (with an optional sign), 0 when there are none.
long long leadingNumber(const std::string& text)
{
  // Leading blanks are skipped, so " 12ab" gives 12, while "-x" and an empty text give 0.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // The start is marked before the sign, so that strtoll sees it and "-5" stays negative.
  const size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
  return std::strtoll(text.c_str() + start, nullptr, 10);
}

// Takes one optional minus and then digits up to the end, so "-", "+5", "5a" and an empty text
// fail. This is stricter than leadingNumber, because one bad field drops the whole entry.
bool isNumber(const std::string& text)
{
  if (text.empty()) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i >= text.size()) return false;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Splits an entry into numbers; false (logged) when a field is no number or fields are missing.
bool readFields(const std::string& entry, size_t count, std::vector<long long>& fields, const char* what)
{
  // The callers reuse one vector for all entries, so what the last entry left must go before the
  // count below. After a false return the vector may hold part of an entry and must not be used.
  fields.clear();
  for (const std::string& piece : ValueLookup::fields(entry, ';')) {
    if (!isNumber(piece)) {
      cocos2d::log("cards: %s entry \"%s\" holds a field that is no number; skipped", what, entry.c_str());
      return false;
    }
    fields.push_back(std::strtoll(piece.c_str(), nullptr, 10));
  }
  // Only too few fields are refused. A card entry with six numbers passes, and parseCardData reads
  // the first five.
  if (fields.size() < count) {
    cocos2d::log("cards: %s entry \"%s\" has %zu of %zu fields; skipped", what, entry.c_str(), fields.size(), count);
    return false;
  }
  return true;
}

}  // namespace

// The field order is card id, level, new flag, page, position, and it must match formatCardData:
// "12;3;1;0;4" is card 12 at level 3, new, on page 0 at position 4. A bad entry is left out alone;
// the rest keep their order, duplicates included.
std::vector<MonsterCardManager::CardEntry> MonsterCardManager::parseCardData(const std::string& text)
{
  std::vector<CardEntry> entries;
  std::vector<long long> f;
  for (const std::string& entry : ValueLookup::fields(text, ',')) {
    if (!readFields(entry, 5, f, "card")) continue;
    entries.push_back({static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<int>(f[2]), static_cast<int>(f[3]),
                       static_cast<int>(f[4])});
  }
  return entries;
}

// The comma goes in front of every entry but the first, so there is no trailing one, and an empty
// list gives an empty text.
std::string MonsterCardManager::formatCardData(const std::vector<CardEntry>& entries)
{
  std::string text;
  for (const CardEntry& e : entries) {
    if (!text.empty()) text += ",";
    text += std::to_string(e.cardId) + ";" + std::to_string(e.level) + ";" + std::to_string(e.isNew) + ";" +
            std::to_string(e.page) + ";" + std::to_string(e.position);
  }
  return text;
}

// The fields are slot, card id and end time: "2;15;500" puts card 15 into slot 2 with end time
// 500. An end time of 0 means that the card lies in the slot without a running casting.
std::vector<MonsterCardManager::CastingEntry> MonsterCardManager::parseCasting(const std::string& text)
{
  std::vector<CastingEntry> entries;
  std::vector<long long> f;
  for (const std::string& entry : ValueLookup::fields(text, ',')) {
    if (!readFields(entry, 3, f, "casting")) continue;
    // The end time is read as a 32-bit number.
    entries.push_back({static_cast<int>(f[0]), static_cast<int>(f[1]), static_cast<long long>(static_cast<int>(f[2]))});
  }
  return entries;
}

std::string MonsterCardManager::formatCasting(const std::vector<CastingEntry>& entries)
{
  std::string text;
  for (const CastingEntry& e : entries) {
    if (!text.empty()) text += ",";
    text += std::to_string(e.slot) + ";" + std::to_string(e.cardId) + ";" + std::to_string(e.endTime);
  }
  return text;
}

bool MonsterCardManager::isLaterUtcDay(long long earlier, long long now)
{
  return DataController::isLaterUtcDay(earlier, now);
}

void MonsterCardManager::createCardTable()
{
  // A table that already exists is left as it is. A column added here alone would not reach it,
  // and the insert in saveCardTable, which names its columns, would then fail.
  const std::string sql = std::string("create table if not exists ") + kTableName +
                          " (id integer primary key default 1, level integer default 0, exp integer default 0, "
                          "refineTime text default '', ordinaryNumber text default '', specialNumber integer default 0, "
                          "casting text default '', cardData text default '')";
  if (!DataController::excSqlVec({{sql, {}}})) cocos2d::log("cards: %s could not be made", kTableName);
}

bool MonsterCardManager::saveCardTable()
{
  // The row with id 1 is replaced as a whole. The delete has to come first, or the insert would
  // collide with the primary key of the old row.
  const SqlBatch batch = {
      {std::string("delete from ") + kTableName + " where id = ?", {1LL}},
      {std::string("insert into ") + kTableName +
           " (id, level, exp, refineTime, ordinaryNumber, specialNumber, casting, cardData) values (?, ?, ?, ?, ?, ?, ?, ?)",
       {1LL, static_cast<long long>(_level), static_cast<long long>(_exp), _refineTime,
        static_cast<long long>(_ordinaryNumber), static_cast<long long>(_specialNumber), _casting, _cardData}}};
  const bool saved = DataController::excSqlVec(batch);
  if (!saved) cocos2d::log("cards: the collection was not saved");
  return saved;
}

bool MonsterCardManager::loadCardTable()
{
  const auto rows = DataController::selectExc({std::string("select * from ") + kTableName + " where id = ?", {1LL}},
                                              kSaveDatabaseName);
  if (!rows.empty()) {
    const SqlRow& row = rows.front();
    // A column missing from the row leaves the member at its present value. In the number variant,
    // a column that is there but holds no leading digits gives 0, not the fallback.
    const auto text = [&row](const char* column, const std::string& fallback) {
      const auto found = row.find(column);
      return found == row.end() ? fallback : found->second;
    };
    const auto number = [&row](const char* column, int fallback) {
      const auto found = row.find(column);
      return found == row.end() ? fallback : static_cast<int>(leadingNumber(found->second));
    };
    _level = number("level", _level);
    _exp = number("exp", _exp);
    _ordinaryNumber = number("ordinaryNumber", _ordinaryNumber);
    _specialNumber = number("specialNumber", _specialNumber);
    _refineTime = text("refineTime", _refineTime);
    _casting = text("casting", _casting);
    _cardData = text("cardData", _cardData);
  }
  // Set even when no row was found: a new player's empty collection counts as loaded too.
  _loaded = true;
  refreshCardData();
  return true;
}

// Puts a given state into the members and rebuilds the records. It has no save of its own, but
// refreshCardData runs applyDailyReset, which writes these values to the table when a reset is
// due.
void MonsterCardManager::showState(const StoredState& state)
{
  _level = state.level;
  _exp = state.exp;
  _refineTime = state.refineTime;
  _ordinaryNumber = state.ordinaryNumber;
  _specialNumber = state.specialNumber;
  _casting = state.casting;
  _cardData = state.cardData;
  refreshCardData();
}

void MonsterCardManager::dropCardTable()
{
  if (!DataController::excSqlVecNoUseTransaction({{std::string("drop table if exists ") + kTableName, {}}})) {
    cocos2d::log("cards: %s could not be dropped", kTableName);
  }
  resetInstance();
}

// Runs at the start of each refreshCardData. _refineTime holds the time of the last reset as text,
// and an empty text counts as 0.
void MonsterCardManager::applyDailyReset()
{
  const long long current = now();
  // Without a usable network time nothing is reset.
  if (current <= CardLimits::kNoNetworkTime) return;
  if (!isLaterUtcDay(leadingNumber(_refineTime), current)) return;
  // The time moves together with the counters, so that further refreshes on the same day do not
  // clear them again.
  _refineTime = std::to_string(current);
  _ordinaryNumber = 0;
  _specialNumber = 0;
  (void)saveCardTable();
}

// Builds a record from the static tables alone. Ownership, new flag and mosaic place are left for
// refreshCardData to fill in.
CardPtr MonsterCardManager::makeCard(int cardId, int level) const
{
  const cocos2d::ValueMap* basis = rowOf(basisMap, cardId);
  auto card = std::make_shared<CardData>();
  card->cardId = cardId;
  card->level = level;
  card->quality = intOf(basis, "quality");
  card->isElite = intOf(basis, "type") >= 2;
  card->attributeIds = ValueLookup::fields(textOf(basis, "attribute"), ';');
  card->attributeDesIds = ValueLookup::fields(textOf(basis, "attributedes"), ';');
  const cocos2d::Value* perLevel = cardtables::valueOf(rowOf(attributeMap, cardId), "value");
  if (perLevel != nullptr && perLevel->getType() == cocos2d::Value::Type::VECTOR) {
    const auto& list = perLevel->asValueVector();
    // The list holds one text per level, starting with level 1 at index 0; levels below 1 read the
    // first one. With four texts, level 5 gives index 4, which is out of range, and the values
    // stay empty.
    const size_t index = static_cast<size_t>(std::max(level, 1) - 1);
    if (index < list.size()) card->attributeValues = ValueLookup::fields(list[index].asString(), ';');
  }
  for (size_t i = 0; i < card->attributeIds.size(); ++i) {
    // Each attribute gets a text, so attributeTexts matches attributeIds index by index; a missing
    // value shows as "+0". With des_type 2 a value of 15 becomes "+15%", otherwise "+15".
    const std::string value = i < card->attributeValues.size() ? card->attributeValues[i] : std::string("0");
    const cocos2d::ValueMap* buff = BuffTables::findRow(std::atoi(card->attributeIds[i].c_str()));
    const bool percent = cardtables::listIntOf(buff, "des_type", 0) == 2;
    card->attributeTexts.push_back("+" + value + (percent ? "%" : ""));
  }
  return card;
}

// Rebuilds all records from the texts _cardData and _casting, so pointers taken from the lists
// earlier no longer belong to them. An owned card's record is shared by both card lists, and a
// change to it shows in both.
void MonsterCardManager::refreshCardData()
{
  _allCardVec.clear();
  _cardDataVec.clear();
  _castingDataVec.clear();
  applyDailyReset();
  for (const CardEntry& entry : parseCardData(_cardData)) {
    // A card that the tables don't know gets no record. Its entry stays in _cardData until that
    // text is rebuilt from the records.
    if (rowOf(basisMap, entry.cardId) == nullptr) continue;
    CardPtr card = makeCard(entry.cardId, entry.level);
    card->isOwned = true;
    card->isNew = entry.isNew != 0;
    card->mosaicPage = entry.page;
    card->mosaicPosition = entry.position;
    _cardDataVec.push_back(card);
    _allCardVec.push_back(card);
  }
  std::vector<int> notOwned;
  for (const auto& [key, row] : basisMap) {
    const int id = std::atoi(key.c_str());
    if (row.getType() == cocos2d::Value::Type::MAP && !getOwnedCardById(id)) notOwned.push_back(id);
  }
  // The map's keys are texts, so the ids are sorted as numbers here: 9 comes before 10. The cards
  // not owned follow the owned ones and show their level 1 values.
  std::sort(notOwned.begin(), notOwned.end());
  for (int id : notOwned) _allCardVec.push_back(makeCard(id, 1));
  const int open = openCastingSlots();
  for (const CastingEntry& entry : parseCasting(_casting)) {
    auto casting = std::make_shared<CastingData>();
    casting->slot = entry.slot;
    casting->cardId = entry.cardId;
    casting->endTime = entry.endTime;
    // Slots count from 1: with two open slots, 1 and 2 are unlocked and 3 is not.
    casting->isUnlocked = open >= entry.slot;
    _castingDataVec.push_back(casting);
  }
  // Comes last, when the new records are complete.
  VornBuffManager::getInstance()->refreshCardBuffs();
}

std::string MonsterCardManager::cardDataFromRecords() const
{
  std::vector<CardEntry> entries;
  for (const CardPtr& card : _cardDataVec) {
    entries.push_back({card->cardId, card->level, card->isNew ? 1 : 0, card->mosaicPage, card->mosaicPosition});
  }
  return formatCardData(entries);
}

// Rebuilds the _casting text from the records with one slot replaced. The records stay unchanged
// until refreshCardData, so a second call before that would drop the first change.
void MonsterCardManager::writeCastingSlot(const CastingEntry& changed, bool appendWhenMissing)
{
  std::vector<CastingEntry> entries;
  bool found = false;
  for (const CastingPtr& casting : _castingDataVec) {
    if (casting->slot == changed.slot) {
      entries.push_back(changed);
      found = true;
    } else {
      entries.push_back({casting->slot, casting->cardId, casting->endTime});
    }
  }
  // A slot without a record is added only on request; otherwise the change is dropped without
  // notice.
  if (!found && appendWhenMissing) entries.push_back(changed);
  _casting = formatCasting(entries);
}

void MonsterCardManager::saveAndRefresh()
{
  (void)saveCardTable();
  // Runs even if the save failed. The records are rebuilt from the texts, so a change must be in
  // _cardData or _casting before this call, or it is lost.
  refreshCardData();
}
