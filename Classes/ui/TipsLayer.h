#pragma once

#include "ui/BaseLayer.h"
#include "ui/GoodsDialogLayout.h"

#include <functional>
#include <string>

// The modal message dialog: a text with confirm and/or cancel buttons over a touch-swallowing
// veil, added to the running scene at z-order 1009 by show().
class TipsLayer : public BaseLayer {
 public:
  using Callback = std::function<void()>;
  static constexpr int kZOrder = 1009;

  // One confirm button; the back key does nothing.
  static TipsLayer* createSingle(const std::string& content, const std::string& title, Callback onConfirm,
                                 const std::string& alignment);
  // Confirm and cancel; the back key cancels.
  static TipsLayer* createNormal(const std::string& content, const std::string& title, Callback onConfirm,
                                 Callback onCancel, const std::string& alignment);

  // 0 no button, 1 confirm only, 2 cancel only, 3 and above both.
  void setBtVisible(int mode);
  void setShieldBackStatus(bool disabled) { backKeyDisabled = disabled; }
  // The two buttons' pictures: 0 confirm and cancel, 4 retry and close (the close button sits in
  // the panel's corner). Other styles keep the current pictures.
  static constexpr int kStyleConfirm = 0;
  static constexpr int kStyleRetry = 4;
  void setButtonStyle(int style);
  void show();
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  bool hasConfirm = true;
  bool hasCancel = true;
  bool backKeyDisabled = false;
  // 1 message layout, 2 goods layout; any other kind builds nothing.
  int layoutKind = 1;
  // What the goods layout shows; its buttons and title come from the members above.
  GoodsDialogContent goodsContent;

 private:
  static TipsLayer* make(const std::string& content, const std::string& title, Callback onConfirm,
                         Callback onCancel, const std::string& alignment);
  void addVeil();
  void buildMessageLayout();
  void buildGoodsLayout();
  cocos2d::MenuItem* makeButton(const char* frame, const char* name, const Callback& callback);
  void press(const Callback& callback);
  void exitTips();

  std::string _content;
  std::string _title;
  std::string _alignment;
  Callback _confirmCallback;
  Callback _cancelCallback;
  std::string _confirmFrame = "ui_tips_btn_ok.png";
  std::string _cancelFrame = "ui_tips_btn_cancel.png";
  bool _cancelInCorner = false;
  bool _closing = false;
};
