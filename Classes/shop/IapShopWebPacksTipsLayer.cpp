/*
 * Translates a web gift package into the PackDetails of the shared dialog. detailsOf reads the
 * package and its purchased count once, and create hands the result to the inherited constructor,
 * so the dialog does not keep the package pointer.
 */
#include "shop/IapShopWebPacksTipsLayer.h"

#include "web/GiftPackageManager.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

using ShopPackWidgets::PriceKind;

}  // namespace

PackDetails IapShopWebPacksTipsLayer::detailsOf(const GiftPackageData& package)
{
  PackDetails details;
  details.web = true;
  if (!package.names.empty()) details.name = package.names.front().text;
  details.styledName = package.names;
  details.styledDescription = package.descs;
  details.icon = package.icon;
  // The goods in ascending id; an id listed twice keeps its first count.
  std::map<int, int> goods;
  for (const MailRewardData& entry : package.content) goods.emplace(entry.id, entry.num);
  for (const auto& [id, count] : goods) {
    // Joins the goods as id,count pairs split by semicolons: 2 of id 7 and 1 of id 3 become
    // "3,1;7,2".
    details.rewards += (details.rewards.empty() ? "" : ";") + std::to_string(id) + "," + std::to_string(count);
  }
  details.showLimit = package.limitnum != 0;
  details.remaining = std::max(0, package.limitnum - GiftPackageManager::getInstance()->getPackagePurchasedNumberById(package.id));
  // A free package counts as sold out at limit 0 as well, while for the other types limit 0 means
  // no limit.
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
    // Direct sales take their amounts from the grade fields, not from the price fields used for
    // diamonds and coupons.
    details.price = PriceKind::Money;
    details.priceValue = package.grade;
    details.originalPrice = package.originalgrade;
  } else if (package.soldtype == "advert") {
    details.price = PriceKind::Video;
  }
  details.hasEnd = !package.endTime.empty();
  details.endTime = std::atoll(package.endTime.c_str());
  return details;
}

IapShopWebPacksTipsLayer* IapShopWebPacksTipsLayer::create(const GiftPackageData* package, const std::function<void()>& buyCallback)
{
  // A null package still opens a dialog, built from default details.
  auto* layer = new (std::nothrow) IapShopWebPacksTipsLayer(package ? detailsOf(*package) : PackDetails{}, buyCallback);
  if (!layer) return nullptr;
  (void)layer->init();
  layer->autorelease();
  return layer;
}
