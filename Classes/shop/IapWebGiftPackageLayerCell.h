#pragma once

#include "shop/GiftTileCell.h"
#include "web/GiftPackageData.h"

// The gift tab's tile of one web gift package: the first piece of its styled name, its picture
// when the frame is loaded, the limit line, the countdown to its end and the price row by its
// sold type. A tap opens the package's details with the buy action.
class IapWebGiftPackageLayerCell : public GiftTileCell {
 public:
  static IapWebGiftPackageLayerCell* create(const GiftPackageData* data, std::function<void()> purchaseCallback);
  bool init(const GiftPackageData* data);
  // "IAP_WEB_PACKAGE_SENT_REWARD" with the package id, once a sale is done.
  static void sendRewardEvent(int id);
  int getPackageId() const { return packageId; }

 protected:
  void openDetails() override;

 private:
  IapWebGiftPackageLayerCell() = default;
  int packageId = 0;
};
