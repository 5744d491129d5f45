/*
 * Maps product types to store product ids and pack ids, and separately to fixed prices. The
 * constructor fills in the built-in products, adds the direct packages GiftPackageManager already
 * holds, and then registers a callback that adds later ones to the same two maps. The price table
 * is static and independent of those maps, so a direct package has a price here only if its id is
 * one of the listed types.
 */
#include "shop/IapProductIds.h"

#include "web/GiftPackageManager.h"

#include <utility>
#include <vector>

namespace {

struct Price {
  int yuan;
  int dollars;
};

}  // namespace

IapProductIds* IapProductIds::getInstance()
{
  // The callback registered in the constructor captures this object, so it has to stay alive; a
  // function static lasts until the program exits.
  static IapProductIds table;
  return &table;
}

IapProductIds::IapProductIds()
{
  productIds = {
      {50001, "IAP_Crystals_6"},   {50002, "IAP_Crystals_18"},  {50003, "IAP_Crystals_30"},
      {50004, "IAP_Crystals_68"},  {50005, "IAP_Crystals_128"}, {50006, "IAP_Crystals_328"},
      {50010, "IAP_package_68"},   {50011, "IAP_package_102"},  {50012, "IAP_package_128"},
      {50013, "IAP_package_198"},  {50014, "IAP_package_328"},
      {50101, "com.zembra.vorn.coupon.6"},   {50102, "com.zembra.vorn.coupon.18"},
      {50103, "com.zembra.vorn.coupon.30"},  {50104, "com.zembra.vorn.coupon.68"},
      {50105, "com.zembra.vorn.coupon.128"}, {50106, "com.zembra.vorn.coupon.198"},
      {50107, "com.zembra.vorn.coupon.328"}, {50108, "com.zembra.vorn.coupon.648"},
      {102001, "IAP_package_6"},   {102002, "IAP_package_18"},  {102003, "IAP_package_30"},
      {102004, "IAP_package_30"},  {102005, "IAP_package_30"},  {104006, "IAP_package_6"},
      {104007, "IAP_package_30"},  {104050, "IAP_package_68"},  {200001, "IAP_package_68"},
      {200002, "IAP_package_68"},
  };
  // These types are packs as well as products, and their pack id is the type written as text.
  // Crystal and coupon types are left out, so packIdOf gives an empty string for them.
  for (ProductTypeTemp pack : {102001, 102002, 102003, 102004, 102005, 104006, 104007, 104050, 200001, 200002}) {
    packIds[pack] = std::to_string(pack);
  }
  // The server's "direct" gift packages are sold as store products of their price level.
  GiftPackageManager* web = GiftPackageManager::getInstance();
  // Packages that arrived before this table was first used are picked up here; the callback below
  // handles those reported afterwards.
  for (const GiftPackageData& package : web->getPackages()) {
    if (package.soldtype == GiftPackageData::kDirect) addDirectPackage(package);
  }
  web->setOnDirectPackage([this](const GiftPackageData& package) { addDirectPackage(package); });
}

std::string IapProductIds::productIdOf(ProductTypeTemp type) const
{
  const auto found = productIds.find(type);
  return found == productIds.end() ? std::string() : found->second;
}

std::string IapProductIds::packIdOf(ProductTypeTemp type) const
{
  const auto found = packIds.find(type);
  return found == packIds.end() ? std::string() : found->second;
}

ProductTypeTemp IapProductIds::lowestTypeOf(const std::string& productId) const
{
  if (productId.empty()) return 0;
  // The map runs in ascending key order, so the first match is the lowest type: "IAP_package_30"
  // gives 102003 although 102004, 102005 and 104007 share it.
  for (const auto& [type, id] : productIds) {
    if (id == productId) return type;
  }
  return 0;
}

void IapProductIds::addDirectPackage(const GiftPackageData& package)
{
  // Assignment through the index replaces an existing entry, so a package reported again under the
  // same id updates its store id without leaving a duplicate.
  productIds[package.id] = package.storeProductId();
  packIds[package.id] = std::to_string(package.id);
}

int IapProductIds::priceOf(ProductTypeTemp type, bool yuan)
{
  static const std::map<ProductTypeTemp, Price> prices = [] {
    struct Row {
      std::vector<ProductTypeTemp> types;
      Price price;
    };
    const std::vector<Row> rows = {
        {{50001, 50101, 102001, 104006}, {6, 1}},
        {{50002, 50102, 102002}, {18, 3}},
        {{50003, 50103, 102003, 102004, 102005, 104007}, {30, 5}},
        {{50004, 50010, 50104, 104050, 200001, 200002}, {68, 10}},
        {{50011}, {98, 15}},
        {{50005, 50012, 50105}, {128, 20}},
        {{50013, 50106}, {198, 30}},
        {{50006, 50014, 50107}, {328, 50}},
        {{50108}, {648, 100}},
    };
    std::map<ProductTypeTemp, Price> table;
    // Each row is spread into one entry per type, so 102004 finds its row's price: 30 in yuan, 5
    // in dollars. The table is built once, at the first call.
    for (const Row& row : rows) {
      for (ProductTypeTemp each : row.types) table[each] = row.price;
    }
    return table;
  }();
  const auto found = prices.find(type);
  if (found == prices.end()) return 0;
  return yuan ? found->second.yuan : found->second.dollars;
}
