/*
 * Turns drop requests into goods texts and looks up floor rows, relic records and buff
 * descriptions. A request is split into list ids and rolls; each list's row becomes a pool of
 * candidates, which is rolled by its mode and appended to one shared result string. Floor rewards
 * take the same path, with the list id read from the current floor's row. Random numbers come from
 * one source, so the number and order of draws affect each later result.
 */
#include "state/DropListManager.h"

#include "data/BuffTableNames.h"
#include "data/RandomSource.h"
#include "data/TableRange.h"
#include "data/ValueLookup.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace {

std::string textOf(const cocos2d::ValueMap& entry, const char* key)
{
  const auto* value = ValueLookup::find(&entry, key);
  return value ? value->asString() : std::string();
}

// Stated bounds of a drop list: counts of one goods, weights or chances in ten-thousandths, rolls of
// one request.
constexpr const char* kDropListTable = "dropList.plist";
constexpr TableRange kDropCountRange{0, 100000, 0};
constexpr TableRange kDropRateRange{0, 1000000, 0};
constexpr TableRange kRollsRange{0, 100, 0};

std::string joined(const std::vector<std::string>& pieces)
{
  std::string text;
  for (size_t i = 0; i < pieces.size(); ++i) text += (i > 0 ? ";" : "") + pieces[i];
  return text;
}

// One candidate of a drop list.
struct Candidate {
  std::string goodsId;
  int low;
  int up;
  int rate;
};

// The parallel lists of a drop-list entry; elements beyond the shortest list are ignored.
std::vector<Candidate> readPool(const cocos2d::ValueMap& entry)
{
  const auto ids = GameController::split(textOf(entry, "dropid"), ";");
  const auto lows = GameController::split(textOf(entry, "dropNumLow"), ";");
  const auto ups = GameController::split(textOf(entry, "dropNumUp"), ";");
  const auto rates = GameController::split(textOf(entry, "dropRate"), ";");
  const size_t count = std::min({ids.size(), lows.size(), ups.size(), rates.size()});
  std::vector<Candidate> pool;
  for (size_t i = 0; i < count; ++i) {
    // atoi gives 0 for text without a leading number, so a candidate with such a rate is never
    // drawn in either mode.
    pool.push_back({ids[i], std::atoi(lows[i].c_str()), std::atoi(ups[i].c_str()), std::atoi(rates[i].c_str())});
  }
  return pool;
}

uint32_t draw()
{
  return RandomSource::getInstance()->nextUInt32();
}

void append(std::string& result, const Candidate& candidate)
{
  // Drawn even when the count is fixed, so each appended candidate uses exactly one random number.
  const uint32_t y = draw();
  int count = candidate.low;
  if (candidate.up > candidate.low) {
    // Both ends are included: low 2 and up 5 give a span of 4, and y = 10 yields 2 + 10 % 4 = 4.
    // The subtraction is widened so that it cannot overflow int.
    const auto span = static_cast<uint32_t>(static_cast<long long>(candidate.up) - candidate.low + 1);
    count = static_cast<int>(candidate.low + static_cast<long long>(y % span));
  }
  if (!result.empty()) {
    result += ";";
  }
  result += candidate.goodsId + "," + std::to_string(count);
}

// One weighted pick; negative rates weigh nothing. -1 when the pool weighs nothing.
int pickWeighted(const std::vector<Candidate>& pool)
{
  long long total = 0;
  for (const auto& candidate : pool) {
    total += std::max(0, candidate.rate);
  }
  // Returning here avoids a modulo by zero and uses no random number.
  if (total <= 0) {
    return -1;
  }
  // r lies in 1..total and the first running sum to reach it wins. With rates 30, 0 and 70, r = 30
  // picks the first candidate and r = 31 the third; the zero rate adds nothing to the sum and is
  // never picked.
  const long long r = static_cast<long long>(draw() % static_cast<uint64_t>(total)) + 1;
  long long sum = 0;
  for (size_t i = 0; i < pool.size(); ++i) {
    sum += std::max(0, pool[i].rate);
    if (sum >= r) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Mode 1 picks one candidate per roll, mode 2 tests each candidate on its own in every roll, and a
// missing or other mode adds nothing. keep matters only in mode 1.
void rollList(const cocos2d::ValueMap& entry, int rolls, bool keep, std::string& result)
{
  const auto* modeValue = ValueLookup::find(&entry, "mode");
  const int mode = modeValue ? ValueLookup::toInt(*modeValue) : 0;
  auto pool = readPool(entry);
  for (int roll = 0; roll < rolls; ++roll) {
    if (mode == 1) {
      const int picked = pickWeighted(pool);
      if (picked < 0) {
        return;
      }
      // Copied, because the erase below would invalidate a reference into the pool.
      const Candidate candidate = pool[picked];
      if (!keep) {
        // The pool is local to this call, so three candidates give at most three drops however
        // many rolls are asked, and the next request element starts with a full pool.
        pool.erase(pool.begin() + picked);
      }
      append(result, candidate);
    } else if (mode == 2) {
      for (const auto& candidate : pool) {
        // The roll lies in 1..10000: rate 2500 passes on 1 to 2500, rate 10000 always passes and
        // rate 0 never does.
        if (candidate.rate >= static_cast<int>(draw() % 10000) + 1) {
          append(result, candidate);
        }
      }
    } else {
      return;
    }
  }
}

std::string signedForm(int value, const std::string& magnitude)
{
  return (value < 1 ? "  -" : "  +") + magnitude + "  ";
}

}  // namespace

cocos2d::ValueMap DropListManager::checkedDropList(cocos2d::ValueMap table)
{
  for (auto& [id, entry] : table) {
    if (entry.getType() != cocos2d::Value::Type::MAP) continue;
    cocos2d::ValueMap& row = entry.asValueMap();
    if (!ValueLookup::find(&row, "dropRate")) continue;
    const auto lows = GameController::split(textOf(row, "dropNumLow"), ";");
    const auto ups = GameController::split(textOf(row, "dropNumUp"), ";");
    auto rates = GameController::split(textOf(row, "dropRate"), ";");
    bool changed = false;
    for (size_t i = 0; i < rates.size(); ++i) {
      const std::string piece = id + ", piece " + std::to_string(i + 1);
      bool whole = true;
      using Piece = std::tuple<const std::vector<std::string>*, std::string, TableRange>;
      for (const auto& [list, key, range] : {Piece{&lows, "dropNumLow", kDropCountRange},
                                             Piece{&ups, "dropNumUp", kDropCountRange},
                                             Piece{&rates, "dropRate", kDropRateRange}}) {
        // The lists may differ in length, so a missing piece is skipped, not refused.
        if (i >= list->size()) continue;
        cocos2d::ValueMap cell{{key, cocos2d::Value((*list)[i])}};
        // keepCell stands left of the && so that the remaining columns are still checked after one
        // has been refused.
        whole = range.keepCell(cell, key, kDropListTable, piece) && whole;
      }
      if (!whole) {
        // Zeroing the rate instead of removing the piece keeps the parallel lists aligned by
        // index.
        rates[i] = "0";  // a candidate with a refused number is never drawn
        changed = true;
      }
    }
    if (changed) row["dropRate"] = cocos2d::Value(joined(rates));
  }
  return table;
}

DropListManager* DropListManager::getInstance()
{
  static DropListManager instance;
  return &instance;
}

std::string DropListManager::parsingNewDorpData(const std::string& dropRequest, bool keep)
{
  std::string result;
  const auto& lists = GameController::getInstance()->getConfigTable("dropList.plist");
  for (const auto& element : GameController::split(dropRequest, ";")) {
    const auto pieces = GameController::split(element, ",");
    // A malformed element or an unknown list id is skipped and the rest still roll: "7,2;x;9,1"
    // rolls list 7 twice, then list 9 once.
    if (pieces.size() != 2) {
      continue;
    }
    if (const auto* entry = ValueLookup::findMap(&lists, pieces[0])) {
      const int rolls = kRollsRange.apply(std::atoi(pieces[1].c_str()), "drop request", pieces[0], "rolls");
      rollList(*entry, rolls, keep, result);
    }
  }
  return result;
}

std::string DropListManager::getDownstairsChoiceConsume(const std::string& key)
{
  auto* game = GameController::getInstance();
  int index = 1;
  if (game->getChooseVornMode() == 2) {
    index = game->getChooseDifficulty(2) == 1 ? 1 : 3;
  } else {
    const int difficulty = game->getChooseDifficulty(1);
    index = difficulty >= 2 && difficulty <= 4 ? difficulty : 1;
  }
  const int floor = game->getCurrentFloor();
  // Each index owns a block of 100 row ids: floor 7 with index 3 reads row 207. Floor 101 with
  // index 1 would read row 101, which belongs to floor 1 of index 2.
  if (floor > 100) {
    return {};
  }
  const auto& floors = game->getConfigTable("downstairsChoice.plist");
  const auto* value = ValueLookup::find(ValueLookup::findMap(&floors, std::to_string(floor + index * 100 - 100)), key);
  return value ? value->asString() : std::string();
}

std::string DropListManager::getDownstairsChoiceReward()
{
  const std::string listId = getDownstairsChoiceConsume("dropListID");
  // With keep off, two rolls of a mode 1 list cannot draw the same candidate twice.
  return listId.empty() ? std::string() : parsingNewDorpData(listId + ",2", false);
}

void DropListManager::refreshRelicBox(const cocos2d::Vec2& cell, int relicId)
{
  auto* game = GameController::getInstance();
  if (game->getLocation() != 2 || game->getChooseVornMode() != 1) {
    return;
  }
  // Leaves before anything is recorded, so the relic can still drop once a placer is set.
  if (!_relicPlacer) {
    cocos2d::log("DropListManager: no floor to place relic %d on", relicId);
    return;
  }
  const std::string record = std::to_string(game->getChooseDifficulty(1)) + ";" +
                             std::to_string(game->getCurrentFloor()) + ";" + std::to_string(relicId);
  const std::string found = game->getFindRelicIds();
  // Whole records are compared, since a substring search would find "1;5;3" inside "1;5;30". The
  // relic id is part of the record, so a different relic on the same floor counts as new.
  const auto records = GameController::split(found, "_");
  if (std::find(records.begin(), records.end(), record) != records.end()) {
    return;
  }
  _relicPlacer(cell + cocos2d::Vec2(1, 1), record);
  game->setFindRelicIds(found.empty() ? record : found + "_" + record);
}

// The result refers to a stored table, so do not hold it across a replacement or clearing of the
// overrides.
const cocos2d::ValueMap& DropListManager::getVornEventBuffConf(int buffId)
{
  const char* name = bufftables::tableForBuffId(buffId);
  const auto found = _buffOverrides.find(name);
  return found != _buffOverrides.end() ? found->second : GameController::getInstance()->getConfigTable(name);
}

void DropListManager::overrideBuffTable(const std::string& tableName, cocos2d::ValueMap table)
{
  _buffOverrides[tableName] = std::move(table);
}

std::string DropListManager::getItemOrBuffName(int buffId)
{
  if (buffId == 0) {
    return {};
  }
  const auto* entry = ValueLookup::findMap(&getVornEventBuffConf(buffId), std::to_string(buffId));
  // An id without a buff row is treated as a goods id, and gives empty text while no name source
  // is set.
  if (!entry) {
    return _goodsNameSource ? _goodsNameSource(buffId) : std::string();
  }
  const auto first = [entry](const char* key) -> const cocos2d::Value* {
    const auto* list = ValueLookup::find(entry, key);
    if (!list || list->getType() != cocos2d::Value::Type::VECTOR || list->asValueVector().empty()) {
      return nullptr;
    }
    return &list->asValueVector().front();
  };
  const auto* des = first("target_des");
  const auto* value = first("target_value");
  const auto* value2 = first("target_value2");
  const auto* type = first("des_type");
  // All four lists must have a first element, even for types that use fewer values.
  if (!des || !value || !value2 || !type) {
    return {};
  }
  const std::string format = LocalString::getLocalString(des->asString());
  const int p = ValueLookup::toInt(*value);
  const int q = ValueLookup::toInt(*value2);
  switch (ValueLookup::toInt(*type)) {
    case 0:
      return format;
    case 3:
      return SafeFormat::fill(format, {std::to_string(p)});
    case 1:
    case 2: {
      const std::string unit = ValueLookup::toInt(*type) == 2 ? "%" : "";
      // The magnitude is unsigned because signedForm adds the sign: -5 of type 2 becomes "  -5%
      // ". Widening before llabs keeps the smallest int representable.
      const std::string a = signedForm(p, std::to_string(std::llabs(static_cast<long long>(p))) + unit);
      const std::string b = signedForm(q, std::to_string(std::llabs(static_cast<long long>(q))) + unit);
      // A zero second value is left out, so the format is filled with one argument.
      return q != 0 ? SafeFormat::fill(format, {a, b}) : SafeFormat::fill(format, {a});
    }
    default:
      return {};
  }
}
