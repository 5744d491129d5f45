#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <functional>
#include <vector>

class CherubData;
class CherubHeadCell;

// What a cherub box lets the player pick.
enum class CherubBoxKind {
  Battle = 1,     // one cherub to send to battle: those not at war
  LevelUp = 2,    // cherubs to eat until the owner reaches its next star's level
  RiseStar = 3,   // at most "consume" cherubs of the owner's id and stars
  GrowTarget = 4  // one cherub to grow: all but the fully grown
};

// The scrollable grid of owned cherubs, six to a row, useful ones first. The choice lives in the
// cells' marks; the owner reads it back after each tap.
class CherubBoxLayer : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  using Callback = std::function<void(CherubHeadCell*)>;
  static constexpr float kWidth = 510;
  static constexpr float kHeight = 251;
  static constexpr int kPerRow = 6;
  static constexpr float kPitch = 79;

  static CherubBoxLayer* create(CherubBoxKind kind, Callback onPick, CherubData* owner);
  bool init(CherubBoxKind kind, Callback onPick, CherubData* owner);

  void showView();
  void clickCell(int haveId);
  int getChosenCount() const;
  std::vector<CherubData*> getChosenCherubs() const;
  const std::vector<CherubHeadCell*>& getCells() const { return _cells; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  CherubBoxKind getKind() const { return _kind; }
  // True when a cell a comes before b in the grid.
  static bool ranksBefore(const CherubHeadCell* a, const CherubHeadCell* b);

 private:
  bool isListed(const CherubData* cherub) const;
  void tapped(CherubHeadCell* cell);

  cocos2d::Sprite* _banner = nullptr;
  Callback _onPick;
  CherubData* _owner = nullptr;
  std::vector<CherubHeadCell*> _cells;
  cocos2d::extension::ScrollView* _scrollView = nullptr;
  CherubBoxKind _kind = CherubBoxKind::Battle;
};
