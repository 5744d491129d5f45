#pragma once

#include "ghost/GhostIslandWorkbenchLayer.h"

#include <functional>

// The ghost island's suit inlay: forged hero equipment in the left slot and a suit stone in the
// right one; the inlay button asks, then takes the soul cost ("mosaic") and one unit of the stone
// and gives the equipment the stone's suit in place of any it had (a second question first). The
// payment, the stone and the new suit are one save transaction.
class GhostIslandSuitSetLayer : public GhostIslandWorkbenchLayer {
 public:
  static constexpr int kTitleText = 5192185;
  static constexpr int kConfirmText = 5192253;
  static constexpr int kReplaceText = 5192184;
  static constexpr int kSoulShortText = 5192222;
  static constexpr int kGuideStep = 1000077;
  static constexpr int kEquipmentSlot = 0;
  static constexpr int kStoneSlot = 1;
  static constexpr float kSlotOffset = 72;

  static GhostIslandSuitSetLayer* create();
  // The soul cost of one inlay ("mosaic" of the general configuration); 0 when it is missing.
  static int mosaicCost();

  void doAction();

 protected:
  GhostIslandSuitSetLayer() = default;
  void buildSlots(cocos2d::Sprite* banner) override;
  bool isEligible(const GoodsData* goods) const override;
  bool canDrag(const GoodsData* goods) const override;
  bool canPickUp(int) const override { return true; }
  bool tapSelects(int slot) const override { return slot == kEquipmentSlot; }
  int slotForDrop(const GoodsData* goods, int onSlotFrame) const override;
  int currentCost() const override;
  bool actionReady() const override;
  void onActionPressed() override;

 private:
  void ask(int textId, std::function<void()> onConfirm);
  void inlay();
};
