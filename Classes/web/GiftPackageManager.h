#pragma once

#include "web/GiftPackageData.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The web gift packages and how often each was bought. The counts live in one game-state text,
// entries "<id>x<count>" joined by "_".
class GiftPackageManager {
 public:
  static GiftPackageManager* getInstance();

  void clearPackages() { _packages.clear(); }
  // A "direct" package is also handed to the store's product table (installed by the shop).
  void addPackage(const GiftPackageData& data);
  void setOnDirectPackage(std::function<void(const GiftPackageData&)> listener) { _onDirectPackage = std::move(listener); }
  const std::vector<GiftPackageData>& getPackages() const { return _packages; }
  // The first package with that id, or null.
  const GiftPackageData* getPackageDataById(int id) const;
  // Store product keys of the "direct" packages by package id; a later reply replaces an entry.
  void setProductKey(int id, std::string key) { _productKeys[id] = std::move(key); }
  std::string getProductKeyById(int id) const;

  int getPackagePurchasedNumberById(int id) const;
  void addPackagePurchasedNumberById(int id);

  // The count rules on the stored text itself.
  static int purchasedNumberIn(const std::string& text, int id);
  static std::string withPurchaseAdded(const std::string& text, int id);

 private:
  GiftPackageManager() = default;
  std::vector<GiftPackageData> _packages;
  std::map<int, std::string> _productKeys;
  std::function<void(const GiftPackageData&)> _onDirectPackage;
};
