#pragma once

#include "cocos2d/base/Value.h"

#include <functional>
#include <string>
#include <vector>

// The purchase shop's catalogue: price levels, the amounts of the currency products, the minors'
// limits by the player card's age, and the one-shot callbacks of a delivered purchase.
class IapShopDataManage {
 public:
  static constexpr int kAdultAge = 18;
  static constexpr int kLimitedAge = 16;
  static constexpr int kLimitedMonthly = 200;
  static constexpr int kLimitedSingle = 50;
  static constexpr int kNoLimit = 9999999;
  static constexpr int kPricePositions = 8;

  static IapShopDataManage* getInstance();
  // A fresh instance (tables read again).
  static void resetInstance();

  // The rounded price-level amount in the language's currency (CNY for simplified Chinese, else
  // USD); 0 for a level the table does not hold.
  int getPriceLevelAmount(int level) const;
  int getMonthlyRechargeLimit() const;
  int getSingleRechargeLimit() const;
  void setCouponAmount(int position, const std::string& amount);
  std::vector<int> getCouponAmounts() const { return couponAmounts; }
  void setPurchaseCallback(std::function<void()> callback) { pendingPurchaseCallback = std::move(callback); }
  void setIconPromptCallback(std::function<void(bool)> callback) { iconPromptCallback = std::move(callback); }
  // Simplified Chinese only: a login report (one per real-name reply of the player card) or a
  // logout report; nothing is called back. Identity data is never logged.
  void playerOfficialLoginout(bool login, std::function<void()> unused);
  static constexpr int kAntiAddictionTimeout = 5;

  // No pack claimable without payment is offered yet.
  bool isFreePacks() const { return false; }

  std::function<void(bool)> iconPromptCallback;
  cocos2d::ValueMap priceLevel;
  std::function<void()> pendingPurchaseCallback;
  std::vector<int> couponAmounts{60, 180, 300, 680, 1280, 1980, 3280, 6480};

 private:
  IapShopDataManage();
  // Spending of another month number is forgotten (simplified Chinese only).
  static void resetMonthlyRecharge();
};
