/*
 * Turns a catalogue pack into the PackDetails that the base dialog displays. create runs detailsOf
 * first and passes the result with the buy action to the inherited constructor, so the dialog
 * works on values taken at opening time.
 */
#include "shop/IapShopPacksTipsLayer.h"

#include "shop/IapShopDataManage.h"

namespace {

using Shop = IapShopDataManage;
using ShopPackWidgets::PriceKind;

}  // namespace

PackDetails IapShopPacksTipsLayer::detailsOf(const std::string& packKey)
{
  Shop* shop = Shop::getInstance();
  const cocos2d::ValueMap pack = shop->getPackById(packKey);
  PackDetails details;
  // An unknown key leaves with the default details, before any field is read from the empty map.
  if (pack.empty()) return details;
  details.name = ShopPackWidgets::text(Shop::intOf(pack, "name"));
  details.description = ShopPackWidgets::text(Shop::intOf(pack, "des"));
  const auto icon = pack.find("icon");
  if (icon != pack.end()) details.icon = icon->second.asString() + ".png";
  details.rewards = Shop::rewardTextOf(pack);
  const int limit = Shop::intOf(pack, "limit_num");
  // A limit of 3 with 1 bought leaves 2; a count above the limit is held at 0.
  details.remaining = std::max(0, limit - shop->getPackPurchasedCount(packKey));
  // Limit 0 also gives 0 remaining, so the second test keeps a pack without a limit on sale.
  details.soldOut = details.remaining < 1 && limit != 0;
  details.firstPurchase = Shop::intOf(pack, "pack_type") == Shop::FIRST_PAY_PACK;
  details.countdown = Shop::intOf(pack, "pack_type") == Shop::COUNTDOWN_PACK;
  switch (Shop::intOf(pack, "price_type")) {
    case Shop::PRICE_DIAMOND: details.price = PriceKind::Diamond; break;
    case Shop::PRICE_MONEY: details.price = PriceKind::Money; break;
    case Shop::PRICE_VIDEO: details.price = PriceKind::Video; break;
    case Shop::PRICE_COUPON: details.price = PriceKind::Coupon; break;
    default: details.price = PriceKind::None; break;
  }
  details.priceValue = Shop::intOf(pack, "price");
  details.originalPrice = Shop::intOf(pack, "original_price");
  details.petIcon = Shop::intOf(pack, "petid");
  return details;
}

IapShopPacksTipsLayer* IapShopPacksTipsLayer::create(const std::string& packKey, const std::function<void()>& buyCallback)
{
  auto* layer = new (std::nothrow) IapShopPacksTipsLayer(detailsOf(packKey), buyCallback);
  if (!layer) return nullptr;
  (void)layer->init();
  layer->autorelease();
  return layer;
}
