#pragma once

#include "cocos2d/event/EventListenerTouchOneByOne.h"
#include "cocos2d/extension/TableView.h"
#include "cocos2d/extension/TableViewDataSource.h"
#include "cocos2d/extension/TableViewDelegate.h"
#include "cocos2d/scene/Layer.h"

#include <functional>
#include <vector>

class AchieveEntity;
namespace cocos2d {
class Sprite;
}

// The notice board's achievement page: three tiles a row, the points title, the detail banner of
// the tile last touched and the collect button of a reached achievement.
class AchievementLayer : public cocos2d::Layer,
                         public cocos2d::extension::TableViewDataSource,
                         public cocos2d::extension::TableViewDelegate {
 public:
  static constexpr int kColumns = 3;
  static constexpr int kVisibleRows = 6;
  static constexpr int kStampTag = 100;

  static AchievementLayer* create(std::function<void()> onChange);
  ~AchievementLayer() override;
  bool init(std::function<void()> onChange);

  void showDetail(AchieveEntity* entity);
  void refreshPointsTitle();
  // Collects the reward of the shown achievement: marks it got and pays it in one save.
  void collect(AchieveEntity* entity);
  // Selects the entry at an index (as a touch on its tile does).
  void selectIndex(int index);

  cocos2d::Size cellSizeForTable(cocos2d::extension::TableView* table) override;
  cocos2d::extension::TableViewCell* tableCellAtIndex(cocos2d::extension::TableView* table, ssize_t idx) override;
  ssize_t numberOfCellsInTableView(cocos2d::extension::TableView* table) override;
  void tableCellTouched(cocos2d::extension::TableView* table, cocos2d::extension::TableViewCell* cell) override;
  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  void scrollViewDidZoom(cocos2d::extension::ScrollView*) override {}

  const std::vector<AchieveEntity*>& getAchievements() const { return achievements; }
  int getSelectedIndex() const { return selectedIndex; }
  int getShownPoints() const { return shownPoints; }
  cocos2d::Sprite* getDetailBanner() const { return detailBanner; }
  cocos2d::extension::TableView* getTable() const { return table; }
  cocos2d::Sprite* getScrollBar() const { return scrollBar; }
  cocos2d::Sprite* getScrollThumb() const { return scrollThumb; }

 private:
  void reloadKeepingOffset();

  std::function<void()> hostCallback;
  cocos2d::Size tileSize;
  std::vector<AchieveEntity*> achievements;
  int selectedIndex = -1;
  int shownPoints = 0;
  cocos2d::Vec2 lastTouch;
  cocos2d::extension::TableView* table = nullptr;
  cocos2d::Sprite* detailBanner = nullptr;
  cocos2d::Node* pointsTitle = nullptr;
  cocos2d::Sprite* scrollBar = nullptr;
  cocos2d::Sprite* scrollThumb = nullptr;
  cocos2d::EventListenerTouchOneByOne* touchListener = nullptr;
};
