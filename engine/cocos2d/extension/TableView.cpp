/*
 * Works out which cells are in sight from the scroll offset and keeps just those on the container.
 * The table is the scroll view's own delegate, so a move of the container reaches
 * scrollViewDidScroll, which recycles cells outside the range and asks the data source for the
 * missing ones. _cellsUsed holds the live cells, _indices their indexes, and _cellsFreed those
 * waiting for dequeueCell. Index and offset lookups read _vCellsPositions, so updateCellPositions
 * has to run after a change in the data source and before any lookup.
 */
#include "cocos2d/extension/TableView.h"

#include "cocos2d/event/Touch.h"

#include <algorithm>

NS_CC_BEGIN
namespace extension {

TableView* TableView::create()
{
  return create(nullptr, Size::ZERO);
}

TableView* TableView::create(TableViewDataSource* dataSource, Size size)
{
  return create(dataSource, size, nullptr);
}

TableView* TableView::create(TableViewDataSource* dataSource, Size size, Node* container)
{
  auto* table = new (std::nothrow) TableView();
  if (table && table->initWithViewSize(size, container)) {
    table->autorelease();
    table->setDataSource(dataSource);
    // Positions come first because updateContentSize reads the last of them. A new table has no
    // old direction, so updateContentSize also sets the offset, and that brings in the first cells
    // through scrollViewDidScroll.
    table->updateCellPositions();
    table->updateContentSize();
    return table;
  }
  delete table;
  return nullptr;
}

bool TableView::initWithViewSize(Size size, Node* container)
{
  if (!ScrollView::initWithViewSize(size, container)) {
    return false;
  }
  _vordering = VerticalFillOrder::BOTTOM_UP;
  // The base class slot must hold the table itself. The setDelegate of this class fills
  // _tableViewDelegate instead, which gets scroll and zoom calls passed on from here.
  ScrollView::setDelegate(this);
  return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder fillOrder)
{
  if (_vordering == fillOrder) {
    return;
  }
  _vordering = fillOrder;
  if (!_cellsUsed.empty()) {
    reloadData();
  }
}

void TableView::reloadData()
{
  // With no old direction, updateContentSize moves the view back to its start.
  _oldDirection = Direction::NONE;
  unhighlightTouchedCell();
  for (TableViewCell* cell : _cellsUsed) {
    if (_tableViewDelegate) {
      _tableViewDelegate->tableCellWillRecycle(this, cell);
    }
    // Vector retains its elements, so the cell outlives its removal from the container and from
    // _cellsUsed.
    _cellsFreed.pushBack(cell);
    cell->reset();
    if (cell->getParent() == _container) {
      _container->removeChild(cell, true);
    }
  }
  // Both must be empty before updateContentSize, whose offset change can already fill the table: a
  // stale index would pass for a live cell and leave a gap.
  _indices.clear();
  _cellsUsed.clear();
  updateCellPositions();
  updateContentSize();
  if (_dataSource && _dataSource->numberOfCellsInTableView(this) > 0) {
    scrollViewDidScroll(this);
  }
}

TableViewCell* TableView::cellAtIndex(ssize_t idx)
{
  if (_indices.count(idx) == 0) {
    return nullptr;
  }
  for (TableViewCell* cell : _cellsUsed) {
    if (cell->getIdx() == idx) {
      return cell;
    }
  }
  return nullptr;
}

void TableView::updateCellAtIndex(ssize_t idx)
{
  if (!_dataSource || idx < 0 || idx >= _dataSource->numberOfCellsInTableView(this)) {
    return;
  }
  // The old cell is recycled before the data source is asked, so dequeueCell can already hand it
  // out again.
  if (TableViewCell* old = cellAtIndex(idx)) {
    moveCellOutOfSight(old);
  }
  TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
  if (!cell) {
    return;
  }
  setIndexForCell(idx, cell);
  addCellIfNecessary(cell);
}

void TableView::insertCellAtIndex(ssize_t idx)
{
  if (!_dataSource || idx < 0 || idx >= _dataSource->numberOfCellsInTableView(this)) {
    return;
  }
  // Makes room at idx: inserting at 2 turns live cells 1, 2, 3 into 1, 3, 4, and index 2 is then
  // built anew.
  shiftCells(idx, 1);
  updateCellAtIndex(idx);
}

void TableView::removeCellAtIndex(ssize_t idx)
{
  // An idx equal to the count is valid because the source has already shrunk: removing the last of
  // five cells passes 4 while the count is 4.
  if (!_dataSource || idx < 0 || idx > _dataSource->numberOfCellsInTableView(this)) {
    return;
  }
  if (TableViewCell* cell = cellAtIndex(idx)) {
    moveCellOutOfSight(cell);
  }
  // After 2 is removed from 1, 2, 3, cell 3 becomes 2. The scroll pass that follows fills any
  // space that opened at the end.
  shiftCells(idx + 1, -1);
  scrollViewDidScroll(this);
}

void TableView::shiftCells(ssize_t idx, ssize_t delta)
{
  updateCellPositions();
  updateContentSize();
  _indices.clear();
  for (TableViewCell* cell : _cellsUsed) {
    const ssize_t cellIdx = cell->getIdx() >= idx ? cell->getIdx() + delta : cell->getIdx();
    // Cells before idx are placed again too, since a top down table measures from the content
    // height, which has just changed.
    setIndexForCell(cellIdx, cell);
    _indices.insert(cellIdx);
  }
}

TableViewCell* TableView::dequeueCell()
{
  if (_cellsFreed.empty()) {
    return nullptr;
  }
  TableViewCell* cell = _cellsFreed.at(0);
  // Erasing from the Vector releases the cell, so it is retained across that and then left to the
  // autorelease pool.
  cell->retain();
  _cellsFreed.erase(0);
  cell->autorelease();
  return cell;
}

void TableView::addCellIfNecessary(TableViewCell* cell)
{
  if (cell->getParent() != _container) {
    _container->addChild(cell);
  }
  _cellsUsed.pushBack(cell);
  _indices.insert(cell->getIdx());
  // The cell went to the end whatever its index, so the list may be out of order until
  // sortUsedCells runs.
  _isUsedCellsDirty = true;
}

void TableView::updateContentSize()
{
  Size size = Size::ZERO;
  const ssize_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
  if (count > 0) {
    const float end = _vCellsPositions[size_t(count)];
    size = _direction == Direction::HORIZONTAL ? Size(end, _viewSize.height) : Size(_viewSize.width, end);
  }
  setContentSize(size);
  if (_oldDirection != _direction) {
    // A fresh table shows its start: the left end, or the top of a vertical list.
    setContentOffset(_direction == Direction::HORIZONTAL ? Vec2::ZERO : Vec2(0, minContainerOffset().y));
    _oldDirection = _direction;
  }
}

Vec2 TableView::rawOffsetFromIndex(ssize_t index)
{
  const float position = _vCellsPositions[size_t(index)];
  return _direction == Direction::HORIZONTAL ? Vec2(position, 0) : Vec2(0, position);
}

Vec2 TableView::offsetFromIndex(ssize_t index)
{
  Vec2 offset = rawOffsetFromIndex(index);
  if (_vordering == VerticalFillOrder::TOP_DOWN) {
    const Size cellSize = _dataSource->tableCellSizeForIndex(this, index);
    // Positions count down from the top but nodes are placed from the bottom. In content 120 high,
    // a first cell 40 high lands at 120 - 0 - 40 = 80.
    offset.y = _container->getContentSize().height - offset.y - cellSize.height;
  }
  return offset;
}

// Binary search over the cell ranges. With positions 0, 40, 80, 120, an offset of 50 gives 1, and
// 80, shared by two cells, gives 1 as it is tested first. Before the start the result is 0; past
// the end, at 130, low reaches 3 and the result is -1.
long TableView::rawIndexFromOffset(Vec2 offset)
{
  long low = 0;
  long high = long(_dataSource->numberOfCellsInTableView(this)) - 1;
  const float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
  while (high >= low) {
    const long index = low + (high - low) / 2;
    const float cellStart = _vCellsPositions[size_t(index)];
    const float cellEnd = _vCellsPositions[size_t(index) + 1];
    if (search >= cellStart && search <= cellEnd) {
      return index;
    }
    if (search < cellStart) {
      high = index - 1;
    } else {
      low = index + 1;
    }
  }
  return low <= 0 ? 0 : -1;
}

long TableView::indexFromOffset(Vec2 offset)
{
  const long maxIdx = long(_dataSource->numberOfCellsInTableView(this)) - 1;
  if (_vordering == VerticalFillOrder::TOP_DOWN) {
    offset.y = _container->getContentSize().height - offset.y;
  }
  long index = rawIndexFromOffset(offset);
  if (index != -1) {
    index = std::max(0L, index);
    // Happens with no cells: the search yields 0 while maxIdx is -1.
    if (index > maxIdx) {
      index = CC_INVALID_INDEX;
    }
  }
  return index;
}

// The order matters: the delegate is told while the cell still has its index, _indices is cleared
// by that index before reset wipes it, and _cellsFreed takes its reference before the other owners
// let go.
void TableView::moveCellOutOfSight(TableViewCell* cell)
{
  if (_tableViewDelegate) {
    _tableViewDelegate->tableCellWillRecycle(this, cell);
  }
  if (cell == _touchedCell) {
    unhighlightTouchedCell();
  }
  _cellsFreed.pushBack(cell);
  _indices.erase(cell->getIdx());
  _cellsUsed.eraseObject(cell);
  _isUsedCellsDirty = true;
  cell->reset();
  if (cell->getParent() == _container) {
    _container->removeChild(cell, true);
  }
}

void TableView::setIndexForCell(ssize_t index, TableViewCell* cell)
{
  cell->setAnchorPoint(Vec2::ZERO);
  cell->setPosition(offsetFromIndex(index));
  cell->setIdx(index);
}

void TableView::updateCellPositions()
{
  const ssize_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
  // One entry more than there are cells, so the search can read the end of cell i at i + 1. Three
  // cells of 40 give 0, 40, 80, 120.
  _vCellsPositions.assign(size_t(std::max<ssize_t>(count, 0)) + 1, 0.0f);
  float position = 0;
  for (ssize_t i = 0; i < count; ++i) {
    _vCellsPositions[size_t(i)] = position;
    const Size cellSize = _dataSource->tableCellSizeForIndex(this, i);
    position += _direction == Direction::HORIZONTAL ? cellSize.width : cellSize.height;
  }
  _vCellsPositions[size_t(std::max<ssize_t>(count, 0))] = position;
}

void TableView::sortUsedCells()
{
  if (!_isUsedCellsDirty) {
    return;
  }
  _isUsedCellsDirty = false;
  std::sort(_cellsUsed.begin(), _cellsUsed.end(),
            [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
}

void TableView::scrollViewDidScroll(ScrollView* view)
{
  CC_UNUSED_PARAM(view);
  const long count = _dataSource ? long(_dataSource->numberOfCellsInTableView(this)) : 0;
  if (count == 0) {
    return;
  }
  // The trimming below looks only at the front and back, so the cells must be in index order.
  sortUsedCells();
  if (_tableViewDelegate) {
    _tableViewDelegate->scrollViewDidScroll(this);
  }
  // The first and last index in sight, from the offsets of the view's two ends.
  const long maxIdx = std::max(count - 1, 0L);
  const float viewHeight = _viewSize.height / _container->getScaleY();
  // The container moves negatively as the content scrolls, so the negated offset is the content
  // point at the view's bottom left. For ten cells of 40 filled top down, a view 100 high and
  // offset -300, the ends are 400 and 300, which flip to 0 and 100 and give indexes 0 to 2.
  Vec2 offset = getContentOffset() * -1;
  if (_vordering == VerticalFillOrder::TOP_DOWN) {
    offset.y += viewHeight;
  }
  long startIdx = indexFromOffset(offset);
  if (startIdx == CC_INVALID_INDEX) {
    startIdx = count - 1;
  }
  offset.y += _vordering == VerticalFillOrder::TOP_DOWN ? -viewHeight : viewHeight;
  offset.x += _viewSize.width / _container->getScaleX();
  long endIdx = indexFromOffset(offset);
  if (endIdx == CC_INVALID_INDEX) {
    endIdx = count - 1;
  }

  // Recycling comes before filling, so cells that just left can serve the indexes that just came
  // in.
  while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < startIdx) {
    moveCellOutOfSight(_cellsUsed.front());
  }
  while (!_cellsUsed.empty() && _cellsUsed.back()->getIdx() <= maxIdx && _cellsUsed.back()->getIdx() > endIdx) {
    moveCellOutOfSight(_cellsUsed.back());
  }
  for (long i = startIdx; i <= endIdx; ++i) {
    if (_indices.count(i) == 0) {
      updateCellAtIndex(i);
    }
  }
}

void TableView::scrollViewDidZoom(ScrollView* view)
{
  CC_UNUSED_PARAM(view);
  if (_tableViewDelegate) {
    _tableViewDelegate->scrollViewDidZoom(this);
  }
}

void TableView::unhighlightTouchedCell()
{
  if (!_touchedCell) {
    return;
  }
  TableViewCell* cell = _touchedCell;
  // Cleared before the callback, so a reload from inside it does not unhighlight the same cell
  // twice.
  _touchedCell = nullptr;
  if (_tableViewDelegate) {
    _tableViewDelegate->tableCellUnhighlight(this, cell);
  }
}

bool TableView::onTouchBegan(Touch* touch, Event* event)
{
  for (Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) {
      return false;
    }
  }
  const bool claimed = ScrollView::onTouchBegan(touch, event);
  // Only the first touch picks a cell; a further claimed touch drops the highlight.
  if (claimed && _touches.size() == 1 && _dataSource) {
    const long index = indexFromOffset(_container->convertTouchToNodeSpace(touch));
    _touchedCell = index == CC_INVALID_INDEX ? nullptr : cellAtIndex(index);
    if (_touchedCell && _tableViewDelegate) {
      _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    }
  } else if (claimed) {
    unhighlightTouchedCell();
  }
  return claimed;
}

void TableView::onTouchMoved(Touch* touch, Event* event)
{
  ScrollView::onTouchMoved(touch, event);
  // Once the touch counts as a drag the cell is let go, so its release is no tap.
  if (isTouchMoved()) {
    unhighlightTouchedCell();
  }
}

void TableView::onTouchEnded(Touch* touch, Event* event)
{
  if (!isVisible()) {
    return;
  }
  if (_touchedCell) {
    TableViewCell* cell = _touchedCell;
    _touchedCell = nullptr;
    if (_tableViewDelegate && getViewRect().containsPoint(touch->getLocation())) {
      _tableViewDelegate->tableCellUnhighlight(this, cell);
      _tableViewDelegate->tableCellTouched(this, cell);
    }
  }
  ScrollView::onTouchEnded(touch, event);
}

void TableView::onExit()
{
  ScrollView::onExit();
  unhighlightTouchedCell();
}

void TableView::onTouchCancelled(Touch* touch, Event* event)
{
  ScrollView::onTouchCancelled(touch, event);
  unhighlightTouchedCell();
}

}  // namespace extension
NS_CC_END
