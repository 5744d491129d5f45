/*
 * Puts a story paper on the dungeon floor as an animated node and replaces it with an open paper
 * screen when it is triggered. The node keeps the paper's id, not its entry, and asks DramaManager
 * for the entry at the moment of use. Hiding the node also stops its skeleton's updates.
 */
#include "story/DramaObject.h"

#include "actors/Hero.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/views/MapLayer.h"
#include "story/DramaContentLayer.h"
#include "story/DramaManager.h"
#include "story/SkeletonUpdates.h"
#include "story/SubDramaData.h"

#include "cocos2d/spine/spine-cocos2dx.h"

#include <new>

USING_NS_CC;

namespace {
constexpr int kScreenZ = 999;
}

DramaObject* DramaObject::create(SubDramaData* entry)
{
  auto* object = new (std::nothrow) DramaObject();
  if (object && object->init(entry)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

bool DramaObject::init(SubDramaData* entry)
{
  if (!Node::init()) return false;
  _skeleton = spine::SkeletonAnimation::createWithFile("fx_map_storypaper.json", "fx_map_storypaper.atlas", 1);
  if (_skeleton) {
    addChild(_skeleton);
    _skeleton->setAnimation(0, "idle", true);
  }
  // Id 0 stands for no paper: the node is still made, but trigger() then does nothing.
  _dramaId = entry ? entry->getID() : 0;
  return true;
}

void DramaObject::setVisible(bool visible)
{
  Node::setVisible(visible);
  setSkeletonUpdating(_skeleton, visible);
}

void DramaObject::onEnter()
{
  Node::onEnter();
  // Node::onEnter resumes the scheduled updates of the node and its children, so a paper hidden
  // beforehand is stopped again after it.
  if (!isVisible()) setSkeletonUpdating(_skeleton, false);
}

void DramaObject::trigger()
{
  // The store may have rebuilt its entries since this object was made: look the paper up again.
  SubDramaData* entry = _dramaId ? DramaManager::getInstance()->getSubDramaData(_dramaId) : nullptr;
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!entry || !scene) return;
  DramaContentLayer* screen = DramaContentLayer::create(entry->getTitle(), entry->getContent());
  if (!screen) return;
  scene->addChild(screen, kScreenZ);
  MapManager* model = MapManager::getInstance();
  GameLayer* dungeon = GameLayer::getInstance();
  const Vec2 offset = dungeon && dungeon->getMapLayer() ? dungeon->getMapLayer()->getPosition() : Vec2::ZERO;
  Hero* hero = GameLogic::getInstance()->getHero();
  screen->setStart(model->cellToPosition(_cell) + offset);
  // Both ends of the flight take the same map offset; without a hero it ends at the window's
  // centre.
  screen->setEnd(hero ? model->cellToPosition(hero->getVec()) + offset : Director::getInstance()->getWinSize() / 2);
  if (_skeleton) _skeleton->setVisible(false);
  const int id = _dramaId;
  // The removals below can drop the last reference, so this one keeps the node alive until
  // release(). After that no member may be read, hence the copied id.
  retain();
  GameLogic::getInstance()->removeDramaObject(this);
  removeFromParent();
  release();
  DramaManager::getInstance()->collectSubDrama(id);
}
