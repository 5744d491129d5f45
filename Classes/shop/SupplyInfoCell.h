#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>

class SupplyDataRef;
namespace spine {
class SkeletonAnimation;
}

// One row of the adventurer supply: the goal, the progress, the reward and the chest that is
// tapped to claim it once the supply is paid and the goal reached.
class SupplyInfoCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 471;
  static constexpr float kHeight = 104;

  // onClaim runs with the entry's id when its chest has opened.
  static SupplyInfoCell* create(SupplyDataRef* entry, cocos2d::extension::ScrollView* scrollView,
                                std::function<void(int id)> onClaim);

  SupplyDataRef* getSupplyData() const { return _supplyData; }
  spine::SkeletonAnimation* getChest() const { return _chestAnimation; }
  cocos2d::Label* getGoalLabel() const { return _goalLabel; }
  cocos2d::Label* getProgressLabel() const { return _progressLabel; }
  // The chest's rectangle in world space (the list's visible window clips it).
  bool chestHit(const cocos2d::Vec2& worldPoint) const;
  void openChest();
  // Track 1's opening has played: the claim, then the lock goes.
  void chestOpened();
  void onExit() override;

 private:
  SupplyInfoCell() = default;
  bool init(SupplyDataRef* entry, cocos2d::extension::ScrollView* scrollView, std::function<void(int id)> onClaim);

  SupplyDataRef* _supplyData = nullptr;
  cocos2d::Sprite* _bgSprite = nullptr;
  cocos2d::Vec2 _touchBeganPos;
  bool _isPressed = false;
  bool _opening = false;  // the chest opens under the lock view
  spine::SkeletonAnimation* _chestAnimation = nullptr;
  cocos2d::Label* _goalLabel = nullptr;
  cocos2d::Label* _progressLabel = nullptr;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  std::function<void(int id)> _onClaim;
};
