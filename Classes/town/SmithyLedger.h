#pragma once

#include "data/DBUtil.h"
#include "state/GameController.h"

#include <vector>

// Currency changes that pay for (or are earned by) a change of goods, written in one transaction
// with that change's rows, so a kill never leaves one without the other. The balances are
// announced only after the commit.
class SmithyLedger {
 public:
  void add(GameController::Currency currency, int mode, int delta);
  void addDiamonds(int delta) { _diamonds += delta; }
  bool empty() const { return _changes.empty() && _diamonds == 0; }

  // False (nothing written, nothing announced) when the transaction failed.
  [[nodiscard]] bool commit(const SqlBatch& goodsWrites);

 private:
  struct Change {
    GameController::Currency currency;
    int mode;
    int delta;
  };
  std::vector<Change> _changes;
  int _diamonds = 0;
};
