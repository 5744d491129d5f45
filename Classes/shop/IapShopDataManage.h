#pragma once

#include "cocos2d/base/Value.h"

#include <functional>
#include <string>
#include <vector>

// The purchase shop's catalogue: price levels, the amounts of the currency products, the player's
// age for the minors' limits, and the one-shot callbacks of a delivered purchase.
class IapShopDataManage {
 public:
  static constexpr int kAdultAge = 18;
  static constexpr int kLimitedAge = 16;
  static constexpr int kLimitedMonthly = 200;
  static constexpr int kLimitedSingle = 50;
  static constexpr int kNoLimit = 9999999;
  static constexpr long long kNoMonthStarted = 1400000000;
  static constexpr int kPricePositions = 8;

  static IapShopDataManage* getInstance();
  // A fresh instance (tables read again); only the age is carried over.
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
  // --- The player card and the anti-addiction server (identity data is never logged) ---
  // Reads the card; the callback gets the reply's "status" (0: found), and is not called without one.
  void getPlayerCardInfo(std::function<void(int)> callback, bool dark);
  // Saves age, name and number, then reads the card again; the callback runs after that read.
  void setPlayerCardInfo(int cardAge, const std::string& cardName, const std::string& cardId, std::function<void()> callback);
  // Simplified Chinese only: the real-name check; the callback runs once verified, saved and read back.
  void verifyIdentityInformation(const std::string& cardName, const std::string& cardId, std::function<void()> callback);
  // Simplified Chinese only: a login (one per real-name reply) or logout report; nothing is called back.
  void playerOfficialLoginout(bool login, std::function<void()> unused);
  // The age the player identity's first six characters give today; 0 or less leaves age alone.
  void computeAgeFromPi(const std::string& identity);
  // The years from the birth date the identity carries to the given day (month 1..12).
  static int ageFromPi(const std::string& identity, int year, int month, int day);
  // The account key: the player key right-aligned in 32 characters.
  static std::string accountKey();
  static constexpr int kCardTimeout = 30;
  static constexpr int kAntiAddictionTimeout = 5;

  // No pack claimable without payment is offered yet.
  bool isFreePacks() const { return false; }

  std::function<void(bool)> iconPromptCallback;
  cocos2d::ValueMap priceLevel;
  int age = 0;
  std::string name;
  std::string idCard;
  std::string pi;
  bool loginReportDue = false;
  std::function<void()> pendingPurchaseCallback;
  std::vector<int> couponAmounts{60, 180, 300, 680, 1280, 1980, 3280, 6480};

 private:
  IapShopDataManage();
  // Spending of another month number is forgotten (simplified Chinese only).
  static void resetMonthlyRecharge();
};
