#pragma once

#include "shop/ShopTapTile.h"

#include <array>

// A tile of the diamond tab: diamonds for coupons. A tap spends the coupons on the function server
// (the player confirms first); the diamonds are granted once the server took them.
class IapCrystalCell : public ShopTapTile {
 public:
  struct Offer {
    int crystals;
    int coupons;
    int bonus;
    int nudge;
  };
  static constexpr int kTiers = 6;
  static constexpr int kDiamondText = 212063;
  static const std::array<Offer, kTiers> kOffers;

  static IapCrystalCell* create(int tier);
  bool init(int tier);
  // The tap's purchase: the not-enough dialog or the coupon spending.
  void buy();

  int getCrystalAmount() const { return crystalAmount; }
  int getBonusAmount() const { return bonusAmount; }
  int getCouponPrice() const { return couponPrice; }

 protected:
  void pressed(bool down) override { skeleton->setScale(down ? 0.8f : 0.7f); }
  void tap() override { buy(); }

 private:
  IapCrystalCell() = default;

  cocos2d::Node* skeleton = nullptr;  // the crystal animation, or its sheet picture without one
  cocos2d::Sprite* background = nullptr;
  int tier = 0;
  cocos2d::Label* amountLabel = nullptr;
  int crystalAmount = 250;
  int bonusAmount = 0;
  int couponPrice = 50;
};
