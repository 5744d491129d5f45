/*
 * Holds the state of a scrolling page that is in one of two modes, kCards or kDecks, and starts in
 * kCards. The tab handlers and refreshView are public, while the building steps behind them stay
 * private. Sections are laid out by passing a depth through the helpers.
 */
#pragma once

#include "monsters/cards/CardRecords.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <vector>

class MonsterCardDeckCell;

// The collection page: the card tab (owned cards, then missing ones) and the deck tab (complete
// decks, then the others by their number of cards). Display only.
class MonsterCardLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kCards = 1;
  static constexpr int kDecks = 2;
  static MonsterCardLayer* create(float heightScale);
  bool init(float heightScale);

  void onCardTab();
  void onDeckTab();
  void refreshView();
  int getMode() const { return _mode; }
  cocos2d::Layer* getList() const { return _listContainer; }
  cocos2d::Node* getPanel() const { return _panel; }
  cocos2d::MenuItemSprite* getCardTab() const { return _cardTabButton; }
  cocos2d::MenuItemSprite* getDeckTab() const { return _deckTabButton; }

  static bool ownedBefore(const CardData& a, const CardData& b);
  static bool missingBefore(const CardData& a, const CardData& b);

 private:
  void createView();
  void prepareList(float width, float x);
  void showCardList();
  void showDeckList();
  // The vector comes by value, so reordering it here leaves the caller's own vector as it was.
  float addCardSection(std::vector<CardPtr> cards, const std::string& headerId, bool owned, float depth);
  float layoutDeckGroup(std::vector<MonsterCardDeckCell*>& rows, const std::string& headerId, float depth);
  float addDeckTitle(const std::string& headerId, float depth);
  void sizeList(float depth);
  void checkGuide();

  float _heightScale = 1.0f;
  // These node pointers are null until the view is built, and they keep nothing alive by
  // themselves.
  cocos2d::Layer* _listContainer = nullptr;
  cocos2d::extension::ScrollView* _listView = nullptr;
  cocos2d::Node* _panel = nullptr;
  int _mode = kCards;
  cocos2d::MenuItemSprite* _cardTabButton = nullptr;
  cocos2d::MenuItemSprite* _deckTabButton = nullptr;
  // Plain pointers: empty these lists whenever their cells are removed.
  std::vector<MonsterCardDeckCell*> _threeCardDecks;
  std::vector<MonsterCardDeckCell*> _fourCardDecks;
  std::vector<MonsterCardDeckCell*> _fiveCardDecks;
};
