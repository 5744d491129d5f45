/*
 * Feeds the first-purchase gift's artwork, texts and claim state into the shared panel's build(),
 * and passes a claim on to GiftPackPurchase.
 */
#include "shop/NewFirstPayLayer.h"

#include "shop/GiftPackPurchase.h"
#include "shop/IapShopDataManage.h"
#include "shop/ShopPackWidgets.h"

NewFirstPayLayer* NewFirstPayLayer::create()
{
  auto* layer = new (std::nothrow) NewFirstPayLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool NewFirstPayLayer::init()
{
  Look look;
  look.giftFrame = "ui_first_gift.png";
  look.title = ShopPackWidgets::text(kTitleText);
  look.speech = ShopPackWidgets::text(kSpeechText);
  look.roleSkeleton = "effect_shouchong_juese";
  look.glow = true;
  look.packType = IapShopDataManage::FIRST_PAY_PACK;
  look.claimable = GiftPackPurchase::canClaimFirstPayGift();
  look.claimEvent = kClaimEvent;
  setName("NewFirstPayLayer");
  return build(look);
}

// A claim that does not start is answered here with false. A started one was handed done by
// claimFirstPayGift(), so this method must not call it as well.
void NewFirstPayLayer::grant(std::function<void(bool)> done)
{
  if (GiftPackPurchase::claimFirstPayGift(done) != GiftPackPurchase::Result::Started && done) done(false);
}
