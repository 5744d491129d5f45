/*
 * Carries out a buy request from the shop's cells and dialogs. It works out from the pack's data
 * how the pack is paid, asks first when a money pack may not fit the bag, and hands the purchase
 * to GiftPackPurchase. A Result comes back at once, and answer turns some refusals into dialogs.
 * The callback built by afterGrant runs later and sends the shop's events once the goods are
 * granted.
 */
#include "shop/GiftPackActions.h"

#include "items/EquipmentManager.h"
#include "shop/GiftPackPurchase.h"
#include "shop/IapGiftPackageLayerCell.h"
#include "shop/IapWebGiftPackageLayerCell.h"
#include "shop/IapShopDataManage.h"
#include "shop/PayStatusLayer.h"
#include "shop/PurchaseDelivery.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"
#include "web/GiftPackageManager.h"

#include "cocos2d.h"

#include <cstdlib>
#include <memory>

USING_NS_CC;

namespace GiftPackActions {
namespace {

using Result = GiftPackPurchase::Result;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// A two-button dialog whose confirm leads to another tab of the shop.
void offerTab(int textId, int tab)
{
  if (auto* dialog = TipsLayer::createNormal(text(textId), "", [tab] {
        dispatch(PurchaseDelivery::kRefreshLayerEvent, tab);
        dispatch(PurchaseDelivery::kTipsCloseEvent);
      }, nullptr, "CENTER")) {
    dialog->show();
  }
}

// After a granted pack: the sale is announced (catalogue packs), the tab is rebuilt and the details dialog closes.
GiftPackPurchase::Done afterGrant(bool payGift, bool prompt, int catalogueId = 0, int webPackageId = 0)
{
  // Ids are captured by value because the grant may finish long after this call, for instance
  // after a video. An id of 0 means "not of this kind", so a web package passes 0 and its own id,
  // and only the web sale event goes out.
  return [payGift, prompt, catalogueId, webPackageId](bool granted) {
    if (!granted) return;
    if (catalogueId != 0) IapGiftPackageLayerCell::sendRewardEvent(catalogueId);
    if (webPackageId != 0) IapWebGiftPackageLayerCell::sendRewardEvent(webPackageId);
    if (payGift) {
      dispatch(PurchaseDelivery::kRefreshLayerEvent, kScrollToTop);
    } else {
      dispatch(PurchaseDelivery::kRefreshLayerEvent);
    }
    dispatch(PurchaseDelivery::kTipsCloseEvent);
    if (prompt) dispatch(kRefreshIconPromptEvent);
  };
}

void answer(Result result)
{
  switch (result) {
    case Result::NotEnoughDiamonds: offerTab(GiftPackPurchase::kNotEnoughDiamondsText, 3); break;
    case Result::NotEnoughCoupons: offerTab(GiftPackPurchase::kNotEnoughCouponsText, 1); break;
    case Result::NotClaimable: tell(GiftPackPurchase::kPayGiftUnavailableText); break;
    // Started needs no message, since the outcome arrives through the grant callback. SoldOut and
    // NoPack also end here without a dialog.
    default: break;
  }
}

// A money pack may be bought with a full bag once the player agrees.
void withBagCheck(int slots, const std::function<void()>& buy)
{
  // buy runs at once, later from the dialog's confirm, or not at all, so it must own everything it
  // captures.
  if (EquipmentManager::getInstance()->hasBagSpace(slots)) {
    buy();
    return;
  }
  if (auto* dialog = TipsLayer::createNormal(text(GiftPackPurchase::kBagFullText), "", buy, nullptr, "CENTER")) dialog->show();
}

}  // namespace

void dispatch(const char* name, int value)
{
  // The event carries the address of this local. dispatchCustomEvent calls its listeners before it
  // returns, so the pointer holds during the call, but a listener must copy the int and not keep
  // the address.
  int payload = value;
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, &payload);
}

// kRefreshLayerEvent is sent both with and without a value, so its listeners must check the user
// data for null before they read an int.
void dispatch(const char* name) { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, nullptr); }

void tell(int textId)
{
  if (auto* dialog = TipsLayer::createSingle(text(textId), "", nullptr, "CENTER")) dialog->show();
}

void openPayStatus(int product)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  if (PayStatusLayer* dialog = PayStatusLayer::createForProduct(product)) scene->addChild(dialog, kPayStatusZ);
}

void buyPack(const std::string& packId, std::function<void()> purchaseCallback)
{
  IapShopDataManage* shop = IapShopDataManage::getInstance();
  const cocos2d::ValueMap pack = shop->getPackById(packId);
  const int packType = IapShopDataManage::intOf(pack, "pack_type");
  const int priceType = IapShopDataManage::intOf(pack, "price_type");
  const bool payGift = packType == IapShopDataManage::FIRST_PAY_PACK || packType == IapShopDataManage::PAY_GIFT_PACK;
  const bool prompt = priceType == IapShopDataManage::PRICE_VIDEO || priceType == IapShopDataManage::PRICE_FREE;
  // Money is what remains once pay gifts, diamonds, coupons, videos and free packs are ruled out.
  // Only such packs get the bag question before the purchase starts.
  const bool money = !payGift && priceType != IapShopDataManage::PRICE_DIAMOND && priceType != IapShopDataManage::PRICE_COUPON &&
                     !prompt;
  const int product = std::atoi(packId.c_str());
  auto run = [packId, purchaseCallback, payGift, prompt, product, priceType] {
    answer(GiftPackPurchase::buyPack(packId, afterGrant(payGift, prompt, std::atoi(packId.c_str())), purchaseCallback, [product, priceType] {
      if (priceType == IapShopDataManage::PRICE_MONEY) openPayStatus(product);
    }));
  };
  if (money) {
    withBagCheck(IapShopDataManage::slotsNeededFor(pack), run);
  } else {
    run();
  }
}

void buyWebPackage(int packageId, std::function<void()> purchaseCallback)
{
  const GiftPackageData* package = GiftPackageManager::getInstance()->getPackageDataById(packageId);
  if (!package) return;
  // The sale type is copied out so that the callbacks below need not hold the package pointer.
  const std::string sold = package->soldtype;
  const bool prompt = sold == "advert" || sold == "free";
  auto run = [packageId, purchaseCallback, prompt, sold] {
    answer(GiftPackPurchase::buyWebPackage(packageId, afterGrant(false, prompt, 0, packageId), purchaseCallback, [packageId, sold] {
      if (sold == GiftPackageData::kDirect) openPayStatus(packageId);
    }));
  };
  if (sold == "diamond" || sold == "coupon" || prompt) {
    run();
    return;
  }
  int slots = 0;
  // Equipment takes one slot per piece, any other entry one slot whatever its number: 3 pieces of
  // equipment and 500 of a material need 3 + 1 = 4 slots.
  for (const MailRewardData& entry : package->content) slots += EquipmentManager::isEquipmentId(entry.id) ? entry.num : 1;
  withBagCheck(slots, run);
}

}  // namespace GiftPackActions
