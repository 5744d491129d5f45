#pragma once

#include "data/DBUtil.h"

#include <functional>
#include <string>

// The buy paths of the shop's gift packs and the claims of the first-purchase and refill gifts.
// Whatever pays for a pack (diamonds, the bought count, a claim flag) is saved in the transaction
// that grants its goods; coupons and videos, paid elsewhere, first make the goods due
// ("table_reward_due") so a kill leaves them granted once or still due.
namespace GiftPackPurchase {

enum class Result {
  Granted,            // the goods and their payment were saved
  NotGranted,         // the grant did not happen (full bag given up, a failed write)
  Started,            // a coupon change, a video or a store purchase was started; done reports later
  SoldOut,
  NotEnoughDiamonds,  // the "700028" case
  NotEnoughCoupons,   // the "700145" case
  NotClaimable,       // a pay gift that cannot be claimed now ("513066")
  NoPack,
};

using Done = std::function<void(bool granted)>;

constexpr const char* kVideoTag = "ad_video_packs";
// Seconds between a pack's video reward and its goods.
constexpr float kVideoRewardDelay = 0.1f;
constexpr int kNotEnoughDiamondsText = 700028;
constexpr int kNotEnoughCouponsText = 700145;
constexpr int kPayGiftUnavailableText = 513066;
constexpr int kBagFullText = 700126;
constexpr int kInDungeonText = 700122;

// Times a catalogue pack may still be bought; -1 when it has no limit.
int remainingOf(const std::string& packId);
bool isSoldOut(const std::string& packId);

// The buy action of a catalogue pack. done runs once the goods were granted or refused; a money
// pack only hands purchaseCallback to the catalogue and opens the pay dialog (openPay): its goods
// come with the delivery (grantDuePacks).
Result buyPack(const std::string& packId, Done done, std::function<void()> purchaseCallback = {},
               std::function<void()> openPay = {});
// The same for a web gift package of the package list.
Result buyWebPackage(int packageId, Done done, std::function<void()> purchaseCallback = {},
                     std::function<void()> openPay = {});

// Diamonds bought with coupons: the function server takes the coupons first, then the diamonds are
// saved as due and granted from there.
constexpr int kDiamondId = 93002;
Result buyDiamonds(int couponPrice, int diamonds, Done done);

// Packs bought with money whose goods wait in the delivery's due table: each is granted with its
// due row settled in the grant's transaction. done runs per pack.
void grantDuePacks(Done done);

// --- The first-purchase gift and the refill gifts ---
bool canClaimFirstPayGift();
Result claimFirstPayGift(Done done);
// Pack types 11 and 12.
bool canClaimRefill(int type);
Result claimRefill(int type, Done done);

}  // namespace GiftPackPurchase
