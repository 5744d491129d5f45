#pragma once

#include "monsters/cards/CardRecords.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <map>

// The mosaic page: five page tabs, the five slots of the current page, the complete decks and
// the card bonuses. Rebuilds on "MONSTER_CARD_MOSAIC_LAYER".
class MonsterCardMosaicLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr float kWidth = 612;
  static MonsterCardMosaicLayer* create(float heightScale);
  ~MonsterCardMosaicLayer() override;
  bool init(float heightScale);

  void clickPage(int page);
  void refreshPageButtons();
  void refreshView();
  int getCurrentPage() const { return _currentPage; }
  cocos2d::Node* getRoot() const { return _root; }
  cocos2d::Node* getSlotContainer() const { return _slotContainer; }
  cocos2d::MenuItemSprite* getTab(int page) const { return _tabItems[page - 1]; }
  cocos2d::extension::ScrollView* getDeckList() const { return _deckList; }
  cocos2d::extension::ScrollView* getBonusList() const { return _bonusList; }

 private:
  void createView();
  void loadPageCards();
  void createMosaicCells();
  void createDeckPanel();
  void createAttributePanel();
  void checkGuide();
  // A paper panel with a title and a scroll list; rows are laid out by addRow.
  cocos2d::extension::ScrollView* createPanel(bool left, const std::string& titleId,
                                              const std::vector<cocos2d::Node*>& rows, const std::vector<float>& heights);

  cocos2d::EventListenerCustom* _listener = nullptr;
  cocos2d::extension::ScrollView* _deckList = nullptr;
  cocos2d::extension::ScrollView* _bonusList = nullptr;
  cocos2d::Node* _root = nullptr;
  cocos2d::Node* _slotContainer = nullptr;
  int _currentPage = 1;
  cocos2d::MenuItemSprite* _tabItems[5] = {};
  std::map<int, CardPtr> _cardsByPosition;
  float _heightScale = 1.0f;
};
