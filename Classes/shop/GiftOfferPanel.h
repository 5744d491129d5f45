#pragma once

#include "ui/BaseLayer.h"

#include <functional>
#include <string>

// The frame of the first-purchase and refill gift panels: a dark veil, the panel with its picture,
// title and speech, the goods of the pack in up to five boxes and one button that claims the gift
// or leads to the purchase shop's coupon tab. A tap that begins and ends outside the panel closes
// it; the back key does not.
class GiftOfferPanel : public BaseLayer {
 public:
  static constexpr int kZOrder = 1000;
  // The panel rectangle, from the window's centre.
  static constexpr float kPanelWidth = 554;
  static constexpr float kPanelHeight = 593;

  struct Look {
    std::string giftFrame;
    std::string title;
    std::string speech;
    std::string roleSkeleton;  // the character's animation (.json and .atlas of that name)
    bool glow = false;         // the first-purchase glow over the goods
    float speechY = 306;
    int packType = 0;
    bool claimable = false;
    std::string claimEvent;  // the panel's own event: sent by the claim, heard by the grant
  };

  // The claim: the pack's goods with the claim flag in one grant. Runs on the panel's claim event,
  // which the claim button and the closing of the bag the player cleaned send.
  void claim();
  bool isClaimButton() const { return claimButton; }
  cocos2d::Sprite* getPanel() const { return _bgSprite; }
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void closeBagCallback() { sendClaim(); }

 protected:
  GiftOfferPanel();
  ~GiftOfferPanel() override;
  bool build(const Look& look);
  // Grants the gift; done tells whether it was granted.
  virtual void grant(std::function<void(bool)> done) = 0;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  cocos2d::Sprite* _bgSprite = nullptr;
  cocos2d::Vec2 _touchBeganPoint;
  bool _isTouchOutside = false;

 private:
  bool onPanel(const cocos2d::Vec2& world) const;
  void sendClaim();
  bool claimButton = false;
  std::string _claimEvent;
  cocos2d::EventListenerCustom* _sentRewardListener = nullptr;
};
