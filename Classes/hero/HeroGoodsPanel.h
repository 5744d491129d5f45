#pragma once

#include "cocos2d/base/Vector.h"

#include <functional>

class GoodsData;
class GoodsView;
class HeroFigure;
namespace cocos2d {
class Node;
}

// The bag's hero panel as another player's details show it: the figure among the slots of the
// worn goods. The bag implements it and installs the maker; without one there is no panel.
class HeroGoodsPanel {
 public:
  virtual ~HeroGoodsPanel() = default;

  virtual cocos2d::Node* panelNode() = 0;
  virtual void updateEquipments(const cocos2d::Vector<GoodsData*>& goods) = 0;
  // The goods views in the slots.
  virtual const cocos2d::Vector<GoodsView*>& getAdapter() const = 0;

  // An empty panel around the figure (null: none), autoreleased; null without a maker.
  static HeroGoodsPanel* create(HeroFigure* figure);
  static void setMaker(std::function<HeroGoodsPanel*(HeroFigure* figure)> maker);
};
