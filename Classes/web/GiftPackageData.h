#pragma once

#include <rapidjson/document.h>

#include <string>

// The texts of a web gift package in the player's language.
struct GiftPackageFontData {
  std::string name;
  std::string desc;
  std::string content;
};

// One web gift package of the function server's product list.
struct GiftPackageData {
  int id = 0;
  std::string icon;
  std::string type;
  int limitnum = 0;
  std::string soldtype;
  int sort = 0;
  int limitvorn = 0;
  int grade = 0;
  long long endTime = 0;
  int price = 0;
  int originalgrade = 0;
  int originalprice = 0;
  GiftPackageFontData font;

  // Missing or mistyped members keep their defaults.
  static GiftPackageData fromJson(const rapidjson::Value& entry);
  // "IAP_package_<price>" for packages sold directly at a known price tier, else empty.
  std::string storeProductId() const;
};
