#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"

#include <array>
#include <functional>

class AchievementLayer;
class NewTaskLayer;

// The notice board: a pop-up with the mission, achievement and rank tabs over one page at a time,
// a badge on the mission tab while a finished task waits; a tap outside the board closes it.
// Opened from the dungeon, only the mission page can be used. The rank page belongs to the game
// modes, which install its maker; without one its tab says it is not available yet.
class NotesRootLayer : public BaseLayer {
 public:
  enum Tab { kAchievementTab = 100, kMissionTab = 101, kRankTab = 102 };
  static constexpr int kTabSound = 140;
  static constexpr int kPageZOrder = 400;
  static constexpr int kAchievementZOrder = 11;
  static constexpr float kTabRowLift = 65;
  static constexpr float kTabSpacing = 140;

  static constexpr int kRankZOrder = 11;
  static void setRankPageMaker(std::function<cocos2d::Node*()> maker);

  static NotesRootLayer* create();
  ~NotesRootLayer() override;
  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  void switchMenu(int tab);
  void close();
  void refreshTabBadge(bool mission);

  NewTaskLayer* getTaskLayer() const { return taskLayer; }
  AchievementLayer* getAchievementLayer() const { return achievementLayer; }
  cocos2d::Node* getRankPage() const { return rankPage; }
  cocos2d::Sprite* getBanner() const { return banner; }
  bool hasBadge(bool mission) const;
  cocos2d::MenuItemSprite* getTabItem(int tab) const;

 private:
  void removePages();
  NotesRootLayer();
  struct TabParts {
    cocos2d::MenuItemSprite* item = nullptr;
    std::array<cocos2d::Sprite*, 3> images{};
    std::array<cocos2d::Sprite*, 3> badges{};
  };
  TabParts& partsOf(int tab);
  void onTab(int tab);
  void selectItem(int tab);

  cocos2d::Sprite* banner = nullptr;
  TabParts mission, achievement, rank;
  NewTaskLayer* taskLayer = nullptr;
  AchievementLayer* achievementLayer = nullptr;
  cocos2d::Node* rankPage = nullptr;
  int currentMenu = kMissionTab;
};
