// The map layer's objects and cell features: map-object nodes, exits, lit objects, wall lights and effects.
#include "dungeon/views/MapLayer.h"

#include "dungeon/model/MapData.h"
#include "dungeon/model/MapManager.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/MapObjectNode.h"
#include "dungeon/views/StoryDecorations.h"

#include "cocos2d/action/FadeIn.h"
#include "cocos2d/io/FileUtils.h"
#include "cocos2d/render/TextureCache.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/sprite/Sprite.h"
#include "cocos2d/sprite/SpriteBatchNode.h"

#include <algorithm>

namespace {

// The z-order shared by the object batches, exits, carpets and the objects in the object layer;
// standing objects and lit objects use depthFor instead, so they are sorted among themselves by
// height on the screen.
constexpr int kObjectZOrder = 11;
constexpr int kWallLightZOrder = 100;
constexpr int kUpgradeEffectZOrder = 100000;
constexpr int kObjectBatchCapacity = 29;
constexpr int kWallObject = 0;
constexpr int kGroundObject = 1;
constexpr int kBackRoomExit = 2;
constexpr int kWallLightRoom = 1;

// Turns height into z-order so that what stands lower on the screen is drawn in front: y 300 gives
// 99700, y 200 gives 99800.
int depthFor(float y) { return static_cast<int>(100000 - y); }

// A skeleton from name + ".json" and name + ".atlas", looping "idle"; none when its files are missing.
spine::SkeletonAnimation* createIdleAnimation(const std::string& name)
{
  auto* animation = spine::SkeletonAnimation::createWithFile(name + ".json", name + ".atlas", 1.0f);
  if (animation) {
    animation->setAnimation(0, "idle", true);
  }
  return animation;
}

// Opacity is set to 0 before the action starts, so the node does not flash up at full strength;
// without animate the node keeps the opacity it has.
void fadeIn(cocos2d::Node* node, bool animate, float duration)
{
  if (animate) {
    node->setOpacity(0);
    node->runAction(cocos2d::FadeIn::create(duration));
  }
}

}  // namespace

// Gives null when the batch is not wanted or its sheet does not exist. Callers must allow for
// that: placeObjectNode then leaves the pictures of that kind undrawn.
cocos2d::SpriteBatchNode* MapLayer::createObjectBatch(bool wanted, const std::string& sheet)
{
  const std::string texture = sheet + ".pvr.ccz";
  if (!wanted || !cocos2d::FileUtils::getInstance()->isFileExist(cocos2d::TextureCache::resolveTextureFile(texture))) {
    return nullptr;
  }
  auto* batch = cocos2d::SpriteBatchNode::create(texture, kObjectBatchCapacity);
  if (batch) {
    addChild(batch, kObjectZOrder);
  }
  return batch;
}

MapObjectNode* MapLayer::getObjectNodeAt(const cocos2d::Vec2& cell) const
{
  // A cell without an object gives null, since at() returns null for an unknown key and the cast
  // passes null through.
  return dynamic_cast<MapObjectNode*>(objectNodes.at(cellKey(cell)));
}

cocos2d::Node* MapLayer::getFeatureNodeAt(const cocos2d::Vec2& cell) const { return featureNodes.at(cellKey(cell)); }

cocos2d::Sprite* MapLayer::getExitSpriteAt(const cocos2d::Vec2& cell) const { return exitSprites.at(cellKey(cell)); }

// Takes an object off the screen and out of objectNodes. A picture's sprite hangs in a batch and
// not under its node, so it has to be removed separately. The erase comes last because the map's
// reference keeps the node alive until then.
void MapLayer::removeObjectNode(const std::string& key)
{
  cocos2d::Node* old = objectNodes.at(key);
  if (!old) {
    return;
  }
  old->removeFromParent();
  if (auto* object = dynamic_cast<MapObjectNode*>(old); object && object->getSprite()) {
    object->getSprite()->removeFromParent();
  }
  objectNodes.erase(key);
}

void MapLayer::updateMapObject(TileData* tile, bool rebuildObjects)
{
  const cocos2d::Vec2 cell = tile->getCell();
  const std::string key = cellKey(cell);
  if (!rebuildObjects && tile->isTriggered) {
    return;
  }
  // The old node goes before the tile's ids are looked at, so a tile that has lost its object ends
  // up with none.
  removeObjectNode(key);
  if (tile->mapObjectID.empty() || tile->mapObjectID.back() == 0) {
    return;
  }
  MapObjectData* data = model()->getMapObjectData(tile->mapObjectID.front());  // a record of its own
  if (!data) {
    cocos2d::log("tile %s names map object %d, which has no record", key.c_str(), tile->mapObjectID.front());
    return;
  }
  MapObjectNode* node = MapObjectNode::create(data);
  // A rebuilt object that was already used plays its trigger animation again to reach its used
  // state; with no handler, the cell's occupancy is left alone.
  if (tile->isTriggered) {
    node->trigger(nullptr);
  }
  placeObjectNode(node, cell);
  // For a picture this entry is what keeps the node alive, because placeObjectNode puts just the
  // sprite into the scene.
  objectNodes.insert(key, node);
}

void MapLayer::placeObjectNode(MapObjectNode* node, const cocos2d::Vec2& cell)
{
  const MapObjectData* data = node->getData();
  const cocos2d::Vec2 objectPoints(tileSize.width * data->size.width, tileSize.height * data->size.height);
  // The cell is the lower-left cell of the object's footprint, and the object is centred over the
  // whole footprint. With 100-point tiles, a 2 by 1 object on a cell centred at (350, 250) starts
  // from the corner (300, 200) and lands at (400, 250), plus its offset.
  const cocos2d::Vec2 position = cellCentre(cell) - cocos2d::Vec2(tileSize.width, tileSize.height) / 2 + objectPoints / 2 + data->offset;
  if (cocos2d::Sprite* sprite = node->getSprite()) {
    // The object type picks the batch. A picture of another type, or one whose batch was not
    // created, gets no parent and is not shown.
    cocos2d::SpriteBatchNode* batch = data->type == kWallObject ? wallObjectBatch : data->type == kGroundObject ? groundObjectBatch : nullptr;
    if (batch) {
      sprite->setPosition(position);
      batch->addChild(sprite, kObjectZOrder);
    }
    return;
  }
  node->setPosition(position);
  // Objects more than one cell high and those lying on the ground share one fixed z-order in the
  // object layer; the rest join this layer directly and are sorted by their y.
  if (data->size.height > 1 || data->onGround) {
    objectLayer->addChild(node, kObjectZOrder);
  } else {
    addChild(node, depthFor(position.y));
  }
}

void MapLayer::removeFeature(const std::string& key)
{
  if (cocos2d::Sprite* exit = exitSprites.at(key)) {
    exit->removeFromParent();
    exitSprites.erase(key);
  }
  cocos2d::Node* old = featureNodes.at(key);
  if (!old) {
    return;
  }
  // lights and lightCoords run in parallel, so both lose the same index. Carpets and wall lights
  // are not in lights and give -1 here. The node outlives this step because featureNodes still
  // holds it.
  const ssize_t index = lights.getIndex(old);
  if (index >= 0) {
    lights.erase(index);
    lightCoords.erase(lightCoords.begin() + index);
  }
  old->removeFromParent();
  featureNodes.erase(key);
}

void MapLayer::updateDecorations(TileData* tile, bool animate, float duration)
{
  const std::string key = cellKey(tile->getCell());
  // Clearing first makes a redraw replace the old feature, and leaves the cell bare if its tile no
  // longer calls for one.
  removeFeature(key);
  // The first match wins: an exit hides a pillar's light, and a pillar comes before a wall light.
  if (tile->type == TILE_EXIT) {
    showExit(tile, key, animate, duration);
  } else if (tile->occupyType == OCCUPY_PILLAR) {
    addLitObject(tile, key, animate, duration);
  } else if (tile->backRoomType == kWallLightRoom && tile->type == TILE_WALL) {
    addWallLight(tile, key);
  }
  // A back-room carpet goes over whatever the cell showed above.
  if ((tile->occupyType == OCCUPY_DECORATION || tile->occupyType == OCCUPY_WALKABLE_DECORATION) && StoryDecorations::isCarpet(tile->objectID)) {
    addCarpet(tile, key, animate, duration);
  }
}

void MapLayer::addCarpet(TileData* tile, const std::string& key, bool animate, float duration)
{
  cocos2d::Node* carpet = StoryDecorations::get().createCarpet(tile->objectID, tile->getCell());
  if (!carpet) {
    return;
  }
  addChild(carpet, kObjectZOrder);
  // The carpet's picture hangs from its left middle: the node stands at the cell's left edge.
  const cocos2d::Vec2 centre = cellCentre(tile->getCell());
  carpet->setPosition(centre.x - 0.5f * tileSize.width, centre.y);
  fadeIn(carpet, animate, duration);
  featureNodes.insert(key, carpet);
}

void MapLayer::showExit(TileData* tile, const std::string& key, bool animate, float duration)
{
  // With map number 3, a back-room exit uses "backroom-exit-3.png"; other exits are named after
  // the map.
  const std::string frame = tile->backRoomType == kBackRoomExit ? "backroom-exit-" + std::to_string(getMapNumber()) + ".png" : mapName + "-exit.png";
  cocos2d::Sprite* exit = cocos2d::Sprite::createWithSpriteFrameName(frame);
  if (!exit) {
    return;
  }
  addChild(exit, kObjectZOrder);
  exit->setPosition(cellCentre(tile->getCell()));
  fadeIn(exit, animate, duration);
  // Exits have a map of their own, so a carpet on the same cell can be recorded in featureNodes
  // beside the exit.
  exitSprites.insert(key, exit);
}

void MapLayer::addLitObject(TileData* tile, const std::string& key, bool animate, float duration)
{
  // Lit objects exist for ground and wall tiles; other tile types get nothing. On map number 2 a
  // ground tile loads "map2_obj_f_1".
  const char* kind = tile->type == TILE_GROUND ? "_obj_f_1" : tile->type == TILE_WALL ? "_obj_w_1" : nullptr;
  if (!kind) {
    return;
  }
  spine::SkeletonAnimation* light = createIdleAnimation("map" + std::to_string(getMapNumber()) + kind);
  if (!light) {
    return;
  }
  const cocos2d::Vec2 centre = cellCentre(tile->getCell());
  const float lowering = tile->type == TILE_GROUND ? 0.2f : 0.35f;
  light->setSkin(mapName);
  // The light sits below the cell's centre: with 100-point tiles, 20 points on the ground and 35
  // on a wall. Its depth below still comes from the centre itself.
  light->setPosition(centre.x, centre.y - lowering * tileSize.height);
  featureNodes.insert(key, light);
  addChild(light, depthFor(centre.y));
  fadeIn(light, animate, duration);
  // The cell and the light are added together, so that the same index names both in
  // updateLightVisibility and removeFeature.
  lightCoords.push_back(tile->getCell());
  lights.pushBack(light);
}

void MapLayer::addWallLight(TileData* tile, const std::string& key)
{
  spine::SkeletonAnimation* light = createIdleAnimation("fx-walllight");
  if (!light) {
    return;
  }
  // A wall light goes to the overlay and is not entered in lights, so updateLightVisibility does
  // not hide or stop it.
  overlayLayer->addChild(light, kWallLightZOrder);
  light->setVisible(true);
  cocos2d::Vec2 position = cellCentre(tile->getCell());
  // A wall with ground or an empty tile directly below it gets its light a quarter tile higher, 25
  // points for 100-point tiles. At the floor's edge, where there is no tile below, the light stays
  // at the centre.
  const TileData* below = mapData->tileAt(tile->x, tile->y - 1);
  if (below && (below->type == TILE_GROUND || below->type == TILE_NONE)) {
    position.y += 0.25f * tileSize.height;
  }
  light->setPosition(position);
  featureNodes.insert(key, light);
}

void MapLayer::onEnter()
{
  cocos2d::Layer::onEnter();
  for (cocos2d::Node* light : lights) {
    if (light->isVisible()) {
      light->scheduleUpdate();
    } else {
      light->unscheduleUpdate();
    }
  }
}

void MapLayer::updateLightVisibility(const std::vector<cocos2d::Vec2>& cellsInSight)
{
  for (ssize_t i = 0; i < lights.size(); ++i) {
    cocos2d::Node* light = lights.at(i);
    // The sight list is searched for the exact cell of the light; an empty list hides all the
    // lights.
    const bool seen = std::find(cellsInSight.begin(), cellsInSight.end(), lightCoords[static_cast<size_t>(i)]) != cellsInSight.end();
    light->setVisible(seen);
    if (seen) {
      light->scheduleUpdate();
    } else {
      light->unscheduleUpdate();
    }
  }
}

void MapLayer::triggerObject(const cocos2d::Vec2& cell, bool wallObjectsOnly)
{
  MapObjectNode* node = getObjectNodeAt(cell);
  if (!node || (wallObjectsOnly && (!node->getData() || node->getData()->type != kWallObject))) {
    return;
  }
  // The model is fetched now because the handler runs later, when the animation ends, and so need
  // not capture this layer.
  MapManager* floor = model();
  node->trigger([floor, cell](MapObjectNode* used) {
    // An object used up by its trigger frees its cell; a repeating one is never marked as
    // triggered, so its cell stays occupied.
    if (used->isTriggered()) {
      floor->setTileOccupied(cell, false);
    }
  });
}

void MapLayer::triggerAtCoordinate(const cocos2d::Vec2& cell, std::function<void()> /*callback*/)
{
  triggerObject(cell, false);
  // For cell (4, 7) this looks at (4, 8), and acts there only on a wall object, so that a ground
  // object one cell up is not set off.
  triggerObject(cell + cocos2d::Vec2(0, 1), true);
}

void MapLayer::stateUpgradeRender(const cocos2d::Vec2& cell)
{
  auto* effect = spine::SkeletonAnimation::createWithFile("pub_stage_upgrade.json", "pub_stage_upgrade.atlas", 1.0f);
  if (!effect) {
    return;
  }
  // "begin" runs on track 0, while "idle" and then "end" queue on track 1. The separate track lets
  // the listener tell the end of "begin" from the others, and it refreshes the stage at that
  // moment.
  effect->setAnimation(0, "begin", false);
  effect->addAnimation(1, "idle", false, 0);
  effect->addAnimation(1, "end", false, 0);
  effect->setPosition(cellCentre(cell) + cocos2d::Vec2(13, 105));
  effect->setCompleteListener([](int trackIndex, int) {
    if (trackIndex == 0) {
      GameLogic::refreshStageAnimation();
    }
  });
  addChild(effect, kUpgradeEffectZOrder);
}
