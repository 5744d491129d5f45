#pragma once

#include "ui/BaseLayer.h"

#include "cocos2d.h"

#include <array>

class AchievementLayer;
class NewTaskLayer;

// The notice board: a pop-up with the mission, achievement and rank tabs over one page at a time,
// a badge on the mission tab while a finished task waits; a tap outside the board closes it.
// Opened from the dungeon, only the mission page can be used. The achievement and rank pages are
// not available yet: their tabs say so.
class NotesRootLayer : public BaseLayer {
 public:
  enum Tab { kAchievementTab = 100, kMissionTab = 101, kRankTab = 102 };
  static constexpr int kTabSound = 140;
  static constexpr int kPageZOrder = 400;
  static constexpr int kAchievementZOrder = 11;
  static constexpr float kTabRowLift = 65;
  static constexpr float kTabSpacing = 140;

  static NotesRootLayer* create();
  ~NotesRootLayer() override;
  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);

  void switchMenu(int tab);
  void close();
  void refreshTabBadge(bool mission);

  int getCurrentMenu() const { return currentMenu; }
  NewTaskLayer* getTaskLayer() const { return taskLayer; }
  AchievementLayer* getAchievementLayer() const { return achievementLayer; }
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
  int currentMenu = kMissionTab;
};
