/*
 * Sells and grants packs so that goods and payment are saved together. Diamond, free and claimed
 * packs gather their SQL writes and commit them with the goods through grantWith. Coupons and
 * videos are settled elsewhere, so grantPaidElsewhere first saves a due row and then grants from
 * it. Money packs only open the payment, and grantDuePacks hands out their goods later. A refusal
 * is returned at once without calling done; after Started the outcome comes through done, except
 * for a money pack.
 */
#include "shop/GiftPackPurchase.h"

#include "data/DataController.h"
#include "data/HeaderStringConstants.h"
#include "items/EquipmentManager.h"
#include "items/MultifunctionControlManager.h"
#include "pets/PetManager.h"
#include "services/AnalyticsManager.h"
#include "services/EventAnalytics.h"
#include "services/PelmoraADBridge.h"
#include "shop/IapShopDataManage.h"
#include "shop/PayUtil.h"
#include "shop/PurchaseDelivery.h"
#include "state/GameController.h"
#include "web/GiftPackageManager.h"
#include "web/CouponRefund.h"
#include "web/WebRequestController.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"

#include <cstdlib>
#include <ctime>

namespace GiftPackPurchase {
namespace {

using Shop = IapShopDataManage;

MultifunctionControlManager* grants() { return MultifunctionControlManager::getInstance(); }

// An empty Done is allowed. Calling one directly would throw std::bad_function_call, so the paths
// here report through this check.
void tell(const Done& done, bool granted)
{
  if (done) done(granted);
}

// A granted pack is reported with its goods; the first-purchase pack also logs its claim.
Done reported(int productId, const std::string& text, bool firstPayGift, Done done)
{
  // The wrapper reports before it passes the outcome on, and a refused grant goes through to the
  // caller without being reported.
  return [productId, text, firstPayGift, done](bool ok) {
    if (ok) {
      AnalyticsManager::getInstance()->trackPurchaseItems(productId, PayUtil::getInstance()->sandboxKind,
                                                          AnalyticsManager::kDeliveryGoods, text);
      if (firstPayGift) logUserAction(AnalyticsCodes::kUserActionFirstPayGift);
    }
    tell(done, ok);
  };
}

// A pack's pet is saved by the writes that pay for the pack; once they are kept the game takes it up.
void addPetWrites(int pet, SqlBatch& writes)
{
  // Pet 0 means the pack has none. The pet's statements go at the end of the batch, so a diamond
  // pack commits its spend, its bought count and then its pet along with the goods.
  if (pet == 0) return;
  const SqlBatch save = PetManager::getInstance()->newPetSql(pet, false);
  writes.insert(writes.end(), save.begin(), save.end());
}

void takeUpPet(int pet)
{
  // The pet's row is already saved when this runs, so a failure is only logged and does not change
  // what done is told.
  if (pet != 0 && !PetManager::getInstance()->obtainPet(pet, false)) cocos2d::log("shop: pack pet %d not found", pet);
}

// Grants the text and the pet with the writes that pay for them, in one transaction.
void grantWith(const std::string& text, SqlBatch payment, Done done, int pet = 0)
{
  addPetWrites(pet, payment);
  grants()->getRewardAndViewWith(text, [done, pet](bool ok) {
    // The pet is taken up before done runs, so a screen that done rebuilds already finds it in the
    // game.
    if (ok) takeUpPet(pet);
    tell(done, ok);
  }, false, MultifunctionControlManager::kGrantAndView, false, std::move(payment));
}

// A payment made elsewhere (a coupon change, a video): the goods become due with what records the
// payment, then are granted from the due row. False when they could not be saved (done told so).
// The pet is saved with the due row.
bool grantPaidElsewhere(const std::string& what, const std::string& text, const SqlBatch& record, Done done, int pet = 0)
{
  static int serial = 0;
  // The due row is later found by this string alone, so each payment needs its own. The time
  // separates runs of the game and the serial separates payments within one second: two videos for
  // pack 7 in second T give "pack:7:video:T:1" and "pack:7:video:T:2".
  const std::string source = what + ":" + std::to_string(static_cast<long long>(std::time(nullptr))) + ":" + std::to_string(++serial);
  SqlBatch writes = record;
  addPetWrites(pet, writes);
  // The return value tells whether the goods are owed, not whether they reached the bag. On false
  // the coupon paths give the coupons back. On true they must not, even if the grant below fails,
  // because the due row still stands for the goods.
  if (!grants()->addDueReward(source, text, writes)) {
    cocos2d::log("shop: a paid pack could not be saved as due");
    tell(done, false);
    return false;
  }
  // The pet was saved with the due row, so it is taken up now and does not wait for the goods to
  // be granted.
  takeUpPet(pet);
  grants()->grantDue(source, [done](bool ok) { tell(done, ok); }, MultifunctionControlManager::kGrantAndView, false);
  return true;
}

SqlBatch diamondSpend(int price)
{
  const std::optional<SqlStatement> spend = GameController::getInstance()->grantSql(GameController::GrantKind::Diamond, -price);
  // A price of 50 is written as a grant of -50. An empty batch means the spend could not be built,
  // and buy must refuse on it, or the goods would go out unpaid.
  if (!spend) return {};
  return {*spend};
}

// The shared price paths of catalogue packs and web packages.
struct Offer {
  std::string source;  // due-row prefix
  std::string text;    // the goods
  int priceType = 0;
  int price = 0;
  bool soldOut = false;
  // Joins the batch that grants the goods, or the due row for coupons and videos. The money path
  // does not use it.
  SqlBatch countWrite;
  int pet = 0;  // given with the goods
  int slots = 0;
};

Result buy(const Offer& offer, Done done, std::function<void()> purchaseCallback, std::function<void()> openPay)
{
  GameController* game = GameController::getInstance();
  switch (offer.priceType) {
    case Shop::PRICE_DIAMOND: {
      if (offer.soldOut) return Result::SoldOut;
      if (game->getDiamond(kSaveDatabaseName) < offer.price) return Result::NotEnoughDiamonds;
      SqlBatch payment = diamondSpend(offer.price);
      if (payment.empty()) return Result::NotGranted;
      payment.insert(payment.end(), offer.countWrite.begin(), offer.countWrite.end());
      const int price = offer.price;
      grantWith(offer.text, payment, [done, price](bool ok) {
        // The spend itself is in the batch. GameController hears of it only after the commit, so a
        // failed grant leaves its balance alone.
        if (ok) GameController::getInstance()->noteGranted(GameController::GrantKind::Diamond, -price);
        tell(done, ok);
      }, offer.pet);
      return Result::Started;
    }
    case Shop::PRICE_FREE:
      if (offer.soldOut) return Result::SoldOut;
      // The bought count is all that a free pack "pays". Without this write a limited pack could
      // be taken again and again.
      grantWith(offer.text, offer.countWrite, done, offer.pet);
      return Result::Started;
    case Shop::PRICE_VIDEO: {
      if (offer.soldOut) return Result::SoldOut;
      // offer refers to a local of the calling function, which is gone by the time the video ends,
      // so the callbacks need their own copy.
      const Offer copy = offer;
      playRewardedVideo(UPManager::kTypePacks, kVideoTag, [copy, done] {
        // The goods follow the reward 0.1 s later, whichever screen is open by then.
        static int serial = 0;
        static char target;
        // The static target belongs to no node, so closing the shop does not cancel the timer.
        // Interval 0 and repeat 0 make it fire once after the delay. The serial gives each timer
        // its own key, because the scheduler adds no second timer for a key and target already in
        // use, and the goods of a second video would be lost.
        cocos2d::Director::getInstance()->getScheduler()->schedule(
            [copy, done](float) { (void)grantPaidElsewhere(copy.source + ":video", copy.text, copy.countWrite, done, copy.pet); },
            &target, 0, 0, kVideoRewardDelay, false, "pack video reward " + std::to_string(++serial));
      }, [done](VideoEnd end) {
        // A rewarded end stays silent here, since the delayed grant reports it. Telling done in
        // both places would call it twice.
        if (end != VideoEnd::kRewarded) tell(done, false);
      });
      return Result::Started;
    }
    case Shop::PRICE_COUPON: {
      if (offer.soldOut) return Result::SoldOut;
      // The price may carry either sign. Without abs, a price of -300 would pass the balance check
      // below and add 300 coupons instead of taking them.
      const int price = std::abs(offer.price);
      WebRequestController* web = WebRequestController::getInstance();
      if (web->getCoupon() < price) return Result::NotEnoughCoupons;
      const Offer copy = offer;
      web->addCoupon(-price, "", [copy, done, price](bool spent) {
        // Three outcomes reach done: no spend, the second callback's failure, and whatever
        // grantPaidElsewhere tells. The last already covers goods that could not be saved, so the
        // refund does not tell done again.
        if (!spent) {
          tell(done, false);
          return;
        }
        // Coupons taken for goods that could not be saved go back.
        if (!grantPaidElsewhere(copy.source + ":coupon", copy.text, copy.countWrite, done, copy.pet)) CouponRefund::giveBack(price, nullptr);
      }, [done] { tell(done, false); });
      return Result::Started;
    }
    default:
      // Real money: the goods come with the delivery. A full bag may still buy (the caller asks).
      IapShopDataManage::getInstance()->setPurchaseCallback(std::move(purchaseCallback));
      // The callback is stored before the dialog opens, so it is in place before a payment can
      // finish. done is left uncalled on this path.
      if (openPay) openPay();
      return Result::Started;
  }
}

}  // namespace

int remainingOf(const std::string& packId)
{
  const cocos2d::ValueMap pack = Shop::getInstance()->getPackById(packId);
  const int limit = Shop::intOf(pack, "limit_num");
  if (limit == 0) return -1;
  // The floor at 0 matters because -1 stands for "no limit": with a limit of 3 and 4 bought, the
  // bare difference of -1 would make the pack unlimited.
  return std::max(0, limit - Shop::getInstance()->getPackPurchasedCount(packId));
}

bool isSoldOut(const std::string& packId) { return remainingOf(packId) == 0; }

Result buyPack(const std::string& packId, Done done, std::function<void()> purchaseCallback, std::function<void()> openPay)
{
  Shop* shop = Shop::getInstance();
  const cocos2d::ValueMap pack = shop->getPackById(packId);
  if (pack.empty()) return Result::NoPack;
  const int packType = Shop::intOf(pack, "pack_type");
  const std::string text = Shop::rewardTextOf(pack);
  GameController* game = GameController::getInstance();
  if (packType == Shop::FIRST_PAY_PACK || packType == Shop::PAY_GIFT_PACK) {
    const bool given = game->getIsGivenIsFirstPayGift();
    const bool noPurchaseYet = game->getIsFirstPay();
    // Until the first gift is given, the claim needs a purchase already made; getIsFirstPay is
    // true while there is none. After that, isPayGiftAvailable decides alone. So given = false
    // with a purchase passes, given = false without one is refused, and given = true passes only
    // while a gift is available.
    if ((given || noPurchaseYet) && !(given && shop->isPayGiftAvailable())) return Result::NotClaimable;
    SqlBatch claim = shop->markPayGiftTakenSql();
    if (packType == Shop::FIRST_PAY_PACK) {
      // collectWrites turns the setter's save into statements for the claim batch. A flag saved on
      // its own would cost the player the gift if the grant then failed.
      const SqlBatch flag = game->collectWrites([game] { game->setIsGivenIsFirstPayGift(true); });
      claim.insert(claim.end(), flag.begin(), flag.end());
    }
    grantWith(text, claim, reported(std::atoi(packId.c_str()), text, packType == Shop::FIRST_PAY_PACK, std::move(done)),
              Shop::intOf(pack, "petid"));
    return Result::Started;
  }
  Offer offer;
  offer.source = "pack:" + packId;
  offer.text = text;
  offer.priceType = Shop::intOf(pack, "price_type");
  offer.price = Shop::intOf(pack, "price");
  offer.soldOut = isSoldOut(packId);
  offer.countWrite = shop->addPackPurchasedCountSql(packId);
  offer.pet = Shop::intOf(pack, "petid");
  return buy(offer, reported(std::atoi(packId.c_str()), text, false, std::move(done)), std::move(purchaseCallback),
             std::move(openPay));
}

Result buyWebPackage(int packageId, Done done, std::function<void()> purchaseCallback, std::function<void()> openPay)
{
  GiftPackageManager* web = GiftPackageManager::getInstance();
  const GiftPackageData* package = web->getPackageDataById(packageId);
  if (!package) return Result::NoPack;
  Offer offer;
  offer.source = "web:" + std::to_string(packageId);
  for (const MailRewardData& entry : package->content) {
    // Builds the same "id,number" list, parted by semicolons, that the grant takes for catalogue
    // packs: entries (93002, 50) and (7, 2) become "93002,50;7,2".
    offer.text += (offer.text.empty() ? "" : ";") + std::to_string(entry.id) + "," + std::to_string(entry.num);
  }
  const int remaining = std::max(0, package->limitnum - web->getPackagePurchasedNumberById(packageId));
  // A limit of 0 leaves 0 remaining but means unlimited here, hence the second test.
  offer.soldOut = remaining < 1 && package->limitnum != 0;
  offer.price = package->price;
  if (package->soldtype == "diamond") {
    offer.priceType = Shop::PRICE_DIAMOND;
  } else if (package->soldtype == "coupon") {
    offer.priceType = Shop::PRICE_COUPON;
  } else if (package->soldtype == "advert") {
    offer.priceType = Shop::PRICE_VIDEO;
  } else if (package->soldtype == "free") {
    offer.priceType = Shop::PRICE_FREE;
    // For a free package a limit of 0 means none instead of unlimited, so the exception above is
    // dropped.
    offer.soldOut = remaining < 1;
  } else {
    offer.priceType = Shop::PRICE_MONEY;
  }
  GameController* game = GameController::getInstance();
  offer.countWrite = game->collectWrites([web, packageId] { web->addPackagePurchasedNumberById(packageId); });
  const std::string text = offer.text;
  return buy(offer, reported(packageId, text, false, std::move(done)), std::move(purchaseCallback), std::move(openPay));
}

Result buyDiamonds(int couponPrice, int diamonds, Done done)
{
  const int price = std::abs(couponPrice);
  WebRequestController* web = WebRequestController::getInstance();
  if (web->getCoupon() < price) return Result::NotEnoughCoupons;
  // Diamonds are granted as an item like other goods: 500 of them become "93002,500".
  const std::string text = std::to_string(kDiamondId) + "," + std::to_string(diamonds);
  web->addCoupon(-price, "", [text, done, price](bool spent) {
    if (!spent) {
      tell(done, false);
      return;
    }
    // No bought count or pet goes with diamonds, so the record is empty and the due row alone
    // remembers the payment.
    if (!grantPaidElsewhere("crystals", text, {}, done)) CouponRefund::giveBack(price, nullptr);
  }, [done] { tell(done, false); });
  return Result::Started;
}

void grantDuePacks(Done done)
{
  // A call starts at most one grant, so three due packs need three calls. done does not run when
  // nothing is due or no due pack has goods listed.
  for (const auto& [mid, type] : PurchaseDelivery::duePacks()) {
    const std::string packId = std::to_string(type);
    const cocos2d::ValueMap pack = Shop::getInstance()->getPackById(packId);
    std::string text = Shop::rewardTextOf(pack);
    // The due type may be a catalogue pack or a web package. The catalogue is asked first, and the
    // package list only when it yields no goods.
    if (text.empty()) {
      if (const GiftPackageData* package = GiftPackageManager::getInstance()->getPackageDataById(type)) {
        for (const MailRewardData& entry : package->content) {
          text += (text.empty() ? "" : ";") + std::to_string(entry.id) + "," + std::to_string(entry.num);
        }
      }
    }
    // Going on to the next entry keeps one unlisted pack from blocking those behind it.
    if (text.empty()) {
      cocos2d::log("shop: a bought pack has no goods listed; it stays due");
      continue;
    }
    SqlBatch settle = {PurchaseDelivery::settlePackSql(mid)};
    const bool firstPay = Shop::intOf(pack, "pack_type") == Shop::FIRST_PAY_PACK;
    GameController* game = GameController::getInstance();
    if (firstPay) {
      // A bought first-purchase pack also sets the given flag, so canClaimFirstPayGift turns false
      // and the same gift cannot be claimed on top of it.
      const SqlBatch given = game->collectWrites([game] { game->setIsGivenIsFirstPayGift(true); });
      settle.insert(settle.end(), given.begin(), given.end());
    }
    const int environment = PayUtil::getInstance()->sandboxKind;
    grantWith(text, settle, [done, type, environment, text, firstPay](bool ok) {
      if (ok) {
        AnalyticsManager::getInstance()->trackPurchaseItems(type, environment, AnalyticsManager::kDeliveryGoods, text);
        if (firstPay) logUserAction(AnalyticsCodes::kUserActionFirstPayGift);
      }
      tell(done, ok);
    }, Shop::intOf(pack, "petid"));
    // One grant at a time: a full bag keeps the rest due for the next round.
    return;
  }
}

bool canClaimFirstPayGift()
{
  GameController* game = GameController::getInstance();
  return !game->getIsGivenIsFirstPayGift() && !game->getIsFirstPay();
}

Result claimFirstPayGift(Done done)
{
  if (!canClaimFirstPayGift()) return Result::NotClaimable;
  const cocos2d::ValueMap pack = Shop::getInstance()->getPackOfType(Shop::FIRST_PAY_PACK);
  const std::string text = Shop::rewardTextOf(pack);
  // Checked before the grant, because an empty text would use up the claim flag and give nothing.
  if (text.empty()) return Result::NoPack;
  GameController* game = GameController::getInstance();
  grantWith(text, game->collectWrites([game] { game->setIsGivenIsFirstPayGift(true); }), done, Shop::intOf(pack, "petid"));
  return Result::Started;
}

bool canClaimRefill(int type) { return Shop::getInstance()->isPackTypeAvailable(type); }

Result claimRefill(int type, Done done)
{
  // Asked again at the claim itself, since the state may have changed after the button was shown.
  if (!canClaimRefill(type)) return Result::NotClaimable;
  const cocos2d::ValueMap pack = Shop::getInstance()->getPackOfType(type);
  const std::string text = Shop::rewardTextOf(pack);
  if (text.empty()) return Result::NoPack;
  GameController* game = GameController::getInstance();
  grantWith(text, game->collectWrites([game, type] {
    // Each refill type has its own claim flag. A further type needs its own line here, or its
    // grant would leave no record of the claim.
    if (type == Shop::REFILL_PACK_ONE) game->setIsRefillGiftPack(1);
    if (type == Shop::REFILL_PACK_TWO) game->setIsRefillGiftPackTwo(1);
  }), done, Shop::intOf(pack, "petid"));
  return Result::Started;
}

}  // namespace GiftPackPurchase
