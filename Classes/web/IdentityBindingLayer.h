#pragma once

#include "cocos2d.h"
#include "cocos2d/ui/EditBox.h"

#include <functional>
#include <memory>
#include <string>

// The identity binding form (simplified Chinese): a legal name and an identity number, sent as
// typed to the name verification service and recorded with the player's
// card. It closes itself only after a successful binding; no cancel, no back key.
class IdentityBindingLayer : public cocos2d::Layer, public cocos2d::ui::EditBoxDelegate {
 public:
  static constexpr int kNameTag = 1;
  static constexpr int kNumberTag = 2;
  static constexpr int kMaxLength = 50;

  // The tip floated once a binding went through.
  static constexpr const char* kBoundText = "身份信息绑定成功";

  static constexpr int kZOrder = 1000;
  static constexpr int kAdultAge = 18;

  static IdentityBindingLayer* create(std::function<void()> onBound, bool antiAddictionMode);
  // Simplified Chinese with a player id: reads the card. No card opens the form on the running
  // scene (its success floats kBoundText and runs onAgeKnown once an age is known); a card under
  // kAdultAge runs onMinor. Nothing happens when stillWanted says no as the card arrives.
  static void checkPlayerCard(std::function<bool()> stillWanted, std::function<void()> onAgeKnown,
                              std::function<void()> onMinor);
  bool init(std::function<void()> onBound, bool antiAddictionMode);
  void showView();

  void editBoxEditingDidBegin(cocos2d::ui::EditBox* editBox) override;
  void editBoxEditingDidEnd(cocos2d::ui::EditBox* editBox) override;
  void editBoxTextChanged(cocos2d::ui::EditBox* editBox, const std::string& text) override;
  void editBoxReturn(cocos2d::ui::EditBox* editBox) override;

  // The confirm button: the name and number go to the verification service as they stand.
  void confirm();

 protected:
  IdentityBindingLayer();
  ~IdentityBindingLayer() override { *_alive = false; }

 private:
  cocos2d::Label* labelFor(cocos2d::ui::EditBox* editBox) const;
  void onVerified();

  std::function<void()> _onBound;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Label* _nameLabel = nullptr;
  cocos2d::Label* _numberLabel = nullptr;
  cocos2d::ui::EditBox* _nameBox = nullptr;
  cocos2d::ui::EditBox* _numberBox = nullptr;
  bool _antiAddictionMode = true;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
