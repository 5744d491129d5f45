#pragma once

#include "cocos2d/base/Value.h"
#include "data/DBUtil.h"
#include "web/ActivityData.h"

#include <array>

#include <functional>
#include <optional>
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
  static constexpr const char* kPriceLevelTable = "priceLevel.plist";

  static IapShopDataManage* getInstance();
  // A fresh instance (tables read again).
  static void resetInstance();

  // The rounded price-level amount in the language's currency (CNY for simplified Chinese, else
  // USD); 0 for a level the table does not hold.
  int getPriceLevelAmount(int level) const;
  // The price of a level in the language's currency as the table gives it; none when the table
  // holds none (or refused it on load).
  [[nodiscard]] std::optional<double> getPriceOfLevel(int level) const;
  // "CNY" for simplified Chinese, else "USD".
  static std::string currency();
  int getMonthlyRechargeLimit() const;
  int getSingleRechargeLimit() const;
  void setCouponAmount(int position, const std::string& amount);
  std::vector<int> getCouponAmounts() const { return couponAmounts; }
  void setPurchaseCallback(std::function<void()> callback) { pendingPurchaseCallback = std::move(callback); }
  void setIconPromptCallback(std::function<void(bool)> callback) { iconPromptCallback = std::move(callback); }
  // The purchase-bonus activity (type 1) lives above the shop; its owner installs the look-up.
  void setBonusActivityLookup(std::function<const ActivityData*()> lookup) { bonusActivityLookup = std::move(lookup); }
  // The purchase-bonus activity while it is open; null otherwise.
  const ActivityData* openBonusActivity() const;
  // Extra diamonds the open activity adds to an offer of crystals: (rate / 100 - 1) times them.
  int activityBonusFor(int crystals) const;
  // Simplified Chinese only: a login report (one per real-name reply of the player card) or a
  // logout report; nothing is called back. Identity data is never logged.
  void playerOfficialLoginout(bool login, std::function<void()> unused);
  static constexpr int kAntiAddictionTimeout = 5;

  // Values of a pack's "pack_type".
  enum IapShopType {
    DAILY_PACK = 1,
    COUNTDOWN_PACK = 3,
    UNLIMITED_LINE_PACK = 4,
    DAILY_LISTED_PACK = 5,
    FIRST_PAY_PACK = 6,
    PAY_GIFT_PACK = 8,
    REFILL_PACK_ONE = 11,
    REFILL_PACK_TWO = 12,
  };
  // Values of a pack's "price_type".
  enum PriceType { PRICE_NONE = 0, PRICE_DIAMOND = 1, PRICE_MONEY = 2, PRICE_VIDEO = 3, PRICE_FREE = 4, PRICE_COUPON = 5 };
  static constexpr int kTagLists = 5;
  static constexpr int kDailyDraws = 4;
  static constexpr int kRefillOneLevel = 3;
  static constexpr int kRefillTwoLevel = 6;
  static constexpr const char* kPackTable = "giftPackList.plist";

  cocos2d::ValueMap getPayConfig() const { return payConfig; }
  // The first entry of that pack type, with "id" set; empty when none.
  cocos2d::ValueMap getPackOfType(int type) const;
  cocos2d::ValueMap getPackById(const std::string& id) const;
  // The count at the last position of the id on the shop list; 0 when not listed.
  int getPackPurchasedCount(const std::string& id);
  // The write that adds one to every position of the id, for a grant's own transaction; nothing
  // when the id is not listed.
  SqlBatch addPackPurchasedCountSql(const std::string& id);
  // Builds (force, or no list stored) or renews on a later UTC day the shop list, then the tag lists.
  void getPackList(bool force);
  const std::vector<std::string>& getTagList(int tag) const { return tagLists[static_cast<size_t>(tag - 1)]; }
  // The shop progress the packs' "min" and "max" are matched against.
  static int shopProgress();
  bool hasClaimableFreePack();
  bool isFreePacks() { return hasClaimableFreePack(); }
  // Refill packs 11 and 12: the cumulative recharge reached their level's price, not taken yet.
  bool isPackTypeAvailable(int type);
  void recordPayGiftTime(long long time);
  bool isPayGiftAvailable();
  // Marks the pay gift taken: the write, for a grant's own transaction.
  SqlBatch markPayGiftTakenSql();
  // "id,count;id,count" of a pack's "item" and "num" lists.
  static std::string rewardTextOf(const cocos2d::ValueMap& pack);
  // Bag slots the pack's goods need: an equipment id counts its count, any other id one.
  static int slotsNeededFor(const cocos2d::ValueMap& pack);
  static int intOf(const cocos2d::ValueMap& pack, const std::string& key);

  std::function<void(bool)> iconPromptCallback;
  std::function<const ActivityData*()> bonusActivityLookup;
  cocos2d::ValueMap priceLevel;
  std::function<void()> pendingPurchaseCallback;
  std::vector<int> couponAmounts{60, 180, 300, 680, 1280, 1980, 3280, 6480};
  cocos2d::ValueMap payConfig;

 private:
  IapShopDataManage();
  // Spending of another month number is forgotten (simplified Chinese only).
  static void resetMonthlyRecharge();
  static long long now();
  bool isOpen(const cocos2d::ValueMap& pack, int progress) const;
  std::vector<std::string> drawDailyPacks() const;
  std::vector<std::string> collectDailyListedPacks() const;
  void addPackToTagList(const std::string& id);

  std::array<std::vector<std::string>, kTagLists> tagLists;
};
