#pragma once

#include "shop/PackDetailsLayer.h"
#include "web/GiftPackageData.h"

// The details dialog of a web gift package.
class IapShopWebPacksTipsLayer : public PackDetailsLayer {
 public:
  static IapShopWebPacksTipsLayer* create(const GiftPackageData* package, const std::function<void()>& buyCallback);
  static PackDetails detailsOf(const GiftPackageData& package);

 private:
  using PackDetailsLayer::PackDetailsLayer;
};
