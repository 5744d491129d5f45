/*
 * Skips drawing lines that lie outside the scroll view, by comparing each line's recorded height
 * and position with the visible band whenever children are visited.
 */
#include "web/LazyTextColumn.h"

USING_NS_CC;

LazyTextColumn* LazyTextColumn::create(float viewHeight)
{
  auto* column = new (std::nothrow) LazyTextColumn();
  if (column && column->init()) {
    column->_viewHeight = viewHeight;
    column->autorelease();
    return column;
  }
  delete column;
  return nullptr;
}

void LazyTextColumn::addLine(Node* line, float height)
{
  addChild(line);
  _lineHeights[line] = height;
}

bool LazyTextColumn::insideView(Node* child) const
{
  const auto line = _lineHeights.find(child);
  // Children not added through addLine have no height and are always visited.
  if (line == _lineHeights.end()) {
    return true;
  }
  // The scroll view moves its container: the view shows the column from -y up by its height.
  const float scale = getScaleY() > 0 ? getScaleY() : 1;
  // At y -300, scale 1 and view height 200 the band is 300 to 500; a line at 280 of height 30
  // reaches 310 and is visited.
  const float bottom = -getPositionY() / scale;
  const float top = bottom + _viewHeight / scale;
  const float y = child->getPositionY();
  return y + line->second >= bottom && y <= top;
}

void LazyTextColumn::visitChildren(Renderer* renderer, uint32_t flags)
{
  const Vector<Node*>& children = getChildren();
  ssize_t i = 0;
  for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) {
    if (insideView(children.at(i))) {
      children.at(i)->visit(renderer, _modelViewTransform, flags);
    }
  }
  // Negative z-orders go before the node's own draw, the rest after.
  draw(renderer, _modelViewTransform, flags);
  for (; i < children.size(); ++i) {
    if (insideView(children.at(i))) {
      children.at(i)->visit(renderer, _modelViewTransform, flags);
    }
  }
}
