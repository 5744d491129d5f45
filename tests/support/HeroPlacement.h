// Puts the floor hero straight on a cell, as a fixture does before what it checks: the node keeps
// its offset from the cell's centre, the floor model, the fog and the map follow.
#pragma once

#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "actors/Hero.h"

#include "cocos2d/math/Vec2.h"

namespace test_support {

inline void placeHeroOn(const cocos2d::Vec2& cell)
{
  Hero* hero = GameLogic::getInstance()->getHero();
  if (!hero) return;
  MapManager* model = MapManager::getInstance();
  const cocos2d::Vec2 shift = model->cellToPosition(cell) - model->cellToPosition(hero->getVec());
  hero->setPosition(hero->getPosition() + shift);
  hero->setVec(cell);
  GameLogic::getInstance()->updateHeroCell(cell);
  if (GameLayer* layer = GameLayer::getInstance()) layer->moveMaps();
}

}  // namespace test_support
