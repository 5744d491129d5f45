#pragma once

#include "ui/RunRewardInfo.h"

#include "cocos2d.h"

#include <functional>

// The bag's documents page: a row of three tabs (reward, story, monster) near the bottom and,
// above it, the page of the chosen tab, made afresh on every switch. Opens on the reward tab.
class BagDocumentLayer : public cocos2d::Layer {
 public:
  static constexpr int kRewardTag = 1;
  static constexpr int kStoryTag = 2;
  static constexpr int kMonsterTag = 3;
  static constexpr int kClickSound = 140;
  static constexpr int kTabZOrder = 999;
  static constexpr float kTabGap = 20;

  static BagDocumentLayer* create();
  bool init() override;

  // What the reward page shows of the current run; the run's bookkeeping installs it.
  static void setRunRewardSource(std::function<RunRewardInfo()> source);

  cocos2d::MenuItemSprite* getRewardTab() const { return _rewardTab; }
  cocos2d::MenuItemSprite* getStoryTab() const { return _storyTab; }
  cocos2d::MenuItemSprite* getMonsterTab() const { return _monsterTab; }
  cocos2d::Layer* getRewardPage() const { return _rewardPage; }
  cocos2d::Layer* getStoryPage() const { return _storyPage; }
  cocos2d::Layer* getMonstersPage() const { return _monstersPage; }
  // The three tabs' callback: clicks, then shows the page of the sender's tab (none without one).
  void onTabSelected(cocos2d::Ref* sender);
  // Shown under the story tab while no story list can be made.

 private:
  BagDocumentLayer() = default;
  static RunRewardInfo currentRunReward();
  void initTabs();
  void showPage(cocos2d::Layer* page);

  cocos2d::MenuItemSprite* _rewardTab = nullptr;
  cocos2d::MenuItemSprite* _storyTab = nullptr;
  cocos2d::MenuItemSprite* _monsterTab = nullptr;
  cocos2d::Layer* _rewardPage = nullptr;
  cocos2d::Layer* _storyPage = nullptr;
  cocos2d::Layer* _monstersPage = nullptr;
};
