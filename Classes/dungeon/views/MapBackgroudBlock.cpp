/*
 * Plays a looping skeleton animation in a backdrop block, on atlases and skeleton data cached by
 * kind. setType gets the shared data from skeletonDataFor, which loads the atlas first, and puts a
 * new SkeletonAnimation on it. The blocks do not own that data; it lives until clearCaches.
 * Visibility switches the skeleton's updates on and off.
 */
#include "dungeon/views/MapBackgroudBlock.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/spine/Atlas.h"
#include "cocos2d/spine/SkeletonAnimation.h"
#include "cocos2d/spine/SkeletonJson.h"

#include <map>
#include <string>

using spine::spAtlas;
using spine::spSkeletonData;
using spine::spSkeletonJson;

namespace {

// A failed load is stored as null, so a missing file is not looked for again until clearCaches.
std::map<int, spAtlas*> backgroundAtlases;
std::map<int, spSkeletonData*> backgroundSkeletons;

spAtlas* atlasFor(int type)
{
  auto found = backgroundAtlases.find(type);
  if (found != backgroundAtlases.end()) {
    return found->second;
  }
  const std::string path = cocos2d::FileUtils::getInstance()->fullPathForFilename("fx_map_background.atlas");
  spAtlas* atlas = path.empty() ? nullptr : spine::spAtlas_createFromFile(path.c_str(), nullptr);
  backgroundAtlases[type] = atlas;
  return atlas;
}

}  // namespace

spSkeletonData* MapBackgroudBlock::skeletonDataFor(int type)
{
  auto found = backgroundSkeletons.find(type);
  if (found != backgroundSkeletons.end()) {
    return found->second;
  }
  spSkeletonData* data = nullptr;
  if (spAtlas* atlas = atlasFor(type)) {
    // Kind 3 reads "fx_map_background3.json"; the atlas file name is the same for the kinds.
    const std::string path = cocos2d::FileUtils::getInstance()->fullPathForFilename("fx_map_background" + std::to_string(type) + ".json");
    if (!path.empty()) {
      spSkeletonJson* json = spine::spSkeletonJson_create(atlas);
      data = spine::spSkeletonJson_readSkeletonDataFile(json, path.c_str());
      // The reader is needed only for parsing, but the data it made still points into the atlas.
      // The atlas must therefore outlive the data, which is why clearCaches disposes of the
      // skeletons first.
      spine::spSkeletonJson_dispose(json);
    }
  }
  backgroundSkeletons[type] = data;
  return data;
}

void MapBackgroudBlock::clearCaches()
{
  for (auto& [type, data] : backgroundSkeletons) {
    if (data) {
      spine::spSkeletonData_dispose(data);
    }
  }
  backgroundSkeletons.clear();
  for (auto& [type, atlas] : backgroundAtlases) {
    if (atlas) {
      spine::spAtlas_dispose(atlas);
    }
  }
  backgroundAtlases.clear();
}

MapBackgroudBlock* MapBackgroudBlock::create()
{
  return cocos2d::autoreleaseIfInit(new MapBackgroudBlock(), [](MapBackgroudBlock* object) { return object->init(); });
}

void MapBackgroudBlock::setType(int type)
{
  if (skeleton) {
    skeleton->removeFromParent();
    skeleton = nullptr;
  }
  spSkeletonData* data = skeletonDataFor(type);
  if (!data) {
    return;
  }
  // The false keeps ownership with the cache, so a destroyed block leaves the data to the others.
  skeleton = spine::SkeletonAnimation::createWithData(data, false);
  if (!skeleton) {
    return;
  }
  addChild(skeleton);
  skeleton->setAnimation(0, "animation", true);
  skeleton->setPosition(getContentSize() / 2);
}

void MapBackgroudBlock::setContentSize(const cocos2d::Size& size)
{
  cocos2d::Node::setContentSize(size);
  // Centres the skeleton again, so the size may be set before or after setType.
  if (skeleton) {
    skeleton->setPosition(size / 2);
  }
}

void MapBackgroudBlock::setVisible(bool visible)
{
  cocos2d::Node::setVisible(visible);
  if (!skeleton) {
    return;
  }
  if (visible) {
    skeleton->scheduleUpdate();
  } else {
    skeleton->unscheduleUpdate();
  }
}

void MapBackgroudBlock::onEnter()
{
  cocos2d::Node::onEnter();
  // A block hidden before it entered must stay still, so its update is taken off again after the
  // base onEnter has run for the children.
  if (skeleton && !isVisible()) {
    skeleton->unscheduleUpdate();
  }
}

void MapBackgroudBlock::onExit() { cocos2d::Node::onExit(); }
