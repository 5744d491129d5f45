#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

class GhostRelicData;

// One relic of the relic ruins' list: its number, boss, description, the reward box (claim the
// first-pass reward once the relic is won, else show what it pays), a lock cover while the relic
// is closed and a selection frame. Content 472 x 139, drawn centred on its position.
class GhostRelicBossCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 472;
  static constexpr float kHeight = 139;
  static constexpr float kTapSlop = 10;
  static constexpr int kNumberText = 521009;
  static constexpr int kTapSound = 140;
  static constexpr const char* kRefreshEvent = "REFRESH_GHOST_RELIC_VIEW";

  using SelectCallback = std::function<void(GhostRelicBossCell*)>;
  using TipsCallback = std::function<void(GhostRelicBossCell*, const cocos2d::Vec2& worldPosition)>;

  static GhostRelicBossCell* create(GhostRelicData* relic, cocos2d::extension::ScrollView* list, SelectCallback onSelect,
                                    TipsCallback onTips);
  bool init(GhostRelicData* relic, cocos2d::extension::ScrollView* list, SelectCallback onSelect, TipsCallback onTips);
  void refreshState();
  void setSelected(bool selected);
  bool isSelected() const;
  GhostRelicData* getRelic() const { return _relic; }

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);

  cocos2d::Sprite* getRewardIcon() const { return _rewardIcon; }
  cocos2d::Sprite* getReceivedStamp() const { return _received; }
  cocos2d::Node* getGlow() const { return _glow; }
  cocos2d::Sprite* getLockCover() const { return _lockCover; }

 protected:
  GhostRelicBossCell();
  ~GhostRelicBossCell() override;

 private:
  // Grants the first-pass reward with the relic's claimed mark in one transaction.
  void claim();

  GhostRelicData* _relic = nullptr;
  cocos2d::extension::ScrollView* _list = nullptr;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Sprite* _box = nullptr;
  cocos2d::Sprite* _rewardIcon = nullptr;
  cocos2d::Sprite* _received = nullptr;
  cocos2d::Node* _glow = nullptr;
  cocos2d::Sprite* _lockCover = nullptr;
  cocos2d::Sprite* _selection = nullptr;
  SelectCallback _onSelect;
  TipsCallback _onTips;
  cocos2d::Vec2 _touchStart;
  bool _tap = false;
};
