#pragma once

#include "monsters/cards/CardRecords.h"

#include "cocos2d.h"

class FilterSprite;

// The picture of one card: frame by type and quality, back, monster picture, name plate, and
// optionally the level badge and the "new" banner. A card not owned is grey unless keepColours.
class MonsterCardCell : public cocos2d::Node {
 public:
  static MonsterCardCell* create(const CardData* card, bool showLevel, bool keepColours);
  bool init(const CardData* card, bool showLevel, bool keepColours);

  bool isEliteLook() const { return _eliteLook; }
  bool showsLevel() const { return _showLevel; }
  FilterSprite* getFrame() const { return _frame; }

  // Frame of a card type and quality.
  static std::string frameName(int type, int quality);

 private:
  MonsterCardCell();
  int _cardId = 0;
  bool _eliteLook = false;
  FilterSprite* _frame = nullptr;
  bool _showLevel = false;
  bool _keepColours = false;
};
