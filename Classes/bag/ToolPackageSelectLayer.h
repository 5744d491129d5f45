#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <functional>
#include <string>

class GoodsData;
class ItemData;
class ToolPackageCell;

// The choice dialog of choice packages: N packages are opened at once and the player spreads N
// picks over the reward entries with plus and minus. Determine is enabled exactly when the picks
// add up to N; it grants every picked entry and reports N. The later button grants nothing.
class ToolPackageSelectLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  using Callback = std::function<void(int)>;
  static constexpr float kViewWidth = 402.0f;
  static constexpr float kViewHeight = 328.0f;
  static constexpr float kRowStep = 103.0f;

  // The package copy's owned count is N.
  static ToolPackageSelectLayer* create(GoodsData* packageCopy, Callback callback);
  // The bag's packages the grant consumes (not owned); without one nothing is consumed.
  void setOpenedPackage(ItemData* package) { _opened = package; }
  ~ToolPackageSelectLayer() override;

  int getSelectedTotal() const;
  void changeRow(ToolPackageCell* row, int delta);
  void receiveAward();

  // --- Read back ---
  int getTotal() const { return _total; }
  const cocos2d::Vector<ToolPackageCell*>& getRows() const { return _rows; }
  cocos2d::MenuItemSprite* getDetermine() const { return _determine; }
  cocos2d::Label* getTotalLine() const { return _totalLine; }
  cocos2d::Node* getList() const { return _list; }

 private:
  ToolPackageSelectLayer() = default;
  bool init(GoodsData* packageCopy, Callback callback);
  void refreshView();
  void refreshDetermine();

  GoodsData* _package = nullptr;
  ItemData* _opened = nullptr;
  Callback _callback;
  int _total = 0;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::extension::ScrollView* _scroll = nullptr;
  cocos2d::Layer* _list = nullptr;
  cocos2d::Vector<ToolPackageCell*> _rows;
  cocos2d::MenuItemSprite* _determine = nullptr;
  cocos2d::Label* _totalLine = nullptr;
};
