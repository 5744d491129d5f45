#pragma once

#include "cocos2d.h"

// The card book refine panel: gold and diamond refines, ten of each a day.
class MonsterCardBookRefineLayer : public cocos2d::Layer {
 public:
  static MonsterCardBookRefineLayer* create();
  bool initView();
  void refreshView(bool animate);
  void refine(int kind);
  cocos2d::Sprite* getPanel() const { return _panel; }

 private:
  cocos2d::Sprite* _panel = nullptr;
  int _shownLevel = 0;
};
