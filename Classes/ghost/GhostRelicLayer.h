#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <memory>
#include <vector>

class GhostRelicBossCell;

// The relic ruins' panel: the relics in id order (the last open one selected), the drops and the
// runs left today of the selected relic, its first-pass reward, and the start of a relic run
// (mode 5). The list waits for the time server's answer and the day's reset.
class GhostRelicLayer : public BaseLayer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kTitleText = 5193315;
  static constexpr int kPanelTitleText = 5193316;
  static constexpr int kRunsLeftText = 5192161;
  static constexpr int kNoRunsText = 5193317;
  static constexpr int kNoRoomText = 5193318;
  static constexpr int kNotOpenText = 5193319;
  static constexpr int kTipsTitleText = 5193320;
  static constexpr int kHelpType = 31;
  static constexpr int kTapSound = 140;
  static constexpr int kScreenZ = 999;
  static constexpr int kLeastFreePlaces = 10;
  static constexpr float kPanelAreaWidth = 520;
  static constexpr float kPanelAreaHeight = 900;
  static constexpr float kTapSlop = 10;
  static constexpr float kListWidth = 494;
  static constexpr float kListHeight = 542;
  static constexpr float kRowStep = 148;
  static constexpr float kListTopMargin = 6;
  static constexpr float kUnsavedOffset = -999;

  static GhostRelicLayer* create(std::function<void()> exitCallback);
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void initView();
  void refreshBottomNode();
  void showRewardTips(GhostRelicBossCell* cell, const cocos2d::Vec2& worldPosition);
  void removeRewardTips();
  // The start button's action.
  void startRun();

  const std::vector<GhostRelicBossCell*>& getCells() const { return _cells; }
  cocos2d::extension::ScrollView* getList() const { return _list; }
  cocos2d::Node* getRewardTips() const { return _rewardTips; }
  // The content height of a list of n cells (at least the view's height is shown).
  static float contentHeight(int cells);

 protected:
  explicit GhostRelicLayer(std::function<void()> exitCallback);
  ~GhostRelicLayer() override;

 private:
  void select(GhostRelicBossCell* cell);
  GhostRelicBossCell* selectedCell() const;
  bool inPanelArea(const cocos2d::Vec2& point) const;
  static void notice(int textId);

  cocos2d::EventListenerCustom* _refreshListener = nullptr;
  cocos2d::Node* _rewardTips = nullptr;
  cocos2d::Node* _bottomNode = nullptr;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::extension::ScrollView* _list = nullptr;
  std::function<void()> _exitCallback;
  bool _tap = false;
  cocos2d::Vec2 _touchStart;
  std::vector<GhostRelicBossCell*> _cells;
  cocos2d::Vec2 _savedOffset{kUnsavedOffset, kUnsavedOffset};
  // The time server's answer reaches the screen only while this lives.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
