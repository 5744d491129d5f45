#pragma once

#include "ui/RunRewardInfo.h"

#include "cocos2d.h"

// What the current run has brought in three sections: progress values, attribute runes and a
// scrollable grid of the goods obtained. Kind 0 is the bag's document page, kind 1 the run summary.
class RewardLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kVisibleHeight = 234.f;

  static RewardLayer* create(int kind, const RunRewardInfo& run);
  bool init() override;

  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  void scrollViewDidZoom(cocos2d::extension::ScrollView* view) override;

  // The rune count of an attribute difference; rune types: 1 life, 2 mana, 3 attack, 4 defence, 5 intelligence.
  static int runeCount(int type, int difference);

  cocos2d::Sprite* getUpArrow() const { return _upArrow; }
  cocos2d::Sprite* getDownArrow() const { return _downArrow; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }

 protected:
  RewardLayer(int kind, const RunRewardInfo& run);
  ~RewardLayer() override = default;

 private:
  void buildProgress(float width);
  void buildRunes(float width);
  void buildGoods(float width);
  cocos2d::Node* createTitle(const std::string& text);
  cocos2d::Node* createRoleInfo(const std::string& caption, const std::string& value);
  cocos2d::Node* createRunes(int type, int difference);
  cocos2d::Node* createItem();
  cocos2d::Node* createItemLayer();
  cocos2d::Label* createLabel(const std::string& text, cocos2d::TextHAlignment alignment = cocos2d::TextHAlignment::LEFT,
                              int lineWidth = 0);
  float y(float designY) const;

  int _kind = 0;
  RunRewardInfo _run;
  cocos2d::Sprite* _upArrow = nullptr;
  cocos2d::Sprite* _downArrow = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
};
