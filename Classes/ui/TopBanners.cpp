/*
 * Places a banner so that it does not cover other banners on screen. place() starts it at a fixed
 * height from the window's centre, gathers the visible banners of the running scene by node name,
 * and moves it down past those it meets. Boxes are compared in window coordinates, since banners
 * may have different parents.
 */
#include "ui/TopBanners.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

USING_NS_CC;

namespace TopBanners {

namespace {

void collect(Node* node, const Node* self, std::vector<Node*>& found)
{
  // A hidden node hides its whole subtree, so nothing below it counts.
  if (!node || !node->isVisible()) return;
  if (node != self && (node->getName() == kCheckPointName || node->getName() == kAchievementName)) {
    found.push_back(node);
    return;
  }
  for (Node* child : node->getChildren()) collect(child, self, found);
}

Rect unite(const Rect& a, const Rect& b)
{
  // An empty box is left out; joined in, its zero origin would stretch the result to the window's
  // corner.
  if (a.size.width <= 0 || a.size.height <= 0) return b;
  if (b.size.width <= 0 || b.size.height <= 0) return a;
  return a.unionWithRect(b);
}

Rect boxInWindow(const Node* node, const Node* parent)
{
  if (!parent) return Rect::ZERO;
  const Rect local = node->getBoundingBox();
  if (local.size.width <= 0 || local.size.height <= 0 || local.size.width > 1e6f) return Rect::ZERO;
  const Vec2 a = parent->convertToWorldSpace(local.origin);
  const Vec2 b = parent->convertToWorldSpace(Vec2(local.getMaxX(), local.getMaxY()));
  // Taking the minimum and the absolute difference keeps the size positive when a parent is
  // flipped.
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

}  // namespace

Rect windowBox(const Node* banner)
{
  if (!banner) return Rect::ZERO;
  Rect box = boxInWindow(banner, banner->getParent());
  // Only direct children widen the box; deeper nodes are not measured.
  for (const Node* child : banner->getChildren()) {
    if (child->isVisible()) box = unite(box, boxInWindow(child, banner));
  }
  return box;
}

void place(Node* banner)
{
  // A parent is needed to turn window points into the banner's own position, so add the banner
  // first.
  if (!banner || !banner->getParent()) return;
  const Size window = Director::getInstance()->getWinSize();
  Vec2 at(window.width / 2, window.height / 2 + kRise);
  const auto putAt = [banner](const Vec2& point) { banner->setPosition(banner->getParent()->convertToNodeSpace(point)); };
  putAt(at);
  std::vector<Node*> others;
  collect(Director::getInstance()->getRunningScene(), banner, others);
  // Down past each banner it meets, until it meets none.
  for (size_t pass = 0; pass <= others.size(); ++pass) {
    const Rect mine = windowBox(banner);
    const Node* hit = nullptr;
    for (const Node* other : others) {
      if (windowBox(other).intersectsRect(mine)) hit = other;
    }
    if (!hit) return;
    // With the banner's top at 500, the other's bottom at 480 and a gap of 10, it moves down 30,
    // putting its top at 470.
    at.y -= mine.getMaxY() - (windowBox(hit).getMinY() - kGap);
    putAt(at);
  }
}

}  // namespace TopBanners
