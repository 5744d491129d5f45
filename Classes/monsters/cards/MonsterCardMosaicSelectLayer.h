#pragma once

#include "monsters/cards/CardRecords.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <vector>

class MonsterCardDetailsCell;

// The card picker of a mosaic or casting slot: the cards the slot may take, best first; a tap on
// a card hands it to the callback and closes the picker, a tap outside the panel only closes it.
class MonsterCardMosaicSelectLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  using Chosen = std::function<void(CardData*)>;
  static MonsterCardMosaicSelectLayer* create(MONSTER_CARD_MOSAIC_SELECT_TYPE type, Chosen onChosen,
                                              bool showDeckCompletion);
  bool init(MONSTER_CARD_MOSAIC_SELECT_TYPE type, Chosen onChosen, bool showDeckCompletion);
  void showView();

  const std::vector<MonsterCardDetailsCell*>& getTiles() const { return _tiles; }
  cocos2d::Sprite* getPanel() const { return _panel; }
  MONSTER_CARD_MOSAIC_SELECT_TYPE getSelectType() const { return _type; }
  // Whether tile a ranks before tile b.
  static bool ranksBefore(const MonsterCardDetailsCell* a, const MonsterCardDetailsCell* b);

 private:
  MONSTER_CARD_MOSAIC_SELECT_TYPE _type = MONSTER_CARD_MOSAIC_SELECT_TYPE::ANY_FREE;
  Chosen _onChosen;
  bool _showDeckCompletion = false;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  std::vector<MonsterCardDetailsCell*> _tiles;
  cocos2d::Sprite* _panel = nullptr;
};
