// Other players' heroes on the ring, the buildings' tap areas they leave alone and the lock of the
// town's taps.
#include "town/TownsRootLayer.h"

#include "dungeon/runtime/GameLogic.h"
#include "hero/HeroUserNode.h"

#include "actors/Hero.h"

USING_NS_CC;

void TownsRootLayer::addPlayerNodes()
{
  if (!_wheel) return;
  for (Node* node : GameLogic::getInstance()->getObjectArray()) {
    auto* player = dynamic_cast<HeroUserNode*>(node);
    if (!player) continue;
    // A node kept from an earlier town leaves it without losing its schedules to a cleanup.
    if (player->getParent()) player->removeFromParentAndCleanup(false);
    const float heroY = player->getHero() ? player->getHero()->figureNode()->getPositionY() : kHeroY;
    _wheel->addChild(player, static_cast<int>(kHudZ - heroY));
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

void TownsRootLayer::setPlayerNodesVisible(bool visible)
{
  for (Node* node : GameLogic::getInstance()->getObjectArray()) node->setVisible(visible);
}

void TownsRootLayer::lockTownTouches()
{
  for (TownsBuildingLayer* building : _buildings) {
    if (building) building->setMoved(true);
  }
  for (Node* node : GameLogic::getInstance()->getObjectArray()) {
    if (auto* player = dynamic_cast<HeroUserNode*>(node)) player->setTouchMoved(true);
  }
}
