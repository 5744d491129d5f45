/*
 * Turns equipment into currency in two phases. The pieces are first walked to sum their yields and
 * gather their delete statements, with the bag left as it is. A SmithyLedger then commits
 * currencies and deletes together, and only after that do the pieces leave the bag's lists. A
 * piece that fails a check or has no table entry is skipped without stopping the rest.
 */
#include "town/SmeltingYield.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "town/SmithyLedger.h"

#include "cocos2d/base/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace SmeltingYield {

namespace {

constexpr int kSmithyBagList = 1005;

int intAt(const cocos2d::ValueVector& list, size_t index)
{
  return index < list.size() ? list[index].asInt() : 0;
}

}  // namespace

// The fraction is dropped after each piece: two pieces of base 8 at strengthen level 2 (factor
// 2.2) give 17, then 17 + 17.6 = 34, where one sum of 35.2 would give 35.
int addErmn(int total, int base, int strengthenLevel)
{
  const double factor = std::fma(static_cast<double>(strengthenLevel), 0.6, 1.0);
  return static_cast<int>(std::fma(static_cast<double>(base), factor, static_cast<double>(total)));
}

int qualityKey(int quality) { return quality > 4 ? 5 : quality; }

// Keys are decimal strings, so quality 6 at level 30 reads "5", then "30". A missing key, a wrong
// type or a list shorter than two gives no entry, and smelt then keeps the piece.
std::optional<Entry> lookup(const cocos2d::ValueMap& table, int quality, int level)
{
  const auto byQuality = table.find(std::to_string(qualityKey(quality)));
  if (byQuality == table.end() || byQuality->second.getType() != cocos2d::Value::Type::MAP) return std::nullopt;
  const auto& levels = byQuality->second.asValueMap();
  const auto byLevel = levels.find(std::to_string(level));
  if (byLevel == levels.end() || byLevel->second.getType() != cocos2d::Value::Type::VECTOR) return std::nullopt;
  const auto& list = byLevel->second.asValueVector();
  if (list.size() < 2) return std::nullopt;
  return Entry{intAt(list, 0), intAt(list, 1)};
}

Totals smelt(const std::vector<GoodsData*>& pieces, const cocos2d::ValueMap& table, int mode)
{
  EquipmentManager* bag = EquipmentManager::getInstance();
  // cocos2d::Vector retains its elements, so this copy keeps the pieces alive through the deletes
  // at the end.
  const cocos2d::Vector<GoodsData*> eligible = bag->getGoodsVec(kSmithyBagList);
  Totals totals;
  SqlBatch writes;
  std::vector<GoodsData*> taken;
  for (GoodsData* goods : pieces) {
    // Membership compares addresses only, so it comes before the first call on the piece.
    if (!goods || !eligible.contains(goods) || !goods->isEquipment()) continue;
    // A piece listed twice would otherwise be paid for twice.
    if (std::find(taken.begin(), taken.end(), goods) != taken.end()) continue;
    const auto entry = lookup(table, goods->getRare(), goods->level);
    if (!entry) {
      cocos2d::log("smelting: no decompose entry for quality %d level %d; the piece is kept", goods->getRare(), goods->level);
      continue;
    }
    totals.ermn = addErmn(totals.ermn, entry->ermn, goods->getStrengthenLevel());
    totals.erms += entry->erms;
    totals.stones += EquipmentManager::getStrengthenRefund(goods);
    if (bag->getWhriteToDb()) {
      const SqlBatch remove = goods->getDeleteSql(bag->getUseTempTable());
      writes.insert(writes.end(), remove.begin(), remove.end());
    }
    taken.push_back(goods);
  }
  if (taken.empty()) return {};

  SmithyLedger ledger;
  using Currency = GameController::Currency;
  if (totals.ermn > 0) ledger.add(Currency::Ermn, mode, totals.ermn);
  if (totals.erms > 0) ledger.add(Currency::Erms, mode, totals.erms);
  if (totals.stones > 0) ledger.add(Currency::StrengtheningStone, mode, totals.stones);
  if (!ledger.commit(writes)) {
    Totals none;
    none.failed = true;
    return none;
  }

  // Saved: the lists follow without writing again.
  const bool write = bag->getWhriteToDb();
  // With writing on, the rows were already deleted in the ledger's batch, so deleteGoods runs with
  // writing off and the earlier setting is put back.
  bag->setWhriteToDb(false);
  for (GoodsData* goods : taken) (void)bag->deleteGoods(goods, 1);
  bag->setWhriteToDb(write);
  totals.smelted = static_cast<int>(taken.size());
  return totals;
}

}  // namespace SmeltingYield
