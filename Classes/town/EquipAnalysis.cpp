/*
 * Trades one piece of equipment for a newly drawn one. analyse() runs its checks in order and
 * returns at the first that fails; up to the save it only gathers SQL for the old piece and the
 * price, which addGoodsListWith() then stores along with the new piece. The lists and balances in
 * memory follow after that save has succeeded, so a failed save needs no undoing.
 */
#include "town/EquipAnalysis.h"

#include "items/EquipmentData.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "state/GameController.h"

#include "cocos2d/base/Log.h"

#include <string>

namespace EquipAnalysis {

namespace {

constexpr int kSmithyBagList = 1005;

int intOf(const cocos2d::ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found == row.end() ? 0 : found->second.asInt();
}

}  // namespace

// The table is nested by level and then quality, both as text keys. A missing entry gives a cost
// of all zeros, which passes the balance check in analyse() but has no prize pool, so the result
// there is NoAward.
Cost costOf(const cocos2d::ValueMap& repair, int level, int quality)
{
  const auto byLevel = repair.find(std::to_string(level));
  if (byLevel == repair.end() || byLevel->second.getType() != cocos2d::Value::Type::MAP) return {};
  const auto& rows = byLevel->second.asValueMap();
  const auto byQuality = rows.find(std::to_string(quality));
  if (byQuality == rows.end() || byQuality->second.getType() != cocos2d::Value::Type::MAP) return {};
  const auto& row = byQuality->second.asValueMap();
  return {intOf(row, "normal_material"), intOf(row, "high_material"), intOf(row, "prize")};
}

Result analyse(GoodsData* piece, const cocos2d::ValueMap& repair, int mode, const PoolDraw& draw)
{
  Result result;
  EquipmentManager* bag = EquipmentManager::getInstance();
  GameController* game = GameController::getInstance();
  if (!piece || !piece->isEquipment() || piece->getRare() <= 0 || !bag->getGoodsVec(kSmithyBagList).contains(piece)) {
    return result;
  }
  result.cost = costOf(repair, piece->level, piece->getRare());
  if (game->getErmn(mode) < result.cost.ermn || game->getErms(mode) < result.cost.erms) {
    result.outcome = Outcome::NotEnough;
    return result;
  }
  auto* equipment = dynamic_cast<EquipmentData*>(piece);
  const int subPool = equipment ? equipment->getNewPool() : 0;
  // With an empty draw function or no pool the id is 0, and no piece is created.
  const int goodsId = draw && result.cost.prize > 0 ? draw(result.cost.prize, subPool) : 0;
  GoodsData* made = goodsId > 0 ? bag->createGoodsData(mode, goodsId, true, false) : nullptr;
  if (!made) {
    result.outcome = Outcome::NoAward;
    return result;
  }
  made->changeHaveNum(1);
  made->setGoldPoint(true);

  // The old piece's removal and the payment are the extra writes of the new piece's transaction.
  SqlBatch writes;
  if (bag->getWhriteToDb()) writes = piece->getDeleteSql(bag->getUseTempTable());
  {
    // The statements carry the new balance, not the difference: 500 held at a cost of 120 is
    // written as 380.
    const SqlBatch currency = game->collectWrites([&] {
      if (result.cost.ermn > 0) {
        (void)game->setCurrencyToDb(GameController::Currency::Ermn, mode, game->getErmn(mode) - result.cost.ermn,
                                    game->getUseTempTable());
      }
      if (result.cost.erms > 0) {
        (void)game->setCurrencyToDb(GameController::Currency::Erms, mode, game->getErms(mode) - result.cost.erms,
                                    game->getUseTempTable());
      }
    });
    writes.insert(writes.end(), currency.begin(), currency.end());
  }
  cocos2d::Vector<GoodsData*> list;
  list.pushBack(made);
  // The old piece has not left the bag yet at this point.
  if (!bag->hasBagSpaceFor(list)) {
    result.outcome = Outcome::BagFull;
    return result;
  }
  if (!bag->addGoodsListWith(mode, list, true, writes)) {
    cocos2d::log("analysis: the new piece could not be saved; nothing was taken");
    result.outcome = Outcome::SaveFailed;
    return result;
  }
  // Saved: the old piece leaves the lists, the balances are announced.
  piece->retain();
  // The delete statement was already part of the saved batch, so writing is switched off while
  // deleteGoods() updates the lists, then put back to its former value. The retain around it keeps
  // the piece valid if the lists held the last reference.
  const bool write = bag->getWhriteToDb();
  bag->setWhriteToDb(false);
  (void)bag->deleteGoods(piece, 1);
  bag->setWhriteToDb(write);
  piece->release();
  if (game->getWhriteToDb()) {
    // With writing on, the price is already in the saved balances, so a change of 0 is passed;
    // without it, the cost is subtracted here.
    if (result.cost.ermn > 0) game->addErmn(mode, 0);
    if (result.cost.erms > 0) game->addErms(mode, 0);
  } else {
    if (result.cost.ermn > 0) game->addErmn(mode, -result.cost.ermn);
    if (result.cost.erms > 0) game->addErms(mode, -result.cost.erms);
  }
  // Prefers the instance the bag holds under this id and falls back to the created one.
  result.made = bag->findBagEquipmentByHaveId(made->getHaveId());
  if (!result.made) result.made = made;
  result.outcome = Outcome::Analysed;
  return result;
}

}  // namespace EquipAnalysis
