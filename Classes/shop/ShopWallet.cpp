/*
 * Reads balances, prepares the statements that change them, and updates the game state afterwards.
 * A caller puts the batch from changeSql into its own transaction, commits, and then calls changed
 * with the same kind, mode and amount. keptInMemory decides in both steps who makes the change:
 * the batch, or the game state itself.
 */
#include "shop/ShopWallet.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "state/GameController.h"
#include "state/GameControllerColumns.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Place {
  std::string table;
  const char* column;
  bool byId;
};

// Gold and soul fire follow getUseTempTable to the run's table, whereas diamonds and dream score
// have a fixed one. Mode matters for gold alone, where 2 selects a separate column.
Place placeOf(ShopWallet::Kind kind, int mode)
{
  GameController* game = GameController::getInstance();
  const std::string gameTable = DataController::makeTableName(GameColumns::TABLE_GAME_CONTROLLER, game->getUseTempTable());
  switch (kind) {
    case ShopWallet::Kind::Diamond: return {GameColumns::TABLE_ROOT, GameColumns::_gems, false};
    case ShopWallet::Kind::DreamScore: return {GameColumns::TABLE_GAME_CONTROLLER, GameColumns::COL_NAME_DREAM_SCORE, true};
    case ShopWallet::Kind::SoulFire: return {gameTable, GameColumns::COL_NAME_SOUL_CURRENCY, true};
    case ShopWallet::Kind::Gold: break;
  }
  return {gameTable, mode == 2 ? GameColumns::COL_NAME_GOLD_DREAM : GameColumns::_gold, true};
}

}  // namespace

// Diamonds and dream score are never kept in memory, so their changes go through the batch even
// during a run.
bool ShopWallet::keptInMemory(Kind kind)
{
  return (kind == Kind::Gold || kind == Kind::SoulFire) && !GameController::getInstance()->getWhriteToDb();
}

int ShopWallet::balance(Kind kind, int mode)
{
  GameController* game = GameController::getInstance();
  switch (kind) {
    case Kind::Diamond: return game->getDiamond(kSaveDatabaseName);
    case Kind::DreamScore: return game->getDreamScore();
    case Kind::SoulFire: return game->getSoulCurrency(mode);
    case Kind::Gold: break;
  }
  return game->getGold(mode);
}

std::optional<SqlBatch> ShopWallet::changeSql(Kind kind, int mode, int amount)
{
  if (keptInMemory(kind)) return SqlBatch{};
  GameController* game = GameController::getInstance();
  // The dream mode's gold lives only in the run's copy.
  if (kind == Kind::Gold && mode == 2 && !game->getUseTempTable()) return SqlBatch{};
  const Place place = placeOf(kind, mode);
  const std::string where = place.byId ? " where _id = 1" : "";
  const auto rows =
      DataController::selectExc({std::string("select ") + place.column + " from " + place.table + where, {}}, kSaveDatabaseName);
  // Nullopt tells the caller to give up, unlike an empty batch, which means that there is nothing
  // to write here.
  if (rows.empty() || rows.front().empty()) return std::nullopt;
  const int stored = std::atoi(rows.front().begin()->second.c_str());
  // The update stores a finished value, not a difference: 100 with -30 writes 70, and 30 with -50
  // writes 0. Two batches for one balance must therefore not be prepared before the first has run,
  // or the second would overwrite it.
  const long long value = std::max(0, stored + amount);
  return SqlBatch{{"update " + place.table + " set " + place.column + " = ?" + where, {value}}};
}

void ShopWallet::changed(Kind kind, int mode, int amount)
{
  GameController* game = GameController::getInstance();
  const bool memory = keptInMemory(kind);
  // A change of 0 reads the stored balance again and announces it; in a run the change itself is made.
  const int change = memory ? amount : 0;
  switch (kind) {
    case Kind::Diamond: game->addDiamond(0); break;
    case Kind::DreamScore: game->addDreamScore(0); break;
    case Kind::SoulFire: game->addSoulCurrency(mode == 2 ? 2 : 1, change); break;
    case Kind::Gold:
      game->addGold(mode, change);
      // Gold saved by the shop's own writes counts as spent or earned all the same.
      if (!memory) game->noteCurrencyChanged(GameController::Currency::Gold, amount);
      break;
  }
}
