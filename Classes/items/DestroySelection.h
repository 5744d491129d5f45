#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

class BagBox;
class GoodsData;
class GoodsView;

// The destroy mode of a bag grid: the three-state button above the grid, the goods marked for
// destruction and a mark over each marked icon of the page shown. The screen owning it decides
// what the button's taps do and destroys the goods.
class DestroySelection {
 public:
  static constexpr int kOff = 0;
  static constexpr int kEmpty = 1;
  static constexpr int kMarked = 2;

  DestroySelection(std::string buttonName, int markZOrder);

  // The node the button and marks go on, the grid they belong to and the button's action.
  void attach(cocos2d::Node* owner, BagBox* box, std::function<void()> onClicked);
  // Replaces the button by the one of a state.
  void setState(int state);
  int state() const { return _menu ? _menu->getTag() : -1; }
  cocos2d::Menu* menu() const { return _menu; }

  bool contains(const GoodsData* goods) const;
  void add(GoodsView* view);
  void remove(GoodsView* view);
  // Marks the marked goods among the icons of the page now shown.
  void markPage();
  // Forgets every marked goods and removes the marks.
  void clear();
  const cocos2d::Vector<GoodsData*>& choice() const { return _choice; }
  const cocos2d::Vector<cocos2d::Node*>& marks() const { return _marks; }

 private:
  void addMark(GoodsView* view);

  std::string _buttonName;
  int _markZOrder;
  cocos2d::Node* _owner = nullptr;
  BagBox* _box = nullptr;
  std::function<void()> _onClicked;
  cocos2d::Menu* _menu = nullptr;
  cocos2d::Vector<cocos2d::Node*> _marks;
  cocos2d::Vector<GoodsData*> _choice;
};
