#pragma once

#include "hero/TavernBoardLayer.h"

#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <vector>

class BarCell;

// The tavern: a board that drops in from the top with a card for every race of the race table,
// two to a row. Any card's change rebuilds the whole list; a tap outside the board closes it.
class BarLayer : public TavernBoardLayer {
 public:
  static constexpr int kHelpType = 9;
  // The strip over the list's lower edge, loaded as its own picture.
  static constexpr const char* kOverlayPicture = "ui_tavern_up.png";

  static BarLayer* create(std::function<void()> onClose);
  // Height of the list content for n cards.
  static float contentHeight(size_t cards);

  void showView() override;
  const std::vector<BarCell*>& getCards() const { return cards; }
  cocos2d::extension::ScrollView* getScrollView() const { return scrollView; }

 protected:
  BarLayer();
  ~BarLayer() override;

 private:
  cocos2d::extension::ScrollView* scrollView = nullptr;
  std::vector<BarCell*> cards;
};
