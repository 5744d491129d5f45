#pragma once

#include "ghost/GhostIslandWorkbenchLayer.h"

#include <string>

// The ghost island's suit recast: five suit stones in the banner's five slots (one stack a slot)
// and the recast button give one reward drawn by weight from the row of the recast table
// ("baodianSynthesis.plist") that matches the stones' quality points. Each stone loses one unit in
// the transaction that saves the reward as due, so the stones are never spent without it: a full
// bag keeps the reward due until it fits.
class GhostIslandSuitRecastLayer : public GhostIslandWorkbenchLayer {
 public:
  static constexpr int kTitleText = 5192183;
  static constexpr int kGuideStep = 1000078;
  static constexpr const char* kTable = "baodianSynthesis.plist";
  static constexpr const char* kUnknownMistake = "unknown mistake";
  static constexpr const char* kDuePrefix = "ghost:recast:";

  static GhostIslandSuitRecastLayer* create();

  void doAction();
  // The score of the five slot stones; 0 while a slot is empty.
  int score() const;

 protected:
  GhostIslandSuitRecastLayer() = default;
  void buildSlots(cocos2d::Sprite* banner) override;
  bool isEligible(const GoodsData* goods) const override;
  bool canDrag(const GoodsData* goods) const override { return isEligible(goods); }
  bool canPickUp(int) const override { return true; }
  bool tapSelects(int) const override { return true; }
  int firstBagPage() const override { return 1; }
  int slotForDrop(const GoodsData* goods, int onSlotFrame) const override;
  bool actionReady() const override;
  void onActionPressed() override;

 private:
  // Spends one unit of every slot stone and saves the reward as due, in one commit; the due key.
  std::string spendStonesFor(const std::string& reward);
};
