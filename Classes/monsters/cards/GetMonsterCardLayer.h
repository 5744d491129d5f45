#pragma once

#include "cocos2d.h"

#include <functional>

// The popup that announces a card won from a monster; only its OK button closes it.
class GetMonsterCardLayer : public cocos2d::Layer {
 public:
  static GetMonsterCardLayer* create(int cardId, std::function<void()> onClose);
  bool init(int cardId, std::function<void()> onClose);
  void close();
  cocos2d::Sprite* getBanner() const { return _banner; }

 private:
  void showView();

  cocos2d::Sprite* _banner = nullptr;
  int _cardId = 0;
  std::function<void()> _onClose;
};
