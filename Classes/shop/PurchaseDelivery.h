#pragma once

#include "data/DBUtil.h"
#include "shop/IapProductIds.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

// What one credited purchase gives, as writes for the purchase's own transaction and the steps
// that follow once it committed. Diamonds, the supply, the licence, the first-purchase flags and the
// recharge total are saved with the credit; coupons wait in "vorn_pay_coupon" until the function
// server confirms them; the goods of packs wait in "vorn_pay_pack_due" for the shop screen.
struct DeliveryPlan {
  bool deliverable = true;  // false: nothing can be saved for it now
  SqlBatch writes;
  std::function<void()> afterSaved;
};

namespace PurchaseDelivery {

constexpr const char* kCouponDueTable = "vorn_pay_coupon";
constexpr const char* kPackDueTable = "vorn_pay_pack_due";
constexpr const char* kSentRewardEvent = "IAP_SENT_REWARD";
constexpr const char* kWebPackageSentEvent = "IAP_WEB_PACKAGE_SENT_REWARD";
constexpr const char* kRefreshLayerEvent = "IAP_REFRESH_LAYER";
constexpr const char* kTipsCloseEvent = "IAP_TIPS_LAYER_CLOSE";
constexpr int kPurchaseSound = 142;

[[nodiscard]] bool ensureTables();
// mid is the order's id: it keys the coupon credit and the pack due row; environment is the
// store's (1 production, 2 sandbox), for the analytics of the delivery. A pack callback, when set,
// is told the product type of a delivered pack in place of the two pack events.
DeliveryPlan plan(ProductTypeTemp type, long long time, const std::string& transactionId, int mid, int environment,
                  std::function<void(int)> packCallback = nullptr);

// Price level (1..9) of a price, 0 when none.
int levelOfPrice(int price);

// Coupon credits saved but not confirmed by the function server are sent again (same pay id).
void resendCoupons();
// Packs bought whose goods were not granted yet: (order id, product type), oldest first.
std::vector<std::pair<int, ProductTypeTemp>> duePacks();
SqlStatement settlePackSql(int mid);

// The season pass's paid track lives above the shop: its owner installs the unlock's writes and
// what follows once they are saved. Without it a licence purchase is not credited (it stays
// restorable).
void setLicenceUnlock(std::function<SqlBatch()> writes, std::function<void()> saved);

}  // namespace PurchaseDelivery
