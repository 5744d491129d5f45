#pragma once

#include "cocos2d.h"

#include <functional>

class CherubGoToBattleLayer;
class CherubUpgradeLayer;

// The cherub panel: the battle page and the growth page in two tabs, closed by a tap outside.
// The growth page stays shut in the dungeon.
class CherubLayer : public cocos2d::Layer {
 public:
  using Callback = std::function<void()>;
  static constexpr int kBattleTab = 1;
  static constexpr int kGrowthTab = 2;
  static constexpr int kZOrder = 999;

  static CherubLayer* create(Callback onClosed);
  // The background's scale: a short iPad window shrinks it to its height over 1136.
  static float backgroundScale(bool iPad, float windowHeight) { return iPad && windowHeight < 1136 ? windowHeight / 1136 : 1.0f; }
  // Opens the panel on the running scene at z-order 999 (the pet equipment page's cherub button);
  // null without a running scene.
  static CherubLayer* open(Callback onClosed);
  bool init(Callback onClosed);

  void refreshView();
  void selectTab(int tab);
  int getTab() const { return _tab; }
  CherubGoToBattleLayer* getBattlePage() const { return _battlePage; }
  CherubUpgradeLayer* getGrowthPage() const { return _growthPage; }
  cocos2d::Sprite* getBackground() const { return _background; }
  cocos2d::MenuItem* getTabItem(int tab) const { return tab == kBattleTab ? _battleItem : _growthItem; }

 private:
  void createView();

  int _tab = kBattleTab;
  bool _inDungeon = false;
  Callback _onClosed;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::MenuItemSprite* _battleItem = nullptr;
  cocos2d::MenuItemSprite* _growthItem = nullptr;
  CherubGoToBattleLayer* _battlePage = nullptr;
  CherubUpgradeLayer* _growthPage = nullptr;
};
