#pragma once

#include "ui/RecordManager.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <vector>

class RecordSetUpCell;
class RecordListCell;

// The record player: the setup page (one card per scene kind with its record and the picker) and
// the list page (every record of the catalogue). Closing plays the current scene's music again.
class RecordLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kSetupPage = 1;
  static constexpr int kListPage = 2;

  static RecordLayer* create();
  ~RecordLayer() override;
  bool init() override;
  void refreshView();
  void refreshFirstPage();
  void refreshSecondPage();
  void onSetupTab();
  void onListTab();
  void closeLayer();

  int getPage() const { return page; }
  const std::vector<RecordSetUpCell*>& getSetupCells() const { return setupCells; }
  const std::vector<RecordListCell*>& getListCells() const { return listCells; }
  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }
  cocos2d::MenuItemSprite* getSetupTab() const { return setupTabItem; }
  cocos2d::MenuItemSprite* getListTab() const { return listTabItem; }
  cocos2d::Sprite* getBackground() const { return background; }

 private:
  RecordLayer();
  cocos2d::Layer* newPage(int titleId, float& x0);

  cocos2d::EventListenerCustom* recordEventListener = nullptr;
  cocos2d::EventListenerCustom* refreshEventListener = nullptr;
  cocos2d::Sprite* background = nullptr;
  cocos2d::Menu* setupTabMenu = nullptr;
  cocos2d::MenuItemSprite* setupTabItem = nullptr;
  cocos2d::Menu* listTabMenu = nullptr;
  cocos2d::MenuItemSprite* listTabItem = nullptr;
  cocos2d::Vec2 touchStart;
  bool isTouchValid = false;
  cocos2d::Node* pageNode = nullptr;
  int page = kSetupPage;
  cocos2d::extension::ScrollView* scrollView = nullptr;
  std::vector<RecordSetUpCell*> setupCells;
  std::vector<RecordListCell*> listCells;
  // The records the list page's cards show, kept while they exist.
  RecordManager::RecordList listRecords;
};
