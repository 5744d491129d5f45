#pragma once

#include "ui/BaseLayer.h"

// The town until its buildings exist: where the player is, the gold, and the way into the dungeon.
class TownsRootLayer : public BaseLayer {
 public:
  static constexpr int kTag = 1;

  static cocos2d::Scene* createScene();
  CREATE_FUNC(TownsRootLayer);

  bool init() override;
  void onEnterTransitionDidFinish() override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void showPage(int page);
  int getPage() const { return _page; }
  void enterDungeon();

 private:
  int _page = 0;
};
