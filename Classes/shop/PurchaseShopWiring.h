#pragma once

#include <functional>
#include <string>

// Where the game reaches the purchase shop and the gift panels: the shop behind every "buy more"
// button, the town's first-purchase and refill buttons.
namespace PurchaseShopWiring {

constexpr int kStoreAlertTitleText = 700180;  // "Payment Transaction Failed"
constexpr const char* kStoreAlertName = "StoreAlert";

// Installs the purchase shop as the opener of IapShopPresenter and the store's failure alert.
void install();
// The store's failure alert: a one-button dialog with the localized title over the running scene.
void showStoreAlert(const std::string& message);
// The panels over the running scene: the first-purchase gift and the two refill packs.
void openFirstPurchaseGift();
void openRefillGift();
void openSecondRefillGift();
// Run when the shop or a gift panel closes (the town rebuilds its button column).
void setOnClosed(std::function<void()> onClosed);
// The shop leaving the scene, however it was opened.
void shopExited();

}  // namespace PurchaseShopWiring
