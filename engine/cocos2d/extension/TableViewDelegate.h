#pragma once

#include "cocos2d/extension/ScrollViewDelegate.h"

NS_CC_BEGIN
namespace extension {

class TableView;
class TableViewCell;

// Told about taps on a table view's cells and about cells leaving it.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  // A touch was released on the cell without moving.
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell)
  {
    CC_UNUSED_PARAM(table);
    CC_UNUSED_PARAM(cell);
  }
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell)
  {
    CC_UNUSED_PARAM(table);
    CC_UNUSED_PARAM(cell);
  }
  // The cell is about to be taken off the table for reuse.
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell)
  {
    CC_UNUSED_PARAM(table);
    CC_UNUSED_PARAM(cell);
  }
};

}  // namespace extension
NS_CC_END
