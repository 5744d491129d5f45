#pragma once

#include "data/DBUtil.h"

#include <optional>

// The balances a shop charges and credits, written inside the shop's own transaction.
class ShopWallet {
 public:
  enum class Kind { Gold, Diamond, DreamScore, SoulFire };

  static int balance(Kind kind, int mode);
  // The write that moves a balance by amount (clamped at 0), for the caller's transaction; empty
  // while the run keeps the balance in memory. Nullopt when the balance could not be read.
  [[nodiscard]] static std::optional<SqlBatch> changeSql(Kind kind, int mode, int amount);
  // After that transaction committed: the game state's caches follow and the change is announced.
  static void changed(Kind kind, int mode, int amount);
  // Whether the balance lives in the game state's memory only (a run saves it later).
  static bool keptInMemory(Kind kind);
};
