// Other players' heroes on the ring and the lock of the town's taps.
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
  }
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
