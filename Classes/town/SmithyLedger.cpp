/*
 * Collects currency and diamond changes, then applies them together with the caller's goods
 * statements. commit takes one of three routes: a lone currency goes to the controller, a
 * controller with writing off gets direct additions, and the rest becomes one batch of statements.
 * It does not clear the collected changes, so each payment needs a fresh ledger.
 */
#include "town/SmithyLedger.h"

#include "data/DataController.h"

#include "cocos2d/base/Log.h"

#include <algorithm>

void SmithyLedger::add(GameController::Currency currency, int mode, int delta)
{
  if (delta != 0) _changes.push_back({currency, mode, delta});
}

bool SmithyLedger::commit(const SqlBatch& goodsWrites)
{
  GameController* game = GameController::getInstance();
  // One currency and no diamonds: the controller's own transaction also reports the spending.
  if (_diamonds == 0 && _changes.size() == 1) {
    const Change& change = _changes.front();
    return game->addCurrencyWith(change.currency, change.mode, change.delta, goodsWrites);
  }
  if (!game->getWhriteToDb()) {
    // The goods statements go first, so their failure leaves the balances as they were.
    if (!goodsWrites.empty() && !DataController::excSqlVec(goodsWrites)) return false;
    for (const Change& change : _changes) game->addCurrency(change.currency, change.mode, change.delta);
    if (_diamonds != 0) game->addDiamond(_diamonds);
    return true;
  }
  SqlBatch batch = goodsWrites;
  for (const Change& change : _changes) {
    // The row gets the new balance, not the difference, and never less than zero: 30 with a change
    // of -50 is written as 0. Whether the player can afford it must be checked before.
    const int value = std::max(0, game->getCurrency(change.currency, change.mode) + change.delta);
    const SqlBatch write = game->collectWrites(
        [&] { (void)game->setCurrencyToDb(change.currency, change.mode, value, game->getUseTempTable()); });
    batch.insert(batch.end(), write.begin(), write.end());
  }
  if (_diamonds != 0) {
    const auto diamonds = game->grantSql(GameController::GrantKind::Diamond, _diamonds);
    if (!diamonds) {
      cocos2d::log("smithy: the diamonds could not be read; nothing was changed");
      return false;
    }
    batch.push_back(*diamonds);
  }
  if (!batch.empty() && !DataController::excSqlVec(batch)) {
    cocos2d::log("smithy: the change could not be saved; nothing was changed");
    return false;
  }
  // Saved: each balance is read back and announced.
  for (const Change& change : _changes) game->addCurrency(change.currency, change.mode, 0);
  if (_diamonds != 0) game->noteGranted(GameController::GrantKind::Diamond, _diamonds);
  return true;
}
