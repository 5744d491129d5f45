#pragma once

#include "cocos2d.h"

#include <array>

// A tile of the diamond tab: diamonds for coupons. A tap spends the coupons on the function server
// (the player confirms first); the diamonds are granted once the server took them.
class IapCrystalCell : public cocos2d::Node {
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

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

 private:
  IapCrystalCell() = default;

  cocos2d::Sprite* crystal = nullptr;
  cocos2d::Sprite* background = nullptr;
  cocos2d::Vec2 touchStart;
  bool tapped = false;
  int tier = 0;
  cocos2d::Label* amountLabel = nullptr;
  int crystalAmount = 250;
  int bonusAmount = 0;
  int couponPrice = 50;
};
