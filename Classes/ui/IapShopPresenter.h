#pragma once

#include <functional>

// Opens the purchase shop over the running scene. The purchases subsystem installs the opener;
// without one nothing opens and the close callback runs at once.
class IapShopPresenter {
 public:
  using CloseCallback = std::function<void()>;
  // The shop's tabs: 1 coupons, 2 gift packs, 3 diamonds.
  static constexpr int kCouponTab = 1;
  static constexpr int kGiftTab = 2;
  static constexpr int kDiamondTab = 3;
  // Where the shop goes on the running scene unless the caller names another order.
  static constexpr int kShopZOrder = 1000;
  // The order of the shop a wealth counter's plus button opens.
  static constexpr int kCounterZOrder = 998;
  // The order of the shop the town's money banner and its button column open.
  static constexpr int kBannerZOrder = 999;
  using Opener = std::function<void(int tab, int zOrder, const CloseCallback& onClose)>;

  static void setOpener(const Opener& opener);
  // The diamond tab.
  static void open(const CloseCallback& onClose, int zOrder = kShopZOrder);
  static void openTab(int tab, const CloseCallback& onClose, int zOrder = kShopZOrder);
};
