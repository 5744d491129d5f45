/*
 * Fills the shared gift panel for one refill pack and adds a strip that sets the running recharge
 * total against the price of the pack's level. create runs init, which gathers texts, figure and
 * claim state in a Look, hands it to build and then hangs the strip on the background. A claim
 * comes back through grant, which relies on the pack type that init stored.
 */
#include "shop/RefillGiftPackLayer.h"

#include "shop/GiftPackPurchase.h"
#include "shop/IapShopDataManage.h"
#include "shop/ShopPackWidgets.h"
#include "state/GameController.h"

#include <cstdio>

USING_NS_CC;

RefillGiftPackLayer* RefillGiftPackLayer::create(int shopType)
{
  auto* layer = new (std::nothrow) RefillGiftPackLayer();
  if (layer && layer->init(shopType)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// A type other than REFILL_PACK_TWO gets level one, so an unknown type still yields a price.
int RefillGiftPackLayer::levelOf(int shopType)
{
  return shopType == IapShopDataManage::REFILL_PACK_TWO ? IapShopDataManage::kRefillTwoLevel : IapShopDataManage::kRefillOneLevel;
}

std::string RefillGiftPackLayer::progressText(int shopType)
{
  char text[64];
  std::snprintf(text, sizeof text, "%s%d/%d", ShopPackWidgets::currencySign().c_str(),
                GameController::getInstance()->getRechargeCumulativeAmount(),
                IapShopDataManage::getInstance()->getPriceLevelAmount(levelOf(shopType)));
  return text;
}

bool RefillGiftPackLayer::init(int shopType)
{
  _shopType = shopType;
  IapShopDataManage* shop = IapShopDataManage::getInstance();
  const int price = shop->getPriceLevelAmount(levelOf(shopType));
  char priceText[32];
  std::snprintf(priceText, sizeof priceText, "%s%d", ShopPackWidgets::currencySign().c_str(), price);
  char title[256];
  // The localized title is itself the format, so it may hold no placeholder but one %s for the
  // price.
  std::snprintf(title, sizeof title, ShopPackWidgets::text(kTitleText).c_str(), priceText);
  Look look;
  look.giftFrame = "ui_first_gift_02.png";
  look.title = title;
  look.speech = shopType == IapShopDataManage::REFILL_PACK_ONE   ? ShopPackWidgets::text(kSpeechOneText)
                : shopType == IapShopDataManage::REFILL_PACK_TWO ? ShopPackWidgets::text(kSpeechTwoText)
                                                                 : "";
  look.roleSkeleton = shopType == IapShopDataManage::REFILL_PACK_TWO ? "effect_xuchong_sword" : "effect_xuchong_cat";
  look.speechY = 275;
  look.packType = shopType;
  look.claimable = shop->isPackTypeAvailable(shopType);
  look.claimEvent = kClaimEvent;
  setName("RefillGiftPackLayer");
  if (!build(look)) return false;
  Sprite* strip = Sprite::createWithSpriteFrameName("ui_first_bg_02.png");
  strip->setPosition(334, 51);
  _bgSprite->addChild(strip, 4);
  const Size size = strip->getContentSize();
  Label* caption = ShopPackWidgets::bmLabel("font_text_content.fnt", ShopPackWidgets::text(kProgressText));
  caption->setScale(0.7f);
  // Caption and amount are anchored on facing sides, each 2 points off the centre, so a gap of 4
  // stays between them however long the texts are.
  caption->setAnchorPoint(Vec2(1, 0.5f));
  caption->setColor(Color3B(255, 240, 251));
  caption->setPosition(size.width / 2 - 2, size.height / 2);
  strip->addChild(caption);
  Label* amount = ShopPackWidgets::bmLabel("font_text_content.fnt", progressText(shopType));
  amount->setScale(0.7f);
  amount->setAnchorPoint(Vec2(0, 0.5f));
  // Reaching the price is enough: against 128, a total of 127 is red and 128 has the caption's
  // colour.
  const bool below = GameController::getInstance()->getRechargeCumulativeAmount() < price;
  amount->setColor(below ? Color3B(255, 20, 20) : Color3B(255, 240, 251));
  amount->setPosition(size.width / 2 + 2, size.height / 2);
  amount->setName("RefillAmount");
  strip->addChild(amount);
  return true;
}

// A claim that did not start is answered here with false, so the caller is not left waiting; after
// Started the answer is up to claimRefill, which holds the same callback.
void RefillGiftPackLayer::grant(std::function<void(bool)> done)
{
  if (GiftPackPurchase::claimRefill(_shopType, done) != GiftPackPurchase::Result::Started && done) done(false);
}
