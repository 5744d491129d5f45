#include "shop/IapShopWebPacksTipsLayer.h"

#include "web/GiftPackageManager.h"

#include <algorithm>
#include <cstdlib>

namespace {

using ShopPackWidgets::PriceKind;

}  // namespace

PackDetails IapShopWebPacksTipsLayer::detailsOf(const GiftPackageData& package)
{
  PackDetails details;
  if (!package.names.empty()) details.name = package.names.front().text;
  for (const GiftPackageFontData& line : package.descs) details.description += (details.description.empty() ? "" : "\n") + line.text;
  details.icon = package.icon;
  for (const MailRewardData& entry : package.content) {
    details.rewards += (details.rewards.empty() ? "" : ";") + std::to_string(entry.id) + "," + std::to_string(entry.num);
  }
  details.remaining = std::max(0, package.limitnum - GiftPackageManager::getInstance()->getPackagePurchasedNumberById(package.id));
  details.soldOut = package.soldtype == "free" ? details.remaining < 1 : details.remaining < 1 && package.limitnum != 0;
  if (package.soldtype == "diamond") {
    details.price = PriceKind::Diamond;
    details.priceValue = package.price;
    details.originalPrice = package.originalprice;
  } else if (package.soldtype == "coupon") {
    details.price = PriceKind::Coupon;
    details.priceValue = package.price;
    details.originalPrice = package.originalprice;
  } else if (package.soldtype == GiftPackageData::kDirect) {
    details.price = PriceKind::Money;
    details.priceValue = package.grade;
    details.originalPrice = package.originalgrade;
  } else if (package.soldtype == "advert") {
    details.price = PriceKind::Video;
  }
  details.endTime = std::atoll(package.endTime.c_str());
  return details;
}

IapShopWebPacksTipsLayer* IapShopWebPacksTipsLayer::create(const GiftPackageData* package, const std::function<void()>& buyCallback)
{
  auto* layer = new (std::nothrow) IapShopWebPacksTipsLayer(package ? detailsOf(*package) : PackDetails{}, buyCallback);
  if (!layer) return nullptr;
  (void)layer->init();
  layer->autorelease();
  return layer;
}
