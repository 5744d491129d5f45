/*
 * Counts and spends the resources that prices are given in. An id leads to one of three stores: a
 * currency of the game state, the diamond or endless score count, or an owned item. count and pay
 * test the id in the same order, and pay asks count first, so the balance checked belongs to the
 * store that is then reduced. The caller's statements are handed on to that store's write.
 */
#include "home/HomePayment.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "home/HomeIds.h"
#include "items/EquipmentManager.h"
#include "items/ItemData.h"
#include "state/GameController.h"

#include <optional>

namespace {

using Currency = GameController::Currency;
using GrantKind = GameController::GrantKind;

// No value means the id is not a plain currency; count and pay then try diamonds, the endless
// score and, last, the owned items.
std::optional<Currency> currencyOf(int id)
{
  switch (id) {
    case HomeIds::kGold: return Currency::Gold;
    case HomeIds::kErmn: return Currency::Ermn;
    case HomeIds::kErms: return Currency::Erms;
    case HomeIds::kRunesScore: return Currency::RunesScore;
    case HomeIds::kPetBook: return Currency::PetBook;
    case HomeIds::kSlotMachineMoney: return Currency::SlotMachine;
    case HomeIds::kHugeGoldCoin: return Currency::HugeGoldCoin;
    case HomeIds::kStrengtheningStone: return Currency::StrengtheningStone;
    case HomeIds::kModificationHammer: return Currency::ModificationHammer;
    default: return std::nullopt;
  }
}

// Diamonds and the endless score: their spend statement and the caller's writes, one transaction.
bool paySpend(GrantKind kind, int amount, const SqlBatch& alsoWrite)
{
  GameController* game = GameController::getInstance();
  SqlBatch batch;
  // At amount 0 there is no spend statement, yet the caller's writes still run.
  if (amount != 0) {
    const std::optional<SqlStatement> spend = game->grantSql(kind, -amount);
    if (!spend) return false;
    batch.push_back(*spend);
  }
  batch.insert(batch.end(), alsoWrite.begin(), alsoWrite.end());
  if (!batch.empty() && !DataController::excSqlVec(batch)) return false;
  // Reached only after the batch went through; a refused save returns before it.
  if (amount != 0) game->noteGranted(kind, -amount);
  return true;
}

ItemData* ownedItem(int id) { return EquipmentManager::getInstance()->findItemData(HomeIds::kResourceMode, id, false); }

}  // namespace

namespace HomePayment {

int count(int resourceId)
{
  GameController* game = GameController::getInstance();
  if (const std::optional<Currency> currency = currencyOf(resourceId)) {
    return game->getCurrency(*currency, HomeIds::kResourceMode);
  }
  if (resourceId == HomeIds::kDiamond) return game->getDiamond(kSaveDatabaseName);
  if (resourceId == HomeIds::kEndlessScore) return game->getEndlessScore();
  const ItemData* item = ownedItem(resourceId);
  return item ? item->getHaveNum() : 0;
}

bool pay(int resourceId, int amount, const SqlBatch& alsoWrite)
{
  // A negative amount is refused because -amount below would turn it into a credit.
  if (amount < 0 || count(resourceId) < amount) return false;
  GameController* game = GameController::getInstance();
  if (const std::optional<Currency> currency = currencyOf(resourceId)) {
    return game->addCurrencyWith(*currency, HomeIds::kResourceMode, -amount, alsoWrite);
  }
  if (resourceId == HomeIds::kDiamond) return paySpend(GrantKind::Diamond, amount, alsoWrite);
  if (resourceId == HomeIds::kEndlessScore) return paySpend(GrantKind::EndlessScore, amount, alsoWrite);
  ItemData* item = ownedItem(resourceId);
  if (!item) return false;
  if (amount == 0) return alsoWrite.empty() || DataController::excSqlVec(alsoWrite);
  return EquipmentManager::getInstance()->reduceItemWith(item, amount, alsoWrite);
}

}  // namespace HomePayment
