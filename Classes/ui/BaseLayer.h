#pragma once

#include "cocos2d.h"

#include <string>

// Common base of the game's full-screen layers and dialogs: a layer id for the key log, and the
// back key (Escape) closes the layer on release.
class BaseLayer : public cocos2d::Layer {
 public:
  bool init() override;
  void onEnter() override;
  void onExit() override;
  void onKeyPressed(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

 protected:
  BaseLayer() = default;
  ~BaseLayer() override = default;

  std::string _LAYER_ID;
};
