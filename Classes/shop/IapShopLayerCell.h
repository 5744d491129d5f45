#pragma once

#include "shop/ShopTapTile.h"

#include <array>
#include <functional>
#include <string>

// A tile of the coupon tab: one coupon pack of the store (products 50101..50108) with its price in
// the language's currency and the first-purchase bonus ribbon. Locked until the shop has its
// coupon amounts; a tap then opens the pay status dialog.
class IapShopLayerCell : public ShopTapTile {
 public:
  struct Pack {
    int priceYuan;
    int priceDollars;
    int amount;
    int bonus;
  };
  static constexpr int kTiers = 8;
  static constexpr int kFirstProduct = 50100;
  static constexpr int kCouponText = 212072;
  static constexpr int kBonusText = 513051;
  static const std::array<Pack, kTiers> kPacks;

  static IapShopLayerCell* create(int tier, bool unused, std::function<void()> purchaseCallback);
  bool init(int tier);
  void initPrice(int index, int row);
  // "￥6.00" in simplified Chinese, "$0.99" otherwise.
  static std::string priceText(int tier);
  // The ribbon's bonus: the pack's amount once more while its first-purchase flag is set.
  static int bonusOf(int tier);
  void setLocked(bool on) { locked = on; }
  bool isLocked() const { return locked; }

  // The tap's purchase: the pay status dialog of the tier's product.
  void tap() override;

 protected:
  bool takesTouches() const override { return !locked; }
  void pressed(bool down) override;

 private:
  IapShopLayerCell() = default;

  cocos2d::Sprite* iconSprite = nullptr;
  cocos2d::Sprite* background = nullptr;
  cocos2d::Label* bonusLabel = nullptr;
  std::function<void()> purchaseCallback;
  bool locked = true;
  int tier = 0;
};

// The bonus ribbon of the shop's tiles ("513051" and +b).
cocos2d::Sprite* addBonusRibbon(cocos2d::Node* cell, int bonus);
