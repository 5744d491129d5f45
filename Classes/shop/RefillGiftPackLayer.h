#pragma once

#include "shop/GiftOfferPanel.h"

// A refill gift (pack type 11 or 12): claimable once the purchases' running total reached the
// price of its level, and only once; the strip shows the total against that price.
class RefillGiftPackLayer : public GiftOfferPanel {
 public:
  static constexpr int kTitleText = 560028;
  static constexpr int kSpeechOneText = 560029;
  static constexpr int kSpeechTwoText = 5192251;
  static constexpr int kProgressText = 560030;
  static constexpr const char* kClaimEvent = "IAP_REFILL_GIFT_PACK";
  static RefillGiftPackLayer* create(int shopType);
  bool init(int shopType);
  // "$30/128": the sign, the running total and the level's price.
  static std::string progressText(int shopType);
  static int levelOf(int shopType);

 protected:
  void grant(std::function<void(bool)> done) override;

 private:
  RefillGiftPackLayer() = default;
  int _shopType = 0;
};
