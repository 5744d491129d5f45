/*
 * Turns the award tables into treasure objects and drawn goods ids, and keeps the wings boxes' row
 * in the save database. Creating an object and drawing its prize are separate steps: a box, wall,
 * monster or event object gets a prize id from a table, and the draw methods later turn such an id
 * into goods. Ids 8000000 to 8999999 take two weighted draws, first a group and then an award;
 * others take one threshold roll. The award tables are corrected once on loading and stay in
 * memory, because draws return pointers into them. The wings flag lives both in memory and in the
 * row.
 */
#include "dungeon/runtime/TreasureItemManager.h"

#include "data/DBUtil.h"
#include "data/DataController.h"
#include "data/RandomSource.h"
#include "data/SaveDatabaseSession.h"
#include "data/TableRange.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/TreasureItem.h"
#include "data/ValueLookup.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/io/FileUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

const char* const KEY_BOXES = "KEY_BOXES";
const char* const KEY_COIN_BAG = "KEY_COIN_BAG";
const char* const KEY_MONSTERS = "KEY_MONSTERS";
const char* const KEY_WALL = "KEY_WALL";
const char* const KEY_PROBABILITY_PLIST_ID = "KEY_PROBABILITY_PLIST_ID";
const char* const KEY_IMG_ID = "KEY_IMG_ID";
const char* const KEY_COIN_MIN = "KEY_COIN_MIN";
const char* const KEY_COIN_MAX = "KEY_COIN_MAX";
const char* const KEY_TREASURE_ID = "KEY_TREASURE_ID";
const char* const KEY_PROBABILITY = "KEY_PROBABILITY";

const char* const kAwardPoolFile = "newAwardPoolList.plist";
const char* const kAwardListFile = "newAwardList.plist";
const char* const kEventAwardFile = "vornEventAwardIndex.plist";
const char* const kTreasureTable = "table_treasure";

// A drawn table cell as a goods id: a whole positive number, else 0 (no goods).
int goodsIdOf(const cocos2d::Value* cell)
{
  if (!cell) {
    return 0;
  }
  // A numeric cell needs no parsing; a negative number becomes 0.
  if (cell->getType() != cocos2d::Value::Type::STRING) {
    return std::max(0, cell->asInt());
  }
  const std::string& text = cell->asString();
  int id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text has to be the number: "1203" gives 1203, while "1203a", "-5", an empty text and
  // a number too big for an int all give 0.
  return error == std::errc() && end == text.data() + text.size() && id > 0 ? id : 0;
}

std::string textOf(const cocos2d::Value* cell) { return cell ? cell->asString() : std::string(); }

// Stated bounds of the award tables: weights, luck, roll thresholds (a roll is 1 to 1000 plus the
// luck) and the gold of a coin bag.
constexpr TableRange kWeightRange{0, 1000000, 0};
constexpr TableRange kLuckRange{0, 10000, 0};
constexpr TableRange kThresholdRange{0, 100000, 100000};  // a threshold out of range is never reached
constexpr TableRange kCoinRange{0, 1000000, 0};

// The coin bags of a treasure table (floors of treasure kinds) kept in range.
void keepCoinBagsInRange(cocos2d::ValueMap& table, const std::string& file)
{
  for (auto& [floor, entry] : table) {
    // A floor without a coin bag is normal and is passed over.
    if (entry.getType() != cocos2d::Value::Type::MAP) continue;
    const auto bag = entry.asValueMap().find(KEY_COIN_BAG);
    if (bag == entry.asValueMap().end() || bag->second.getType() != cocos2d::Value::Type::MAP) continue;
    const std::string row = floor + "/" + KEY_COIN_BAG;
    (void)kCoinRange.keepCell(bag->second.asValueMap(), KEY_COIN_MIN, file, row);
    (void)kCoinRange.keepCell(bag->second.asValueMap(), KEY_COIN_MAX, file, row);
  }
}

// The boxes of a treasure table whose prize id is no id, or names no prize pool (ids 8000000 to
// 8999999 are drawn from the award pools, 0 is none), are left out: no box stands there.
void keepBoxPrizesKnown(cocos2d::ValueMap& table, const std::string& file, const cocos2d::ValueMap& prizePools)
{
  static constexpr TableRange kPrizeIdRange{0, 99999999, 0};
  // Without a prize pool table (the second mode has none yet) only the ids' range is checked.
  const bool poolsKnown = !prizePools.empty();
  for (auto& [floor, entry] : table) {
    if (entry.getType() != cocos2d::Value::Type::MAP) continue;
    const auto boxes = entry.asValueMap().find(KEY_BOXES);
    if (boxes == entry.asValueMap().end() || boxes->second.getType() != cocos2d::Value::Type::MAP) continue;
    // A structured binding cannot be captured by a lambda in C++17, so the key gets a plain
    // reference.
    const std::string& floorKey = floor;
    leaveOutRowsRefused(boxes->second.asValueMap(), [&](const std::string& box, cocos2d::ValueMap& cells) {
      // Path that names the box in the log, such as 12/KEY_BOXES/3 for box 3 of floor 12.
      const std::string row = floorKey + "/" + KEY_BOXES + "/" + box;
      if (!kPrizeIdRange.admitsCell(cells, KEY_PROBABILITY_PLIST_ID, file, row)) return false;
      const auto prize = cells.find(KEY_PROBABILITY_PLIST_ID);
      const int id = prize == cells.end() ? 0 : prize->second.asInt();
      // With the pools known, 0 and 8000012 pass, but 1234 passes only if the pool table has a key
      // "1234".
      if (poolsKnown && id != 0 && (id < 8000000 || id > 8999999) && prizePools.count(std::to_string(id)) == 0) {
        cocos2d::log("table %s, row %s, key %s: prize %d is in no prize pool; the row is left out", file.c_str(),
                     row.c_str(), KEY_PROBABILITY_PLIST_ID, id);
        return false;
      }
      return true;
    });
  }
}

}  // namespace

// The first call builds the manager and creates the wings table if it is missing, so that call
// already touches the save database. The object is never deleted.
TreasureItemManager* TreasureItemManager::getInstance()
{
  static TreasureItemManager* instance = [] {
    auto* manager = new TreasureItemManager();
    manager->init();
    manager->initTreasureWingsTable();
    return manager;
  }();
  return instance;
}

// Both award tables are corrected here, before any draw, and are not read again. The bound on
// weights also keeps the later sums and luck products far from overflow.
TreasureItemManager::TreasureItemManager()
{
  auto* files = cocos2d::FileUtils::getInstance();
  _awardPools = files->getValueMapFromFile(kAwardPoolFile);
  _awardGroups = files->getValueMapFromFile(kAwardListFile);
  keepRowsInRange(_awardPools, kAwardPoolFile, {{"weight", kWeightRange}, {"extra_luck", kLuckRange}});
  keepRowsInRange(_awardGroups, kAwardListFile, {{"weight", kWeightRange}});
}

void TreasureItemManager::showMessage(const std::string& text)
{
  if (_messageSink) {
    _messageSink(text);
  } else {
    cocos2d::log("TreasureItemManager: %s", text.c_str());
  }
}

int TreasureItemManager::luckSum() const
{
  return _luckSource ? _luckSource() : 0;
}

// --- Data files ---

const cocos2d::ValueMap& TreasureItemManager::cachedFile(const std::string& fileName)
{
  // Correction runs only on the first load, since a hit skips the block. Callers keep references
  // and pointers into the entries, so the cache must be a container whose entries stay in place
  // when others are added.
  auto found = _fileCache.find(fileName);
  if (found == _fileCache.end()) {
    found = _fileCache.emplace(fileName, cocos2d::FileUtils::getInstance()->getValueMapFromFile(fileName)).first;
    // rfind at position 0 is a prefix test. The other branch leaves out the first letter so that
    // it matches both treasureAttribute_1.plist and dailyDungeonTreasureAttribute_role.plist.
    if (fileName.rfind("prizePoolAttribute", 0) == 0) {
      keepRowsInRange(found->second, fileName, {{KEY_PROBABILITY, kThresholdRange}});
    } else if (fileName.find("reasureAttribute") != std::string::npos) {
      keepCoinBagsInRange(found->second, fileName);
      const bool secondMode = fileName.find("_dl") != std::string::npos;
      // Calls cachedFile again for the pool file of the same mode. The recursion ends there,
      // because a pool file takes the first branch.
      keepBoxPrizesKnown(found->second, fileName, getPrizePoolDictionary(secondMode ? 2 : 1));
    }
  }
  return found->second;
}

// Null when the pair has no table: mode 1 knows difficulties 1 to 4, mode 3 uses one table
// whatever the difficulty, and the remaining modes know 1 and 2.
const cocos2d::ValueMap* TreasureItemManager::getTreasureItemDictionary(int mode, int difficulty)
{
  std::string file;
  if (mode == 1) {
    if (difficulty >= 1 && difficulty <= 4) {
      file = "treasureAttribute_" + std::to_string(difficulty) + ".plist";
    }
  } else if (mode == 3) {
    file = "dailyDungeonTreasureAttribute_role.plist";
  } else if (difficulty == 1 || difficulty == 2) {
    file = "treasureAttribute_" + std::to_string(difficulty) + "_dl.plist";
  }
  return file.empty() ? nullptr : &cachedFile(file);
}

const cocos2d::ValueMap& TreasureItemManager::getPrizePoolDictionary(int mode)
{
  return cachedFile(mode == 1 || mode == 3 ? "prizePoolAttribute.plist" : "prizePoolAttribute_dl.plist");
}

const cocos2d::ValueMap* TreasureItemManager::floorEntry(int mode, int difficulty, int floor)
{
  int key = floor;
  if (mode == 3) {
    const int endless = std::max(1, GameController::getInstance()->getEndlessDifficulty());
    // Up to floor 1000 each endless difficulty has its own block of ten rows, above that a single
    // row. At endless difficulty 3, floor 5 reads row 25 and floor 1001 reads row 1003; at 1 the
    // floor itself is the key.
    key = floor > 1000 ? floor + endless - 1 : floor + (endless - 1) * 10;
  }
  return ValueLookup::findMap(getTreasureItemDictionary(mode, difficulty), std::to_string(key));
}

// --- Treasure objects ---

TreasureItem* TreasureItemManager::createTreasureItem(int mode, int difficulty, int floor, int subId, int kind, bool show)
{
  switch (kind) {
    case TreasureItem::BOX: {
      // Lookups are chained without checks in between: a missing floor, box list or box all end as
      // a null box, and then no object is made.
      const auto* boxes = ValueLookup::findMap(floorEntry(mode, difficulty, floor), KEY_BOXES);
      const auto* box = ValueLookup::findMap(boxes, std::to_string(subId));
      if (!box) {
        return nullptr;
      }
      auto* item = TreasureItem::create();
      item->setType(kind);
      item->setObjectId(subId);
      if (const auto* prize = ValueLookup::find(box, KEY_PROBABILITY_PLIST_ID)) {
        item->setPrizeId(prize->asString());
      }
      if (const auto* image = ValueLookup::find(box, KEY_IMG_ID)) {
        item->setImageId(image->asString());
      }
      // initShow gets the flag inverted, and comes after the setters in each case that calls it.
      item->initShow(!show);
      return item;
    }
    case TreasureItem::COIN_BAG: {
      const auto* entry = floorEntry(mode, difficulty, floor);
      if (!entry) {
        return nullptr;
      }
      // Only a missing floor gives null. A floor without a bag still yields an object, with the
      // coin range 0 to 0.
      const auto* bag = ValueLookup::findMap(entry, KEY_COIN_BAG);
      const auto* low = ValueLookup::find(bag, KEY_COIN_MIN);
      const auto* high = ValueLookup::find(bag, KEY_COIN_MAX);
      auto* item = TreasureItem::create();
      item->setType(kind);
      item->setCoinRange(low ? ValueLookup::toInt(*low) : 0, high ? ValueLookup::toInt(*high) : 0);
      item->initShow(!show);
      return item;
    }
    case TreasureItem::RUNE:
    case TreasureItem::SECOND_RUNE: {
      // Runes come from no table, so subId is taken unchecked and the result is not null for an
      // unknown one.
      auto* item = TreasureItem::create();
      item->setType(kind);
      item->setObjectId(subId);
      item->initShow(!show);
      return item;
    }
    case TreasureItem::MONSTER:
      return createMonsterTreasureItem(mode, difficulty, floor, subId, 0);
    case TreasureItem::WALL: {
      auto* item = TreasureItem::create();
      // Unlike a box, a wall without a prize is still returned, but with neither type nor prize id
      // set. Callers cannot take a non-null result as a sign of a prize.
      const auto* wall = ValueLookup::findMap(floorEntry(mode, difficulty, floor), KEY_WALL);
      const auto* prize = ValueLookup::find(wall, KEY_PROBABILITY_PLIST_ID);
      if (prize) {
        item->setPrizeId(prize->asString());
        item->setType(kind);
      }
      return item;
    }
    default:
      return nullptr;
  }
}

TreasureItem* TreasureItemManager::createMonsterTreasureItem(int mode, int difficulty, int floor, int monsterId,
                                                             int dropSlot)
{
  if (mode == 5) {
    return nullptr;
  }
  const auto* monsters = ValueLookup::findMap(floorEntry(mode, difficulty, floor), KEY_MONSTERS);
  // In mode 3 all monsters of a floor share one prize list and monsterId is ignored; elsewhere
  // each monster has its own. dropSlot then picks the entry, and a slot without one means no drop.
  const auto* source = mode == 3 ? monsters : ValueLookup::findMap(monsters, std::to_string(monsterId));
  const auto* prize = ValueLookup::element(ValueLookup::findList(source, KEY_PROBABILITY_PLIST_ID), dropSlot);
  if (!prize) {
    return nullptr;
  }
  auto* item = TreasureItem::create();
  item->setPrizeId(prize->asString());
  item->setType(TreasureItem::MONSTER);
  return item;
}

// Returns an object in every case; when no award fits, it simply has no prize id.
TreasureItem* TreasureItemManager::createEventTreasureItem(int eventAwardId)
{
  auto* item = TreasureItem::create();
  item->setType(TreasureItem::EVENT_AWARD);
  auto* game = GameController::getInstance();
  const int mode = game->getChooseVornMode();
  // Read anew on each call into a local map, so entry, list and prize are valid only until the
  // method returns.
  const auto awards = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kEventAwardFile);
  const auto* entry = ValueLookup::findMap(&awards, std::to_string(eventAwardId));
  if (!entry) {
    return item;
  }
  const auto& list = ValueLookup::findList(entry, "award" + std::to_string(game->getChooseDifficulty(mode)));
  // Ten floors share one award: floors 1 to 10 give band 0, 11 to 20 band 1 and 91 to 100 band 9.
  // Subtracting 1 keeps floor 10 in the first band. Floors above 100 get no prize, and mode 3 uses
  // the first entry.
  const int band = mode == 3 ? 0 : (game->getCurrentFloor() - 1) / 10;
  const auto* prize = band <= 9 ? ValueLookup::element(list, band) : nullptr;
  if (prize) {
    item->setPrizeId(prize->asString());
  }
  return item;
}

int TreasureItemManager::createTownsEventPrizePoolId(int eventAwardId)
{
  auto* game = GameController::getInstance();
  const auto awards = cocos2d::FileUtils::getInstance()->getValueMapFromFile(kEventAwardFile);
  const auto* entry = ValueLookup::findMap(&awards, std::to_string(eventAwardId));
  if (!entry) {
    return 0;
  }
  const int mode = game->getChooseVornMode();
  const auto& list = ValueLookup::findList(entry, "award" + std::to_string(game->getChooseDifficulty(mode)));
  // The band follows the highest floor reached in mode 1 at its unlocked difficulty, not the
  // current floor, although the award list is that of the chosen mode. Floor 37 gives index 3, the
  // fourth award; a floor outside 1 to 100 counts as 1.
  int floor = game->getMaxFloor(1, game->getUnlockDifficulty(1));
  if (floor < 1 || floor > 100) {
    floor = 1;
  }
  const auto* award = ValueLookup::element(list, (floor - 1) / 10);
  return award ? ValueLookup::toInt(*award) : 0;
}

// --- Prize pools and award pools ---

std::string TreasureItemManager::createEquipItemID(int mode, const std::string& prizeId, bool useLuck)
{
  return textOf(drawPrize(mode, prizeId, useLuck));
}

int TreasureItemManager::rollGoodsId(int mode, const std::string& prizeId, bool useLuck)
{
  return goodsIdOf(drawPrize(mode, prizeId, useLuck));
}

// The result points into the loaded tables and must not be freed. Null means no prize: id 0 or no
// number, an unknown pool, or a roll below the first threshold.
const cocos2d::Value* TreasureItemManager::drawPrize(int mode, const std::string& prizeId, bool useLuck)
{
  const int id = std::atoi(prizeId.c_str());
  if (id == 0) {
    return nullptr;
  }
  if (id >= 8000000 && id <= 8999999) {
    return drawAward(prizeId, 0, useLuck);
  }
  const auto* entry = ValueLookup::findMap(&getPrizePoolDictionary(mode), std::to_string(id));
  if (!entry) {
    return nullptr;
  }
  // 1 to 1000 before luck, which is added on top and can carry the roll beyond 1000.
  long long roll = RandomSource::getInstance()->nextUInt32() % 1000 + 1;
  if (useLuck) {
    roll += luckSum();
  }
  const auto& awards = ValueLookup::findList(entry, KEY_TREASURE_ID);
  const auto& thresholds = ValueLookup::findList(entry, KEY_PROBABILITY);
  const size_t count = std::min(awards.size(), thresholds.size());
  const cocos2d::Value* won = nullptr;
  // Thresholds are lower bounds and must rise, because the loop stops at the first one above the
  // roll; the last one reached wins. With 1, 600 and 900, a roll of 599 wins the first award and
  // 900 the third, so luck favours later entries.
  for (size_t i = 0; i < count && ValueLookup::toInt(thresholds[i]) <= roll; ++i) {
    won = &awards[i];
  }
  return won;
}

// Lists the groups of a pool that can be drawn, with their weights after luck. poolFound tells an
// unknown pool from a known one without a usable group.
std::vector<TreasureItemManager::Candidate> TreasureItemManager::poolCandidates(const std::string& poolId,
                                                                                bool useLuck, bool& poolFound)
{
  std::vector<Candidate> candidates;
  const auto* pool = ValueLookup::findMap(&_awardPools, poolId);
  poolFound = pool != nullptr;
  if (!pool) {
    return candidates;
  }
  const auto& groups = ValueLookup::findList(pool, "award_pool");
  const auto& weights = ValueLookup::findList(pool, "weight");
  const auto* extra = ValueLookup::find(pool, "extra_luck");
  const long long luck = static_cast<long long>(luckSum()) + (extra ? ValueLookup::toInt(*extra) : 0);
  for (size_t i = 0; i < weights.size(); ++i) {
    const long long weight = ValueLookup::toInt(weights[i]);
    const auto* key = ValueLookup::element(groups, static_cast<int>(i));
    if (weight < 1 || !key || key->asString().empty()) {
      continue;
    }
    const auto* group = ValueLookup::findMap(&_awardGroups, key->asString());
    // A group without awards or weights is dropped here, so the first draw cannot land on it.
    if (ValueLookup::findList(group, "award_id").empty() || ValueLookup::findList(group, "weight").empty()) {
      continue;
    }
    // Luck counts in whole hundreds: weight 50 becomes 150 at luck 250 and stays 50 at luck 99.
    // The table's first entry is never scaled, so luck shifts the odds to the others; i is the
    // table position, even if entries before it were skipped. Strongly negative luck would turn a
    // weight negative, hence the floor of 0 below.
    const long long scaled = (i > 0 && useLuck) ? weight * (luck / 100 + 1) : weight;
    candidates.push_back({std::max(0LL, scaled), key->asString()});
  }
  return candidates;
}

// Walks the running sum until it reaches r. With weights 100, 300 and 600, r = 400 takes the
// second group and 401 the third; a weight of 0 never wins. The total must be at least 1, which
// both callers check first.
std::string TreasureItemManager::drawGroup(const std::vector<Candidate>& candidates)
{
  long long total = 0;
  for (const auto& candidate : candidates) {
    total += candidate.weight;
  }
  const long long r = RandomSource::getInstance()->getRandomLong(1, total);
  long long sum = 0;
  for (const auto& candidate : candidates) {
    sum += candidate.weight;
    if (sum >= r) {
      return candidate.group;
    }
  }
  return {};
}

const cocos2d::Value* TreasureItemManager::drawAward(const std::string& poolId, int forcedGroup, bool useLuck)
{
  bool poolFound = false;
  const auto candidates = poolCandidates(poolId, useLuck, poolFound);
  if (!poolFound) {
    return nullptr;
  }
  if (candidates.empty()) {
    showMessage("no find poolID");
    return nullptr;
  }
  long long total = 0;
  for (const auto& candidate : candidates) {
    total += candidate.weight;
  }
  // Each candidate starts with a weight of at least 1, so only negative luck can bring the total
  // to 0. drawGroup would then have no valid range to draw from.
  if (total < 1) {
    showMessage("weight equals 0");
    return nullptr;
  }
  std::string key = drawGroup(candidates);
  // Replaces the drawn group only afterwards: the pool must still exist with a positive total, and
  // the random number is used up either way.
  if (forcedGroup != 0) {
    key = std::to_string(forcedGroup);
  }
  if (key.empty()) {
    showMessage("awardString equals empty");
    return nullptr;
  }
  const auto* group = ValueLookup::findMap(&_awardGroups, key);
  const auto& awards = ValueLookup::findList(group, "award_id");
  const auto& weights = ValueLookup::findList(group, "weight");
  // A drawn group was checked in poolCandidates, but a forced one may be unknown or empty.
  if (awards.empty() || weights.empty()) {
    showMessage("awardIDVectorTwo or weightVectorTwo equals empty");
    return nullptr;
  }
  // Awards and weights pair up by index; surplus entries of the longer list are ignored.
  const size_t count = std::min(awards.size(), weights.size());
  long long total2 = 0;
  for (size_t i = 0; i < count; ++i) {
    total2 += std::max(0, ValueLookup::toInt(weights[i]));
  }
  if (total2 < 1) {
    showMessage("weight2 equals 0");
    return nullptr;
  }
  const long long r2 = RandomSource::getInstance()->getRandomLong(1, total2);
  long long sum = 0;
  for (size_t i = 0; i < count; ++i) {
    // Has to clamp just as the total did, or the sum could miss r2.
    sum += std::max(0, ValueLookup::toInt(weights[i]));
    if (sum >= r2) {
      return &awards[i];
    }
  }
  return nullptr;
}

// The mode is ignored, as award pools are the same for all modes.
std::string TreasureItemManager::createNewEquipItemID(int, const std::string& poolId, bool useLuck)
{
  return textOf(drawAward(poolId, 0, useLuck));
}

int TreasureItemManager::rollNewGoodsId(int, int poolId, bool useLuck)
{
  return goodsIdOf(drawAward(std::to_string(poolId), 0, useLuck));
}

// Group 0 forces nothing and leaves an ordinary draw.
std::string TreasureItemManager::createNewEquipItemIDWithUnidentifiedEquip(int, const std::string& poolId, int group,
                                                                           bool useLuck)
{
  return textOf(drawAward(poolId, group, useLuck));
}

// Makes only the first draw, without luck, and returns the group's number, which can later be
// passed as a forced group. 0 stands for an unknown pool or one with nothing to draw.
int TreasureItemManager::createUnidentifiedEquipPoolID(int, const std::string& poolId)
{
  bool poolFound = false;
  const auto candidates = poolCandidates(poolId, false, poolFound);
  long long total = 0;
  for (const auto& candidate : candidates) {
    total += candidate.weight;
  }
  return total < 1 ? 0 : std::atoi(drawGroup(candidates).c_str());
}

// --- table_treasure ---

void TreasureItemManager::initTreasureWingsTable()
{
  // An existing table keeps its row. The updates below have no where clause and the reads take the
  // last row, so all of them count on this single row being there. Its zero positions match no
  // floor.
  if (DataController::tableIsExist(kTreasureTable)) {
    return;
  }
  DataController::excSqlVec({
      {std::string("create table if not exists ") + kTreasureTable +
           " (_treasure_category integer, _treasure_appear1 integer, _treasure_appear2 integer,"
           " _treasure_appear3 integer, _treasure_canget_wings integer)",
       {}},
      {std::string("insert into ") + kTreasureTable + " values (1, 0, 0, 0, 0)", {}},
  });
}

// getInstance creates the table only on its first call, so initTreasureWingsTable has to run again
// before the wings data is used.
void TreasureItemManager::dropTable()
{
  SaveDatabaseSession session;
  if (session.ok() &&
      DBUtil::deleteTable(std::string("drop table if exists ") + kTreasureTable, kTreasureTable) != DBUtil::OK) {
    cocos2d::log("TreasureItemManager: the treasure table was not dropped");
  }
}

void TreasureItemManager::updateTreasureWings(int mode)
{
  if (mode != 1) {
    return;
  }
  auto* random = RandomSource::getInstance();
  // The ranges are 1 to 4, 5 to 7 and 8 to 10, so the three positions within a block of ten floors
  // never coincide.
  const long long appear1 = random->nextUInt32() % 4 + 1;
  const long long appear2 = random->nextUInt32() % 3 + 5;
  const long long appear3 = random->nextUInt32() % 3 + 8;
  // Set together with the stored flag, so that a later commitDataToDB does not write an old value
  // over it.
  _canGetWings = true;
  DataController::excSqlVec({{std::string("update ") + kTreasureTable +
                                  " set _treasure_appear1 = ?, _treasure_appear2 = ?, _treasure_appear3 = ?,"
                                  " _treasure_canget_wings = 1",
                              {appear1, appear2, appear3}}});
}

// A column name cannot be bound as a parameter and goes into the SQL text, so pass fixed names
// only. A failed read gives 0, just like a stored 0.
int TreasureItemManager::readTreasureInt(const char* column)
{
  SaveDatabaseSession session;
  if (!session.ok()) {
    return 0;
  }
  const auto rows = DBUtil::searchData({std::string("select ") + column + " as v from " + kTreasureTable, {}});
  return rows.empty() ? 0 : std::atoi(rows.back().at("v").c_str());
}

bool TreasureItemManager::isWingsBox(int floor)
{
  // Positions run from 1 to 10: display floor 23 is position 3, and 20 gives remainder 0 and
  // becomes 10.
  int position = GameLogic::getDisplayFloor(floor) % 10;
  if (position == 0) {
    position = 10;
  }
  SaveDatabaseSession session;
  if (!session.ok()) {
    return false;
  }
  const auto rows = DBUtil::searchData(
      {std::string("select _treasure_appear1, _treasure_appear2, _treasure_appear3 from ") + kTreasureTable, {}});
  if (rows.empty()) {
    return false;
  }
  // Cells come back as text, so the position is compared as text.
  const std::string text = std::to_string(position);
  const auto& row = rows.back();
  return row.at("_treasure_appear1") == text || row.at("_treasure_appear2") == text ||
         row.at("_treasure_appear3") == text;
}

// True for a new table, whose first row holds 1 here, and false when the row cannot be read.
bool TreasureItemManager::getIsFirstPlayGetWings()
{
  return readTreasureInt("_treasure_category") != 0;
}

void TreasureItemManager::setIsFirstPlayGetWings(bool flag)
{
  DataController::excSqlVec(
      {{std::string("update ") + kTreasureTable + " set _treasure_category = ?", {static_cast<long long>(flag)}}});
}

bool TreasureItemManager::DB_isCanGetWings()
{
  return readTreasureInt("_treasure_canget_wings") != 0;
}

// Writes the row but leaves _canGetWings alone, so the next commitDataToDB replaces this value
// with the one in memory.
void TreasureItemManager::DB_setCanGetWings(bool flag)
{
  SaveDatabaseSession session;
  if (session.ok() && DBUtil::updateData({std::string("update ") + kTreasureTable + " set _treasure_canget_wings = ?",
                                          {static_cast<long long>(flag)}}) != DBUtil::OK) {
    cocos2d::log("TreasureItemManager: the wings flag was not stored");
  }
}

void TreasureItemManager::commitDataToDB()
{
  DB_setCanGetWings(_canGetWings);
}

// The way back from commitDataToDB: loads the stored flag into memory. In other modes the memory
// flag keeps its value, and a commit would still write it.
void TreasureItemManager::updateWingsData(int mode)
{
  if (mode == 1) {
    _canGetWings = DB_isCanGetWings();
  }
}
