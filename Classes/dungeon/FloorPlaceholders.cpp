/*
 * Builds placeholder sprites for floor objects and loads their shared sheet into the sprite frame
 * cache on demand. Every creation path calls loadSheet first, because a frame can be found by name
 * only once it is cached.
 */
#include "dungeon/FloorPlaceholders.h"

#include "dungeon/TriggerObjectData.h"

#include "cocos2d/io/FileUtils.h"
#include "cocos2d/sprite/SpriteFrameCache.h"

namespace FloorPlaceholders {

bool loadSheet()
{
  auto* cache = cocos2d::SpriteFrameCache::getInstance();
  // The hero frame stands for the whole sheet: once it is cached, the file is not read again.
  if (!cache->getSpriteFrameByName(kHeroFrame) && cocos2d::FileUtils::getInstance()->isFileExist(kSheet)) {
    cache->addSpriteFramesWithFile(kSheet);
  }
  return cache->getSpriteFrameByName(kHeroFrame) != nullptr;
}

cocos2d::Sprite* makeLook(const std::string& frame)
{
  loadSheet();
  return cocos2d::Sprite::createWithSpriteFrameName(frame);
}

}  // namespace FloorPlaceholders

namespace {

// The result is null when the sprite fails to initialise, so callers check it before filling in
// fields.
template <class T>
T* initWithFrame(T* node, const char* frame)
{
  FloorPlaceholders::loadSheet();
  return cocos2d::autoreleaseIfInit(node, [&](T* object) { return object->initWithSpriteFrameName(frame); });
}

}  // namespace

EventObject* EventObject::create(int kind, const cocos2d::Vec2& cell, const std::vector<cocos2d::Vec2>& cells)
{
  EventObject* object = initWithFrame(new EventObject(), FloorPlaceholders::kEventFrame);
  if (object) {
    object->kind = kind;
    object->cell = cell;
    object->cells = cells;
  }
  return object;
}

TriggerObjectNode* TriggerObjectNode::create(TriggerObjectData* data)
{
  if (!data) {
    return nullptr;
  }
  TriggerObjectNode* node = initWithFrame(new TriggerObjectNode(), FloorPlaceholders::kTriggerFrame);
  if (node) {
    // The node holds its own reference to the record, given back in the destructor. It is taken
    // only after a successful init, so a failed node still has null data and releases nothing.
    data->retain();
    node->data = data;
  }
  return node;
}

TriggerObjectNode::~TriggerObjectNode()
{
  if (data) {
    data->release();
  }
}
