#pragma once

#include "web/MailRewardData.h"
#include "web/WebTextLine.h"

#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <vector>

// One web gift package of the function server's product list.
struct GiftPackageData {
  int id = 0;
  std::string soldtype;  // "direct": sold through the platform store
  std::string type;
  std::string icon;
  int limitnum = 1;
  int limitvorn = 0;
  int originalgrade = 0;
  int grade = 0;  // price tier 1-9
  int originalprice = 0;
  int price = 0;
  int sort = 0;
  std::string endTime;  // decimal seconds, empty when the package has no end
  std::vector<MailRewardData> content;
  std::vector<GiftPackageFontData> names;
  std::vector<GiftPackageFontData> descs;

  static constexpr const char* kDirect = "direct";
  static constexpr const char* kProductPrefix = "IAP_package_";

  // A package of a product list element; nullopt for an element that is no object or whose "id" is
  // there but no integer. Other mistyped members keep their defaults.
  static std::optional<GiftPackageData> fromJson(const rapidjson::Value& entry);
  // Store tier text of a grade: 1 "6" ... 9 "648", empty for any other grade.
  static std::string tierOf(int grade);
  // "IAP_package_" and the grade's tier for a "direct" package, else empty.
  std::string storeProductId() const;
};
