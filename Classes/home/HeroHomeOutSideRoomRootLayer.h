#pragma once

#include "cocos2d.h"

#include <functional>

// The frame the player works on the house in: a dark backdrop, the big panel with the build,
// decoration and furniture tabs and the help button, and one sub-screen as its body, chosen by the
// view and the item. A tap outside the panel's inner area, or "HOUSE_EXIT_LISTENER", closes it.
class HeroHomeOutSideRoomRootLayer : public cocos2d::Layer {
 public:
  // Views (HOUSE_OUT_SIDE_TYPE).
  static constexpr int kUnlockView = 1;
  static constexpr int kBuildView = 2;
  static constexpr int kDecorationView = 3;
  static constexpr int kFurnitureView = 4;
  static constexpr int kDockUnlockView = 5;
  static constexpr float kTapPoints = 10;

  // The sub-screens; each says "not available yet" (and the panel shows no body) until installed.
  struct Screens {
    std::function<cocos2d::Node*(int view)> unlock;
    std::function<cocos2d::Node*(int kind)> build;
    std::function<cocos2d::Node*(int item)> decoration;
    std::function<cocos2d::Node*(int item)> furniture;
  };
  static void setScreens(Screens screens);

  static HeroHomeOutSideRoomRootLayer* create(int viewType, int itemType, std::function<void()> onClose);
  // The sheets the frame and the screens it shows draw from (init loads them).
  static void loadSheets();
  ~HeroHomeOutSideRoomRootLayer() override;
  bool init(int viewType, int itemType, std::function<void()> onClose);

  void createView();
  void refreshView();
  void onBuildButton();
  void onDecorationButton();
  void onFurnitureButton();
  void onHelpButton();
  void close();
  // The area whose taps never close the panel, in this layer's space.
  cocos2d::Rect innerRect() const;
  // A released touch at a point of this layer's space; tap tells whether it moved less than 10 points.
  void touchEndedAt(const cocos2d::Vec2& point, bool tap);

  int getViewType() const { return _viewType; }
  int getItemType() const { return _itemType; }
  cocos2d::Node* getSubScreen() const { return _subScreen; }
  cocos2d::MenuItemSprite* getBuildButton() const { return _buildButton; }
  cocos2d::MenuItemSprite* getDecorationButton() const { return _decorationButton; }
  cocos2d::MenuItemSprite* getFurnitureButton() const { return _furnitureButton; }
  cocos2d::Menu* getBuildMenu() const { return _buildMenu; }
  int getHelpKind() const;

 private:
  HeroHomeOutSideRoomRootLayer() = default;
  cocos2d::MenuItemSprite* tabButton(const char* frame, void (HeroHomeOutSideRoomRootLayer::*handler)());
  void show(cocos2d::Node* screen, const char* what);

  cocos2d::EventListenerCustom* _exitListener = nullptr;
  std::function<void()> _onClose;
  int _viewType = 0;
  int _itemType = 0;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Menu* _buildMenu = nullptr;
  cocos2d::Menu* _decorationMenu = nullptr;
  cocos2d::Menu* _furnitureMenu = nullptr;
  cocos2d::MenuItemSprite* _buildButton = nullptr;
  cocos2d::MenuItemSprite* _decorationButton = nullptr;
  cocos2d::MenuItemSprite* _furnitureButton = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _isTap = false;
  cocos2d::Node* _subScreen = nullptr;
};
