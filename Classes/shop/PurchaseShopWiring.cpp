/*
 * Puts the purchase shop, the gift panels and the store's failure alert on the running scene.
 * install() hands the shop to IapShopPresenter and the alert to IapStoreBridge, so their callers
 * need not know these layers. A gift panel leaving the scene and shopExited() both end in
 * closed(), which runs the hook kept by setOnClosed().
 */
#include "shop/PurchaseShopWiring.h"

#include "shop/GiftOfferPanel.h"
#include "shop/IapShopDataManage.h"
#include "shop/IapShopLayer.h"
#include "shop/IapStoreBridge.h"
#include "shop/NewFirstPayLayer.h"
#include "shop/RefillGiftPackLayer.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/TipsLayer.h"

#include "cocos2d.h"

USING_NS_CC;

namespace PurchaseShopWiring {
namespace {

// Empty until setOnClosed() is called, so closed() does nothing before that; a later call replaces
// the hook.
std::function<void()>& onClosedHook()
{
  static std::function<void()> hook;
  return hook;
}

void closed()
{
  if (onClosedHook()) onClosedHook()();
}

void addPanel(Node* panel)
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene || !panel) return;
  // Set before the panel joins the scene, so no exit goes unreported.
  panel->setOnExitCallback(closed);
  scene->addChild(panel, GiftOfferPanel::kZOrder);
}

}  // namespace

void setOnClosed(std::function<void()> onClosed) { onClosedHook() = std::move(onClosed); }

void shopExited() { closed(); }

static_assert(IapShopPresenter::kShopZOrder == IapShopLayer::kZOrder, "the shop's own order is the default");

void install()
{
  IapShopPresenter::setOpener([](int tab, int zOrder, const IapShopPresenter::CloseCallback& onClose) {
    Scene* scene = Director::getInstance()->getRunningScene();
    IapShopLayer* shop = scene ? IapShopLayer::createWithType(tab) : nullptr;
    if (!shop) {
      // A shop that cannot open counts as closed at once, so a caller waiting for the close is not
      // left hanging.
      if (onClose) onClose();
      return;
    }
    shop->setCloseCallback(onClose);
    scene->addChild(shop, zOrder);
  });
  IapStoreBridge::setAlert([](const std::string&, const std::string& message) { showStoreAlert(message); });
}

void showStoreAlert(const std::string& message)
{
  TipsLayer* alert = TipsLayer::createSingle(message, LocalString::getLocalString(std::to_string(kStoreAlertTitleText)),
                                             nullptr, "CENTER");
  if (!alert) return;
  alert->setName(kStoreAlertName);
  alert->show();
}

void openFirstPurchaseGift() { addPanel(NewFirstPayLayer::create()); }

void openRefillGift() { addPanel(RefillGiftPackLayer::create(IapShopDataManage::REFILL_PACK_ONE)); }

void openSecondRefillGift() { addPanel(RefillGiftPackLayer::create(IapShopDataManage::REFILL_PACK_TWO)); }

}  // namespace PurchaseShopWiring
