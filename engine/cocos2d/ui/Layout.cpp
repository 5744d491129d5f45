/*
 * Builds a container widget whose visit() brackets the drawing of its subtree with a scissor clip
 * when clipping is on.
 */
#include "cocos2d/ui/Layout.h"

#include <algorithm>
#include <cmath>

NS_CC_BEGIN
namespace ui {

Layout* Layout::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) Layout(), [](Layout* object) { return object->init(); });
}

bool Layout::init()
{
  if (!Widget::init()) {
    return false;
  }
  setAnchorPoint(Vec2::ZERO);
  return true;
}

Rect Layout::getWorldRect() const
{
  // Two opposite corners are enough, and min and fabs put them in order if a negative scale flips
  // them: (100, 50) and (40, 90) give x 40, y 50, width 60, height 40.
  const Vec2 a = convertToWorldSpace(Vec2::ZERO);
  const Vec2 b = convertToWorldSpace(Vec2(_contentSize.width, _contentSize.height));
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void Layout::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags)
{
  if (!_visible) {
    return;
  }
  if (!_clippingEnabled) {
    Widget::visit(renderer, parentTransform, parentFlags);
    return;
  }
  // Push and pop must stay paired around the visit.
  _clip.push(renderer, _globalZOrder, getWorldRect());
  Widget::visit(renderer, parentTransform, parentFlags);
  _clip.pop(renderer, _globalZOrder);
}

}  // namespace ui
NS_CC_END
