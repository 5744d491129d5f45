#include "shop/ShopPurchases.h"

#include "shop/ExploreSupplyManager.h"

#include "cocos2d/base/Log.h"

namespace {

ShopPurchases::Store& store()
{
  static ShopPurchases::Store installed;
  return installed;
}

}  // namespace

void ShopPurchases::setStore(Store installed) { store() = std::move(installed); }

bool ShopPurchases::hasStore() { return static_cast<bool>(store()); }

void ShopPurchases::purchase(int productId, Done done)
{
  if (!store()) {
    cocos2d::log("purchases are not available here: product %d", productId);
    if (done) done(Outcome::NotAvailable);
    return;
  }
  store()(productId, [productId, done](Outcome outcome) {
    if (outcome == Outcome::Delivered && !deliver(productId)) outcome = Outcome::Failed;
    if (done) done(outcome);
  });
}

bool ShopPurchases::deliver(int productId)
{
  if (productId == kExplorerSupply) return ExploreSupplyManager::getInstance()->deliverPurchase();
  cocos2d::log("purchases: product %d has no delivery here", productId);
  return false;
}
