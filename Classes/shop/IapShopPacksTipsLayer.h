#pragma once

#include "shop/PackDetailsLayer.h"

// The details dialog of a catalogue pack; a key the catalogue does not hold shows the veil alone.
class IapShopPacksTipsLayer : public PackDetailsLayer {
 public:
  static IapShopPacksTipsLayer* create(const std::string& packKey, const std::function<void()>& buyCallback);
  static PackDetails detailsOf(const std::string& packKey);

 private:
  using PackDetailsLayer::PackDetailsLayer;
};
