#pragma once

#include <string>
#include <vector>

// One costume of "equipfashion.plist": the equipment position it dresses, its skin and icon, how
// it is unlocked and the buff it grants while worn. Owned by FashionManager.
struct FashionData {
  enum FashionRareType { kGolden = 3, kOrange = 4, kRare5 = 5, kFashion = 99 };
  // Unlock kind 1: bought with coupons; any other kind is opened by owning goods.
  static constexpr int kBought = 1;

  int id = 0;
  int rare = kGolden;
  int position = 1;
  std::string name;
  std::string skin;
  std::string icon;
  int unlock = 0;
  int open = 2;
  int unlockValue = 0;
  int buff = 0;
  std::vector<std::string> openValue;
  bool isOwned = false;
  bool isWorn = false;

  // Bought with coupons and not owned yet: what the buy step charges for.
  bool isForSale() const { return !isOwned && unlock == kBought; }
};
