#pragma once

#include "services/AnalyticsSink.h"

#include <functional>
#include <string>
#include <vector>

// The player-analytics client's side in the game: the login under the player's server id, the
// super properties every later event carries, and the purchase, delivery and coupon events. Every
// event goes to the analytics sink stamped with the time zone "UTC".
class AnalyticsManager {
 public:
  static constexpr const char* kAccountPrefix = "vorn_global_global_";
  static constexpr int kDeliveryCoupon = 1;
  static constexpr int kDeliveryGoods = 2;
  static constexpr int kDeliveryNoGoods = 3;
  static constexpr int kProductionStore = 1;

  struct Resource {
    std::string name;
    std::string type;
    long long change = 0;
    long long stock = 0;
  };

  static AnalyticsManager* getInstance();

  // The purchases core tells the price and the store product id of an item; until then the
  // price is 0 and the product id empty.
  void setPurchaseCatalog(std::function<double(int itemId)> price, std::function<std::string(int itemId)> productId);

  void login();
  void updateSuperProperties();
  bool isLoggedIn() const { return _loggedIn; }
  static int getSubChannel(int channel) { return channel == 1000 ? 2 : 0; }
  static std::string locationOf(int language);

  void trackPurchase(int itemId, int environment, const std::string& transactionId, const std::string& unused);
  void trackPurchaseItems(int itemId, int environment, int kind, const std::string& granted);
  // balance is the coupon balance held before the change is stored.
  void trackCouponSpend(int change, int balance);
  static std::string resourceInfo(const std::vector<Resource>& resources);

  // Moments the player-analytics client is told of; they report nothing yet.
  void onNewPlayerRegister() {}
  void onNewPlayerCreateRole() {}
  void onRoleLogin() {}
  void onModeStart() {}
  void onEnterDungeon() {}
  void onLevelUp() {}

  int exitKind = 1;

 private:
  AnalyticsManager() = default;
  AnalyticsProperties purchaseValues(int itemId, int environment) const;
  void track(const std::string& event, const AnalyticsProperties& properties) const;

  bool _loggedIn = false;
  AnalyticsProperties _superProperties;
  std::function<double(int)> _price;
  std::function<std::string(int)> _productId;
};
