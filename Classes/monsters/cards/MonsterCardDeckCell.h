#pragma once

#include "cocos2d.h"

#include <string>

class FilterSprite;

// One deck of the deck list: its name, its description and the pictures of its cards.
class MonsterCardDeckCell : public cocos2d::Node {
 public:
  static MonsterCardDeckCell* create(const std::string& deckKey);
  bool init(const std::string& deckKey);

  const std::string& getDeckKey() const { return _deckKey; }
  // Card ids listed by the deck (named cards or not).
  int getCardCount() const { return _cardCount; }
  int getIconCount() const { return _iconCount; }

 private:
  std::string _deckKey;
  FilterSprite* _background = nullptr;
  int _cardCount = 0;
  int _iconCount = 0;
};
