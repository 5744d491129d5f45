/*
 * Keeps the wheel's daily layout in a two-row table of the save database, with the rules for odds,
 * prices and stone prizes. Row 1 has the bought spins, each area's value and the armed flag; row 2
 * has the refresh time, in the spin-count column, and each area's kind. refreshTurntableData()
 * makes the table if needed, then restores or draws the layout into _areaTypes and _rewardGoods.
 * randomResultArea() searches _blocks instead, so the wheel's sprites have to exist before a
 * result is drawn.
 */
#include "minigames/SpinnerLayer.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "data/RandomSource.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "state/GameController.h"

#include "cocos2d.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {

constexpr int kMainMode = 1;
constexpr int kRowOne = 1;
constexpr int kRowTwo = 2;
// The index is the kind, and the gap from the threshold before it is its chance in percent: kind 1
// has 2, kind 2 has 8, kind 3 has 3. Index 0 only fills the place so that kinds start at 1; rolls
// above 82 are left to kind 10.
const std::vector<int> kKindThresholds = {0, 2, 10, 13, 21, 29, 36, 46, 64, 82};

std::string columns()
{
  std::string list = "_spinner_category integer, _spinner_times integer";
  for (int area = 1; area <= SpinnerLayer::kAreas; ++area) list += ", " + SpinnerLayer::getAreaColumn(area) + " integer";
  return list + ", _spinner_can_rotate integer";
}

SqlStatement insertRow(int category)
{
  std::string names = "_spinner_category, _spinner_times";
  std::string marks = "?, 0";
  for (int area = 1; area <= SpinnerLayer::kAreas; ++area) {
    names += ", " + SpinnerLayer::getAreaColumn(area);
    marks += ", 0";
  }
  return {std::string("insert into ") + SpinnerLayer::kTable + " (" + names + ", _spinner_can_rotate) values (" + marks + ", 1)",
          {static_cast<long long>(category)}};
}

// SQL binds values only, so the column name is pasted into the text and has to come from code. An
// update changes nothing when its row is absent, which is why createTable() inserts both rows.
SqlStatement rowUpdate(const std::string& column, long long value, int category)
{
  return {std::string("update ") + SpinnerLayer::kTable + " set " + column + " = ? where _spinner_category = ?",
          {value, static_cast<long long>(category)}};
}

int read(const std::string& column, int category)
{
  const auto rows = DataController::selectExc(
      {"select " + column + " from " + SpinnerLayer::kTable + " where _spinner_category = ?", {static_cast<long long>(category)}},
      kSaveDatabaseName);
  if (rows.empty() || rows.front().empty()) return 0;
  return static_cast<int>(std::strtoll(rows.front().begin()->second.c_str(), nullptr, 10));
}

bool write(const SqlBatch& batch)
{
  if (DataController::excSqlVec(batch)) return true;
  log("spinner: the wheel's table was not written");
  return false;
}

std::vector<int> zoneIds(const ValueMap& tier, const char* zone)
{
  std::vector<int> ids;
  const auto found = tier.find(zone);
  // asValueMap() and asValueVector() assert on another type, so the type is checked first. An
  // empty list passes through without an error: pick() gives 0, makeGoods() null, and
  // setRewardGoods() skips it.
  if (found == tier.end() || found->second.getType() != Value::Type::MAP) return ids;
  const ValueMap& entry = found->second.asValueMap();
  const auto list = entry.find("rewardID");
  if (list == entry.end() || list->second.getType() != Value::Type::VECTOR) return ids;
  for (const Value& id : list->second.asValueVector()) ids.push_back(id.asInt());
  return ids;
}

int pick(const std::vector<int>& ids)
{
  if (ids.empty()) return 0;
  return ids[RandomSource::getInstance()->nextUInt32() % ids.size()];
}

GoodsData* makeGoods(int goodsId, bool goldPoint)
{
  GoodsData* goods = goodsId > 0 ? EquipmentManager::getInstance()->createGoodsData(kMainMode, goodsId, true, false) : nullptr;
  if (goods && goldPoint) goods->setGoldPoint(true);
  return goods;
}

}  // namespace

std::string SpinnerLayer::getAreaColumn(int area)
{
  if (area < 1 || area > kAreas) area = 1;
  return "_spinner_area" + std::to_string(area);
}

bool SpinnerLayer::createTable()
{
  if (DataController::tableIsExist(kTable)) return false;
  (void)write({{std::string("create table if not exists ") + kTable + " (" + columns() + ")", {}}, insertRow(kRowOne), insertRow(kRowTwo)});
  return true;
}

void SpinnerLayer::dropTable() { (void)write({{std::string("drop table if exists ") + kTable, {}}}); }

int SpinnerLayer::getSpinnerTimes() { return read("_spinner_times", kRowOne); }

void SpinnerLayer::setSpinnerTimes(int times) { (void)write({rowUpdate("_spinner_times", times, kRowOne)}); }

bool SpinnerLayer::getCanRotate() { return read("_spinner_can_rotate", kRowOne) != 0; }

void SpinnerLayer::setCanRotate(bool on) { (void)write({rowUpdate("_spinner_can_rotate", on ? 1 : 0, kRowOne)}); }

bool SpinnerLayer::storeBoughtSpins(int times, bool armed)
{
  return write({rowUpdate("_spinner_times", times, kRowOne), rowUpdate("_spinner_can_rotate", armed ? 1 : 0, kRowOne)});
}

int SpinnerLayer::getRefreshTime() { return read("_spinner_times", kRowTwo); }

void SpinnerLayer::setRefreshTime(long long time) { write({rowUpdate("_spinner_times", time, kRowTwo)}); }

int SpinnerLayer::getAreaType(int area) { return read(getAreaColumn(area), kRowTwo); }

int SpinnerLayer::getAreaValue(int area) { return read(getAreaColumn(area), kRowOne); }

int SpinnerLayer::kindOfRoll(int roll)
{
  // Roll 11 stops at threshold 13, index 3, so it is kind 3. Rolls 83 to 100 pass the last
  // threshold, firstAtLeast() gives -1, and that becomes kind 10.
  const int index = WheelSpin::firstAtLeast(kKindThresholds, roll);
  return index < 0 ? kAreas : index;
}

// Floors 1 to 10 are tier 0 and 11 to 20 tier 1; floor 0 also gives 0, as -1 / 10 truncates to 0.
int SpinnerLayer::tierOf(int floor) { return (floor - 1) / 10; }

std::string SpinnerLayer::tierFile(int difficulty)
{
  if (difficulty < 2 || difficulty > 4) difficulty = 1;
  return "turntableAttribute_" + std::to_string(difficulty) + ".plist";
}

int SpinnerLayer::stoneAmount(int kind, int difficulty)
{
  // Anything but 2 to 4 counts as difficulty 1, as in tierFile(). Difficulty 3 gives 60, 50 and 40
  // stones for kinds 6, 7 and 8.
  if (difficulty < 2 || difficulty > 4) difficulty = 1;
  // Kind 6 is the rarer, larger stone prize; the wheel shows what each grants.
  switch (kind) {
    case kStonesMore: return 30 + 10 * difficulty;
    case kStones: return 20 + 10 * difficulty;
    case kStonesFew: return 10 + 10 * difficulty;
    default: return 0;
  }
}

SpinnerLayer::Price SpinnerLayer::priceOf(int n, int ticketsOwned)
{
  Price price;
  if (n < kFreeSpins) {
    price.amount = 2000 + 500 * n;
    return price;
  }
  price.gold = false;
  // n is at least 5 here, so the price starts at 50 and reaches its cap of 250 at n = 9. One
  // ticket stands for 50 diamonds: n = 7 costs 150 diamonds or 3 tickets. With only 2 tickets
  // owned, tickets stays 0, since the two are not mixed.
  price.amount = std::min(50 * (n - 4), 250);
  if (ticketsOwned >= price.amount / 50) price.tickets = price.amount / 50;
  return price;
}

bool SpinnerLayer::canBuy(int n, bool chinese) { return !chinese || n < kChineseDailyBuys; }

void SpinnerLayer::setRewardGoods(int kind, GoodsData* goods)
{
  if (!goods) return;
  // This retain pairs with the release in clearRewardGoods(). getRewardGoods() hands out a
  // borrowed pointer, which a caller must retain to keep past the next refresh.
  goods->retain();
  _rewardGoods.emplace_back(kind, goods);
}

void SpinnerLayer::clearRewardGoods()
{
  for (auto& [kind, goods] : _rewardGoods) goods->release();
  _rewardGoods.clear();
}

GoodsData* SpinnerLayer::getRewardGoods(int kind) const
{
  for (const auto& [shown, goods] : _rewardGoods) {
    if (shown == kind) return goods;
  }
  return nullptr;
}

bool SpinnerLayer::refreshTurntableData()
{
  clearRewardGoods();
  _areaTypes.clear();
  (void)createTable();
  const long long now = DataController::getNetworkTime();
  // On the same day the stored layout is rebuilt: kRare and kGood are looked up among the stored
  // shop goods by have id, while the other three goods are made again from their goods id.
  if (!DataController::isLaterUtcDay(getRefreshTime(), now)) {
    const cocos2d::Vector<GoodsData*> stored = EquipmentManager::getInstance()->getShopGoodsList(kShopList);
    for (int area = 1; area <= kAreas; ++area) {
      const int kind = getAreaType(area);
      const int value = getAreaValue(area);
      if (kind == kRare || kind == kGood) {
        for (GoodsData* goods : stored) {
          if (goods->getHaveId() != value) continue;
          setRewardGoods(kind, goods);
          break;
        }
      } else if (kind == kItem || kind == kCommon || kind == kCommonSecond) {
        setRewardGoods(kind, makeGoods(value, true));
      }
      // Pushed whether or not goods were found, so that _areaTypes[area - 1] stays the kind of
      // that area.
      _areaTypes.push_back(kind);
    }
    return false;
  }

  GameController* game = GameController::getInstance();
  const int difficulty = game->getUnlockDifficulty(kMainMode);
  const ValueMap file = FileUtils::getInstance()->getValueMapFromFile(tierFile(difficulty));
  const auto tierEntry = file.find(std::to_string(tierOf(game->getMaxFloor(kMainMode, difficulty))));
  const ValueMap tier = tierEntry != file.end() && tierEntry->second.getType() == Value::Type::MAP ? tierEntry->second.asValueMap() : ValueMap();
  const std::vector<int> zone1 = zoneIds(tier, "zone1");
  const int first = pick(zone1);
  int second = pick(zone1);
  // The second common prize differs from the first (a zone of one id keeps it).
  const bool different = std::any_of(zone1.begin(), zone1.end(), [first](int id) { return id != first; });
  while (different && second == first) second = pick(zone1);
  setRewardGoods(kCommon, makeGoods(first, true));
  setRewardGoods(kCommonSecond, makeGoods(second, true));
  setRewardGoods(kGood, makeGoods(pick(zoneIds(tier, "zone2")), false));
  setRewardGoods(kRare, makeGoods(pick(zoneIds(tier, "zone3")), false));
  setRewardGoods(kItem, makeGoods(pick(zoneIds(tier, "zone4")), false));

  // A kind leaves the pool once it is drawn, so each of the ten lands on exactly one area.
  std::vector<int> pool;
  for (int kind = 1; kind <= kAreas; ++kind) pool.push_back(kind);
  // The new day's reset travels in the same batch as the layout: no bought spins, the wheel armed,
  // and now as the refresh time, which later calls compare with to restore instead of drawing
  // again.
  SqlBatch batch{rowUpdate("_spinner_times", 0, kRowOne), rowUpdate("_spinner_can_rotate", 1, kRowOne), rowUpdate("_spinner_times", now, kRowTwo)};
  cocos2d::Vector<GoodsData*> rolled;
  for (int area = 1; area <= kAreas; ++area) {
    const size_t index = RandomSource::getInstance()->nextUInt32() % pool.size();
    const int kind = pool[index];
    pool.erase(pool.begin() + static_cast<long>(index));
    _areaTypes.push_back(kind);
    GoodsData* goods = getRewardGoods(kind);
    // The value follows what the restoring branch expects: have id for kRare and kGood, goods id
    // for other goods, and 0 where the kind has none.
    int value = 0;
    if (goods && (kind == kRare || kind == kGood)) {
      value = goods->getHaveId();
      rolled.pushBack(goods);
    } else if (goods) {
      value = goods->getGoodsId();
    }
    batch.push_back(rowUpdate(getAreaColumn(area), value, kRowOne));
    batch.push_back(rowUpdate(getAreaColumn(area), kind, kRowTwo));
  }
  // The rolled goods first: a layout whose refresh time is written always finds them.
  if (!EquipmentManager::getInstance()->addShopGoods(kShopList, rolled)) log("spinner: the rolled goods were not stored");
  (void)write(batch);
  return true;
}

int SpinnerLayer::randomResultArea()
{
  // The + 1 moves 0..99 to 1..100; a roll of 0 would match index 0, which is no kind.
  const int kind = kindOfRoll(static_cast<int>(RandomSource::getInstance()->nextUInt32() % 100) + 1);
  _resultArea = 1;
  for (size_t i = 0; i < _blocks.size(); ++i) {
    if (_blocks[i]->getTag() == kind) {
      _resultArea = static_cast<int>(i) + 1;
      break;
    }
  }
  return _resultArea;
}
