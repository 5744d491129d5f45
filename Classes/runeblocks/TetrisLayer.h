#pragma once

#include "cocos2d.h"

#include <array>
#include <functional>

// The rune-block puzzle screen: a dimmed, modal panel with a title, a help button and four tabs
// (mosaic board, synthesis, transfer, drawing details), one page shown at a time. A tap outside
// the panel's 520-point band closes it and runs the close callback.
class TetrisLayer : public cocos2d::Layer {
 public:
  static constexpr int kZOrder = 999;
  static constexpr float kBand = 520.0f;
  static constexpr int kHelpType = 30;

  static TetrisLayer* create(std::function<void()> onClose);
  ~TetrisLayer() override;
  bool init(std::function<void()> onClose);
  void showTab();
  void selectTab(int tab);
  int getCurrentTab() const { return _currentTab; }
  cocos2d::Node* getContent() const { return _content; }
  cocos2d::Sprite* getPanel() const { return _panel; }

 private:
  // Tells the opener and closes (a tap outside or the back key).
  void close();
  TetrisLayer();

  std::function<void()> _onClose;
  cocos2d::Sprite* _panel = nullptr;
  cocos2d::Node* _content = nullptr;
  int _currentTab = 1;
  cocos2d::Vec2 _touchStart;
  bool _tap = false;
  cocos2d::Label* _title = nullptr;
  std::array<cocos2d::MenuItemSprite*, 4> _tabs{};
};
