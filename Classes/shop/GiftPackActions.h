#pragma once

#include <functional>
#include <string>

// The buy actions the shop's gift cells and pack dialogs run: the buy paths of GiftPackPurchase
// with their dialogs (too few diamonds or coupons, a full bag, a pay gift not claimable) and the
// shop's events once a pack was granted.
namespace GiftPackActions {

constexpr const char* kRefreshIconPromptEvent = "REFRESH_ICON_PROMPT";
constexpr int kScrollToTop = 999;
constexpr int kPayStatusZ = 1001;

void dispatch(const char* name, int value);
void dispatch(const char* name);

void buyPack(const std::string& packId, std::function<void()> purchaseCallback);
void buyWebPackage(int packageId, std::function<void()> purchaseCallback);
// Opens the pay status dialog of a product on the running scene.
void openPayStatus(int product);
// A one-button dialog with a text id.
void tell(int textId);

}  // namespace GiftPackActions
