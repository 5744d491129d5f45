#pragma once

#include "web/GiftPackageData.h"

#include <map>
#include <string>

// Product types of the real-money products; gift packs and web gift packages use their pack id.
using ProductTypeTemp = int;

namespace product_type {
constexpr ProductTypeTemp kCrystalsFirst = 50001;
constexpr ProductTypeTemp kCrystalsLast = 50006;
constexpr ProductTypeTemp kWebPackage68 = 50010;
constexpr ProductTypeTemp kCouponFirst = 50101;
constexpr ProductTypeTemp kCouponLast = 50108;
constexpr ProductTypeTemp kOneTimePack = 104050;
constexpr ProductTypeTemp kExplorerSupply = 200001;
constexpr ProductTypeTemp kAdventureLicence = 200002;
}  // namespace product_type

// The payment channel of a purchase; every record of the game has the platform store.
enum PAY_TYPE { PAY_TYPE_STORE = 1 };

// Store product id and pack id of each product type. Several types share one store id.
class IapProductIds {
 public:
  static IapProductIds* getInstance();

  // A missing entry and an empty one mean the same: no store product, not a pack.
  std::string productIdOf(ProductTypeTemp type) const;
  std::string packIdOf(ProductTypeTemp type) const;
  // The lowest type whose store id is productId; 0 when none.
  ProductTypeTemp lowestTypeOf(const std::string& productId) const;
  // A server "direct" gift package: its store product id ("IAP_package_" and the price of its level,
  // nothing after it for a level outside 1..9) and its own pack id.
  void addDirectPackage(const GiftPackageData& package);

  // Price of a type: yuan when the language is simplified Chinese, dollars otherwise; 0 when unlisted.
  static int priceOf(ProductTypeTemp type, bool yuan);

  std::map<ProductTypeTemp, std::string> productIds;
  std::map<ProductTypeTemp, std::string> packIds;

 private:
  IapProductIds();
};
