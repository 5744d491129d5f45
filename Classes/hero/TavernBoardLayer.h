#pragma once

#include "ui/SlideInUILayer.h"

#include "cocos2d/extension/ScrollViewDelegate.h"

#include <functional>

// The tavern's board frame: a dimmed backdrop and a board that drops in from the top; a tap
// outside the board closes the screen and runs its close callback. The tavern and the picture
// album fill the board in showView. A slide-in screen without panels, so that the dungeon's NPC
// panels can open it.
class TavernBoardLayer : public SlideInUILayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kRise = 127.0f;

  // The rise of the dropped-in board for a bottom safe-area margin.
  static float riseFor(float bottomMargin) { return bottomMargin > 30 ? 0 : kRise; }

  virtual void showView() = 0;
  cocos2d::Sprite* getBoard() const { return board; }
  bool isReady() const { return ready; }

 protected:
  TavernBoardLayer() = default;
  bool initBoard(std::function<void()> onClose, const std::function<void()>& beforeFirstView);
  // The help button on the board: help page type at a point.
  void addHelpButton(int helpType, const cocos2d::Vec2& at);
  void close();

  cocos2d::Sprite* board = nullptr;

 private:
  bool ready = false;
  std::function<void()> closeCallback;
};
