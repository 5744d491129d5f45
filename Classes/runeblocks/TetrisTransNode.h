#pragma once

#include "runeblocks/TetrisSlotPage.h"

// The transfer page: two slots and a question-marked result over the bag in its transfer mode;
// the button trades the two blocks for a random block of the same rarity.
class TetrisTransNode : public TetrisSlotPage {
 public:
  static constexpr int kNeedTwoText = 5193171;

  static TetrisTransNode* create();
  bool init() override;
  void showView();

 private:
  void transfer();
};
