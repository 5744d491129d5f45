#pragma once

#include "cocos2d/math/Size.h"

#include <sys/types.h>

NS_CC_BEGIN
namespace extension {

class TableView;
class TableViewCell;

// Supplies a table view's cells and their sizes.
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  // The size of the cell at idx; cellSizeForTable by default.
  virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx)
  {
    CC_UNUSED_PARAM(idx);
    return cellSizeForTable(table);
  }
  // One size for every cell.
  virtual Size cellSizeForTable(TableView* table)
  {
    CC_UNUSED_PARAM(table);
    return Size::ZERO;
  }
  // A cell for idx: a dequeued one or a new one (autoreleased).
  virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
  virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace extension
NS_CC_END
