#pragma once

#include "ui/BaseLayer.h"
#include "ui/RunRewardInfo.h"

#include <functional>

// The full-screen summary after a run: the run's reward popup on a framed background and one
// return button that consumes the item used to leave, leaves the dungeon and removes the summary.
// Touches below it are blocked and the back key does nothing.
class TotalLayer : public BaseLayer {
 public:
  using LeaveDungeon = std::function<void()>;
  static constexpr int kReturnButtonTag = 1002;

  // itemGoodsId 0: the hero left without an item.
  static TotalLayer* create(int itemGoodsId, const RunRewardInfo& run, const LeaveDungeon& leaveDungeon);
  bool init() override;

  void clickFunction(cocos2d::Ref* sender);
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  static TotalLayer* getCurrent() { return s_current; }
  // The share bar the summary shows above its return button; none shows none.
  static void installShareBar(std::function<cocos2d::Node*()> make);

 protected:
  TotalLayer(int itemGoodsId, const RunRewardInfo& run, const LeaveDungeon& leaveDungeon);
  ~TotalLayer() override = default;

 private:
  static TotalLayer* s_current;

  int _itemGoodsId = 0;
  RunRewardInfo _run;
  LeaveDungeon _leaveDungeon;
};
