#pragma once

#include "cocos2d/scene/Node.h"

#include <sys/types.h>

NS_CC_BEGIN
namespace extension {

// One row (or column) of a table view; the table reuses it for other indexes.
class TableViewCell : public Node {
 public:
  CREATE_FUNC(TableViewCell);

  TableViewCell() = default;

  ssize_t getIdx() const { return _idx; }
  void setIdx(ssize_t idx) { _idx = idx; }
  // Forgets the index (the cell is free for reuse).
  void reset() { _idx = CC_INVALID_INDEX; }

  ssize_t getObjectID() const { return _idx; }
  void setObjectID(ssize_t idx) { _idx = idx; }

 private:
  ssize_t _idx = CC_INVALID_INDEX;
};

}  // namespace extension
NS_CC_END
