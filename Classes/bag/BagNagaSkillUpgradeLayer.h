#pragma once

#include "cocos2d.h"

#include <functional>

class NagaBallData;

// The dialog that raises one magic pearl by a level for skill points: the pearl, the spare
// points, this level's and the next level's description, the cost and the upgrade button.
// A tap outside the panel closes it; after an upgrade the close callback redraws the page.
class BagNagaSkillUpgradeLayer : public cocos2d::Layer {
 public:
  static constexpr int kTopLevel = 5;
  static constexpr int kCurrentHeadingId = 731003;
  static constexpr int kNextHeadingId = 731004;
  // "技能点:%d" and "消耗技能点:%d" in Chinese; each language has its own wording.
  static constexpr int kPointsTextId = 731010;
  static constexpr int kCostTextId = 731011;
  static constexpr int kTopLevelTextId = 5192203;
  static constexpr int kTooFewPointsTextId = 5192204;

  static BagNagaSkillUpgradeLayer* create(NagaBallData* pearl, std::function<void()> closeCallback);
  bool init(NagaBallData* pearl, std::function<void()> closeCallback);
  void refreshView();
  cocos2d::Node* createBallNode(const NagaBallData* pearl);
  void clickUpgrade();

  bool isUpgraded() const { return _upgraded; }
  cocos2d::Sprite* getPanel() const { return _panel; }
  void touchBegan(const cocos2d::Vec2& point);
  void touchMoved(const cocos2d::Vec2& point);
  void touchEnded(const cocos2d::Vec2& point, const cocos2d::Vec2& previous);

 private:
  BagNagaSkillUpgradeLayer();
  static void tip(int textId);

  NagaBallData* _pearl = nullptr;
  cocos2d::Sprite* _panel = nullptr;
  bool _tap = true;
  cocos2d::Vec2 _touchStart;
  bool _upgraded = false;
  std::function<void()> _closeCallback;
};
