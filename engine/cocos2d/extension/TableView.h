#pragma once

#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/TableViewCell.h"
#include "cocos2d/extension/TableViewDataSource.h"
#include "cocos2d/extension/TableViewDelegate.h"

#include <set>
#include <vector>

NS_CC_BEGIN
namespace extension {

// A scroll view of cells in one column (vertical) or one row (horizontal). Only the cells in
// sight are on the container; cells that scroll out are kept for dequeueCell.
// insertCellAtIndex and removeCellAtIndex are called after the data source has changed.
class TableView : public ScrollView, public ScrollViewDelegate {
 public:
  enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

  static TableView* create();
  static TableView* create(TableViewDataSource* dataSource, Size size);
  static TableView* create(TableViewDataSource* dataSource, Size size, Node* container);

  bool initWithViewSize(Size size, Node* container = nullptr) override;

  TableViewDataSource* getDataSource() { return _dataSource; }
  void setDataSource(TableViewDataSource* source) { _dataSource = source; }
  TableViewDelegate* getDelegate() { return _tableViewDelegate; }
  void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }

  void setVerticalFillOrder(VerticalFillOrder order);
  VerticalFillOrder getVerticalFillOrder() { return _vordering; }

  // Asks the data source for the cell at idx again.
  void updateCellAtIndex(ssize_t idx);
  void insertCellAtIndex(ssize_t idx);
  void removeCellAtIndex(ssize_t idx);
  // Recycles every cell and builds the visible ones again from the data source.
  void reloadData();
  // A recycled cell, or nullptr.
  TableViewCell* dequeueCell();
  // The live cell at idx, or nullptr when it is not on the table.
  TableViewCell* cellAtIndex(ssize_t idx);

  void scrollViewDidScroll(ScrollView* view) override;
  void scrollViewDidZoom(ScrollView* view) override;

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void onExit() override;

 protected:
  TableView() = default;

  // The cell index at a container offset measured along the fill, or -1.
  long rawIndexFromOffset(Vec2 offset);
  long indexFromOffset(Vec2 offset);
  Vec2 rawOffsetFromIndex(ssize_t index);
  Vec2 offsetFromIndex(ssize_t index);

  void moveCellOutOfSight(TableViewCell* cell);
  void setIndexForCell(ssize_t index, TableViewCell* cell);
  void addCellIfNecessary(TableViewCell* cell);
  void updateCellPositions();
  void updateContentSize();
  // After an insert or removal: live cells at or past idx move by delta.
  void shiftCells(ssize_t idx, ssize_t delta);
  void sortUsedCells();
  void unhighlightTouchedCell();

  TableViewCell* _touchedCell = nullptr;
  VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
  std::set<ssize_t> _indices;
  // Start of each cell along the fill, plus the end of the last.
  std::vector<float> _vCellsPositions;
  Vector<TableViewCell*> _cellsUsed;
  Vector<TableViewCell*> _cellsFreed;
  TableViewDataSource* _dataSource = nullptr;
  TableViewDelegate* _tableViewDelegate = nullptr;
  Direction _oldDirection = Direction::NONE;
  bool _isUsedCellsDirty = false;
};

}  // namespace extension
NS_CC_END
