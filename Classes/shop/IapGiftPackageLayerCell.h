#pragma once

#include "shop/GiftTileCell.h"

#include "cocos2d/base/Value.h"

// The gift tab's tile of one catalogue pack: name and picture (or, for the first-purchase pack,
// its goods on a large tile), the limit line or the countdown to the pack renewal, and the price
// row. A tap opens the pack's details with the buy action.
class IapGiftPackageLayerCell : public GiftTileCell {
 public:
  // An empty cell for an id the catalogue does not hold.
  static IapGiftPackageLayerCell* create(int packId, std::function<void()> purchaseCallback);
  bool init(int packId);
  // "IAP_SENT_REWARD" with the pack id, once a sale is done (the buy actions run without their cell).
  static void sendRewardEvent(int id);
  // The buy action the details dialog runs.
  void buy();
  int getPackId() const { return packId; }

 protected:
  void openDetails() override;

 private:
  IapGiftPackageLayerCell() = default;
  int packId = 0;
  cocos2d::ValueMap packData;
};
