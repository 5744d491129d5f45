#pragma once

#include "shop/GiftOfferPanel.h"

// The first-purchase gift: claimable once a first purchase was made and the gift not yet given;
// otherwise its button leads to the purchase shop.
class NewFirstPayLayer : public GiftOfferPanel {
 public:
  static constexpr int kTitleText = 521184;
  static constexpr int kSpeechText = 521183;
  static constexpr const char* kClaimEvent = "IAP_FRIST_PAY_SENT_REWARD";
  static NewFirstPayLayer* create();
  bool init() override;

 protected:
  void grant(std::function<void(bool)> done) override;

 private:
  NewFirstPayLayer() = default;
};
