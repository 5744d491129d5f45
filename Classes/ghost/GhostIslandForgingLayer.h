#pragma once

#include "ghost/GhostIslandWorkbenchLayer.h"
#include "ghost/GhostWorkbenchRules.h"

#include <functional>
#include <optional>
#include <vector>

// The ghost island's forge: one equipment in the forge slot and the forge button take the soul cost
// and the materials of the recipe for its level and raise it for good (hero equipment of rarity 4
// or 5 to 7, pet equipment of rarity 3 to 4 with 5 % more base values), topping its random
// attributes up to three. The payment and the upgrade are one save transaction.
class GhostIslandForgingLayer : public GhostIslandWorkbenchLayer {
 public:
  static constexpr int kTitleText = 5010126;
  static constexpr int kSoulShortText = 5192222;
  static constexpr int kMaterialShortText = 5192182;
  static constexpr int kGuideStep = 1000076;
  static constexpr int kMaterialSlots = 3;
  static constexpr int kForgeSlot = 0;

  // Counts and pays home resources and items by id (the hero home's payment, installed at start);
  // pay runs inside the forge's transaction.
  struct Resources {
    std::function<int(int id)> count;
    std::function<bool(int id, int amount)> pay;
  };
  static void setResources(Resources resources);

  static GhostIslandForgingLayer* create();

  void forge();
  // The recipe of the forge slot's equipment: its cost and materials; nullopt without a usable one.
  struct Recipe {
    int cost = 0;
    std::vector<GhostWorkbenchRules::Material> materials;
  };
  static std::optional<Recipe> recipeFor(const GoodsData* equipment);
  static int ownedAmount(int id);
  cocos2d::Node* getMaterialView(int index) const;

 protected:
  GhostIslandForgingLayer() = default;
  void buildSlots(cocos2d::Sprite* banner) override;
  bool isEligible(const GoodsData* goods) const override;
  bool canDrag(const GoodsData* goods) const override;
  bool canPickUp(int slot) const override { return slot == kForgeSlot; }
  bool tapSelects(int slot) const override { return slot == kForgeSlot; }
  int slotForDrop(const GoodsData*, int) const override { return kForgeSlot; }
  int currentCost() const override;
  bool actionReady() const override { return getSlotGoods(kForgeSlot) != nullptr; }
  void onActionPressed() override;
  void onSlotsChanged() override { refreshCostAndMaterials(); }
  bool remarksOnDetail() const override { return false; }

 private:
  void refreshCostAndMaterials();
  cocos2d::Node* createMaterialView(int index);

  std::vector<cocos2d::Sprite*> _materialFrames;
  std::vector<cocos2d::Node*> _materialViews;
};
