#pragma once

#include "ui/SlideInUILayer.h"

namespace cocos2d {
class Label;
class Sprite;
}  // namespace cocos2d
namespace spine {
class SkeletonAnimation;
}

// The explorer NPC's panel: a speech bubble on top, three service tiers with their gold prices at
// the bottom and the chosen tier's title, description and buy button on the right. Buying stores
// the tier as the hero's explorer level in the run's copy of the hero data and takes the gold.
class ExplorerLayer : public SlideInUILayer {
 public:
  static constexpr int kTierTag = 100;  // 100, 200, 300 choose tiers 1, 2, 3
  static constexpr int kBuyTag = 400;
  static constexpr int kFirstFreshText = 521168;
  static constexpr int kLastFreshText = 521171;
  static constexpr int kFirstHiredText = 521172;
  static constexpr int kLastHiredText = 521173;
  static constexpr int kJustHiredText = 521174;

  static ExplorerLayer* create();
  bool init() override;
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  void show() override;
  void hide() override;
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;

  void onButtonClicked(cocos2d::Ref* sender);
  // Gold for a tier: base = difficulty x 150 x (2 x level + 1); tier 1 base/6, 2 base/2, 3 base.
  static int getExplorerPrice(int tier, int difficulty, int heroLevel);
  // The same for the chosen mode's difficulty and the hero's level.
  static int getExplorerPrice(int tier);
  // The mode whose gold pays: the chosen one inside the dungeon, mode 1 elsewhere.
  static int payingMode();
  // A label floating the change of an amount from one point to another.
  void animateForModified(int amount, const cocos2d::Vec2& from, const cocos2d::Vec2& to);

  int getTier() const { return _tier; }
  cocos2d::Label* getDialogueLabel() const { return _dialogueLabel; }
  cocos2d::Label* getGoldLabel() const { return _goldLabel; }
  cocos2d::Sprite* getInfoPanel() const { return _infoPanel; }

 protected:
  ExplorerLayer();
  ~ExplorerLayer() override;

 private:
  void refreshTierInfo();
  void refreshAfterPurchase();
  void setDialogueText(int firstId, int lastId);

  int _tier = 0;
  bool _touchBeganInside = false;
  cocos2d::Sprite* _infoPanel = nullptr;
  cocos2d::Sprite* _banner = nullptr;
  spine::SkeletonAnimation* _selectEffect = nullptr;
  cocos2d::Label* _goldLabel = nullptr;
  cocos2d::Label* _dialogueLabel = nullptr;
  cocos2d::Sprite* _moneyInfo = nullptr;
  cocos2d::Node* _panelLayer = nullptr;
};
