// Other players' heroes on the ring, the buildings' tap areas they leave alone, the places they keep
// off and the lock of the town's taps.
#include "town/TownsRootLayer.h"

#include "dungeon/runtime/GameLogic.h"
#include "hero/HeroUserNode.h"

#include "actors/Hero.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <algorithm>

// Moves the HeroUserNode objects from GameLogic's object array onto the wheel and gives them two
// callbacks: one tells whether a box hits a kept-off area, the other whether a building claims a
// tap. Both look the town up on each call. The kept-off areas are world-space boxes around the
// hero, captions, townspeople and HUD buttons, rebuilt at most once a frame while the list is not
// empty.
USING_NS_CC;

namespace {

// The result is the upright box around the transformed node, so a turned node gets a box that
// differs from its own size: a 100 by 20 label turned by 90 degrees gives 20 by 100.
Rect worldBoxOf(Node* node)
{
  const Size size = node->getContentSize();
  return RectApplyAffineTransform(Rect(0, 0, size.width, size.height), node->getNodeToWorldAffineTransform());
}

// The visible menu items (the HUD's buttons) or labels (captions) under a node.
void collectShown(Node* node, bool labels, std::vector<Rect>& boxes)
{
  // A hidden node hides its whole subtree, so its children are not searched either.
  if (!node->isVisible()) return;
  const bool wanted = labels ? dynamic_cast<Label*>(node) != nullptr : dynamic_cast<MenuItem*>(node) != nullptr;
  if (wanted) {
    const Size size = node->getContentSize();
    if (size.width > 0 && size.height > 0 && (!labels || !static_cast<Label*>(node)->getString().empty())) {
      boxes.push_back(worldBoxOf(node));
    }
    // A match ends the descent even when it was too small or empty to count, so a button's inner
    // nodes add no boxes of their own.
    return;
  }
  for (Node* child : node->getChildren()) collectShown(child, labels, boxes);
}

// The box, in the skeleton's space, of the region a slot shows; empty when it shows none.
Rect slotRegionBox(spine::SkeletonAnimation* skeleton, const std::string& slotName)
{
  skeleton->getAttachmentBoundingBox("");  // poses bones the skeleton left for its next draw
  spine::spSlot* slot = skeleton->findSlot(slotName);
  if (!slot || !slot->attachment || slot->attachment->type != spine::SP_ATTACHMENT_REGION) return Rect::ZERO;
  float corners[8];
  spine::spRegionAttachment_computeWorldVertices(static_cast<const spine::spRegionAttachment*>(slot->attachment),
                                                 slot->bone, corners);
  // The corners are x, y pairs: even places hold x, odd places y. Taking the extremes keeps the
  // box right for a rotated or flipped region.
  float left = corners[0], right = corners[0], bottom = corners[1], top = corners[1];
  for (int i = 2; i < 8; i += 2) {
    left = std::min(left, corners[i]);
    right = std::max(right, corners[i]);
    bottom = std::min(bottom, corners[i + 1]);
    top = std::max(top, corners[i + 1]);
  }
  return Rect(left, bottom, right - left, top - bottom);
}

}  // namespace

void TownsRootLayer::addPlayerNodes()
{
  if (!_wheel) return;
  for (Node* node : GameLogic::getInstance()->getObjectArray()) {
    auto* player = dynamic_cast<HeroUserNode*>(node);
    if (!player) continue;
    // A node kept from an earlier town leaves it without losing its schedules to a cleanup.
    if (player->getParent()) player->removeFromParentAndCleanup(false);
    const float heroY = player->getHero() ? player->getHero()->figureNode()->getPositionY() : kHeroY;
    // Lower feet are drawn in front: a hero at y 100 gets kHudZ - 100 and covers one at y 200 with
    // kHudZ - 200.
    _wheel->addChild(player, static_cast<int>(kHudZ - heroY));
    player->setKeepOff([](const Rect& box) {
      TownsRootLayer* town = TownsRootLayer::getInstance();
      if (!town) return false;
      for (const Rect& area : town->walkerKeepOffAreas()) {
        if (area.intersectsRect(box)) return true;
      }
      return false;
    });
    // The node outlives this town, so it asks whichever town is up.
    player->setTapYield([](const Vec2& point) {
      TownsRootLayer* town = TownsRootLayer::getInstance();
      return town && town->hasBuildingTapAreaAt(point);
    });
  }
}

bool TownsRootLayer::hasBuildingTapAreaAt(const Vec2& worldPoint) const
{
  for (TownsBuildingLayer* building : _buildings) {
    if (building && building->getParent() && building->hasTapAreaAt(worldPoint)) return true;
  }
  return false;
}

const std::vector<std::string>& TownsRootLayer::captionSlots()
{
  static const std::vector<std::string> slots = {"sign", "board", "spinner", "gacha", "warehouse-bbsborad"};
  return slots;
}

const std::vector<std::string>& TownsRootLayer::townspeopleSlots()
{
  static const std::vector<std::string> slots = {"guard", "pathkeeper", "keeper", "tamer", "tiger", "smith1", "smith2",
                                                 "tailor", "npc1", "npc2", "sartos", "amanda"};
  return slots;
}

const std::vector<Rect>& TownsRootLayer::walkerKeepOffAreas() const
{
  const unsigned int frame = Director::getInstance()->getTotalFrames();
  // Many walkers may ask within one frame, so the list is reused until the frame number changes.
  // An empty list is built again on each call. The returned reference is to the member, so its
  // contents change with the next rebuild.
  if (frame == _keepOffFrame && !_keepOffAreas.empty()) return _keepOffAreas;
  _keepOffFrame = frame;
  _keepOffAreas.clear();
  if (Hero* hero = GameLogic::getInstance()->getHero(); hero && _heroPivot && hero->figureNode()->getParent()) {
    // The figure's position is in its parent's space, so the parent converts it. The box then
    // stands on the feet: with a half width of 40 and feet at x 300 it spans 260 to 340.
    const Vec2 foot = hero->figureNode()->getParent()->convertToWorldSpace(hero->figureNode()->getPosition());
    _keepOffAreas.emplace_back(foot.x - HeroUserNode::kTapHalfWidth, foot.y, 2 * HeroUserNode::kTapHalfWidth,
                               HeroUserNode::kTapHeight);
  }
  for (TownsBuildingLayer* building : _buildings) {
    if (!building || !building->getParent() || !building->isVisible()) continue;
    collectShown(building, true, _keepOffAreas);
    spine::SkeletonAnimation* skeleton = building->getSkeleton();
    if (!skeleton) continue;
    for (const auto* slots : {&captionSlots(), &townspeopleSlots()}) {
      for (const std::string& slot : *slots) {
        const Rect box = slotRegionBox(skeleton, slot);
        // A slot the skeleton lacks yields an empty box, so the full name lists can be tried on
        // every building.
        if (box.size.width > 0) {
          _keepOffAreas.push_back(RectApplyAffineTransform(box, skeleton->getNodeToWorldAffineTransform()));
        }
      }
    }
  }
  for (Node* child : getChildren()) {
    // The wheel carries the walkers themselves, so it is left out of the search for HUD buttons.
    if (child != _wheel) collectShown(child, false, _keepOffAreas);
  }
  return _keepOffAreas;
}

void TownsRootLayer::setPlayerNodesVisible(bool visible)
{
  for (Node* node : GameLogic::getInstance()->getObjectArray()) node->setVisible(visible);
}

// Flags buildings and players as already moved, so that a touch claimed by something above them is
// not taken as their tap too.
void TownsRootLayer::lockTownTouches()
{
  for (TownsBuildingLayer* building : _buildings) {
    if (building) building->setMoved(true);
  }
  for (Node* node : GameLogic::getInstance()->getObjectArray()) {
    if (auto* player = dynamic_cast<HeroUserNode*>(node)) player->setTouchMoved(true);
  }
}
