#include "dungeon/views/FloorPlaceholders.h"

#include "cocos2d/sprite/SpriteFrameCache.h"

namespace FloorPlaceholders {

bool loadSheet()
{
  auto* cache = cocos2d::SpriteFrameCache::getInstance();
  // Asked by sheet, not by frame: a frame probe logs a miss.
  if (!cache->isSpriteFramesWithFileLoaded(kSheet)) {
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
