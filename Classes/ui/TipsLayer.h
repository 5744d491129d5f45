#pragma once

#include "ui/BaseLayer.h"
#include "ui/GoodsDialogLayout.h"

#include "cocos2d/extension/ScrollView.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// The modal dialog: a message with confirm and/or cancel buttons, a goods list to confirm or to
// collect, or a waiting note, over a clear touch-swallowing layer. A creator fills the members;
// show() builds the nodes of the layout kind and adds the dialog to the running scene at z-order
// 1009. Members may be changed between the two.
class TipsLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  using Callback = std::function<void()>;
  static constexpr int kZOrder = 1009;
  // A button position whose x is this lets the layout place the button.
  static constexpr float kAutoPosition = 3111;

  // The pictures of the two buttons; other values keep the current ones.
  enum enumBtImage { kStyleConfirm = 0, kStyleGo = 1, kStyleClean = 2, kStyleClose = 3, kStyleRetry = 4 };

  // One confirm button; the back key does nothing.
  static TipsLayer* createSingle(const std::string& content, const std::string& title, Callback onConfirm,
                                 const std::string& alignment);
  // Confirm and cancel; the back key cancels.
  static TipsLayer* createNormal(const std::string& content, const std::string& title, Callback onConfirm,
                                 Callback onCancel, const std::string& alignment);
  // An empty message dialog with the given buttons and panel scale; the caller adds its own nodes.
  static TipsLayer* createBasis(int buttonMode, const cocos2d::Vec2& scale, bool swallow);
  // A blank dialog holding the waiting note of a text id at the window's centre.
  static TipsLayer* createProgress(const std::string& textId);
  // Goods to confirm with gold and diamonds; the dungeon's touch controls are taken away until it
  // closes. Without onCancel only the ok button, with it the clean and discard buttons.
  static TipsLayer* createProductShotFull(const std::vector<int>& goods, int gold, int diamonds, Callback onConfirm,
                                          Callback onCancel);
  // As above with the amounts of any currency kinds (0-12; other kinds are skipped).
  static TipsLayer* createNewProductShotFull(const std::vector<int>& goods, const std::vector<int>& kinds,
                                             const std::vector<int>& amounts, Callback onConfirm,
                                             Callback onCancel);
  // Goods collected, with a confirm button only.
  static TipsLayer* createNewProductShotNotFull(const std::vector<int>& goods, const std::vector<int>& kinds,
                                                const std::vector<int>& amounts, Callback onConfirm);
  static TipsLayer* createProductShotNotFull(const std::vector<int>& goods, int gold, int diamonds,
                                             Callback onConfirm);

  // The waiting note: the loading circle over the text of an id, whose dots cycle every 0.2 s.
  cocos2d::Node* makeTipsNode(const std::string& textId);

  // Takes the dungeon's touch controls away (false) or gives them back (true) when the dungeon
  // screen is up; installed by the game.
  using ControlSwitch = std::function<void(bool enable)>;
  static void setControlSwitch(ControlSwitch controlSwitch);

  // 0 no button, 1 confirm only, 2 cancel only, 3 and above both.
  void setBtVisible(int mode);
  void switchBtImage(int style);
  void setShieldBackStatus(bool disabled) { backKeyDisabled = disabled; }
  void swallowBool(bool swallow) { swallowTouches = swallow; }
  void setBgScale(const cocos2d::Vec2& scale);
  void setBgImageIsVisible(bool visible) { backgroundVisible = visible; }
  void setBtCallBack(Callback onConfirm, Callback onCancel);
  void show();

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView*) override {}
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  std::string backgroundImage = "ui_tips_banner.png";
  std::string confirmImage = "ui_tips_btn_ok.png";
  std::string cancelImage = "ui_tips_btn_cancel.png";
  int buttonStyle = 0;
  cocos2d::Size visibleSize;
  cocos2d::LayerColor* touchLayer = nullptr;
  Callback confirmCallback;
  Callback cancelCallback;
  // What the goods layout shows; the members below name its parts.
  GoodsDialogContent goodsContent;
  std::array<int, 13>& currencyAmounts = goodsContent.amounts;
  // 1 message layout, 2 goods layout; any other kind builds nothing.
  int layoutKind = 1;
  bool& showWarning = goodsContent.showWarning;
  std::vector<int>& goods = goodsContent.goods;
  std::vector<int>& goods2 = goodsContent.goods2;
  bool restoreControlOnClose = true;
  cocos2d::Label* contentLabel = nullptr;
  std::string content;
  std::string alignment = "CENTER";
  cocos2d::Layer* goodsContainer = nullptr;
  double contentOffsetY = 0;
  cocos2d::Vec2 confirmPosition{kAutoPosition, kAutoPosition};
  cocos2d::Vec2 cancelPosition{kAutoPosition, kAutoPosition};
  bool hasConfirm = true;
  bool hasCancel = true;
  double backgroundScaleX = 1;
  double backgroundScaleY = 1;
  bool swallowTouches = true;
  cocos2d::Sprite* background = nullptr;
  bool backgroundVisible = true;
  int goodsOffsetY = 0;
  std::string waitingText;
  bool backKeyDisabled = false;
  std::string title;

 protected:
  TipsLayer();

 private:
  static TipsLayer* make();
  static TipsLayer* makeGoods(const std::vector<int>& goods, const std::vector<int>& kinds,
                              const std::vector<int>& amounts, const char* titleId);
  bool addTouchLayer();
  void uiInit();
  void uiInitProductShot();
  cocos2d::Menu* makeButton(const std::string& frame, const char* name, bool confirm);
  void okCallback();
  void cancelCallbackPressed();
  void close(const Callback& callback);
  void exitTips();

  bool _closing = false;
};
