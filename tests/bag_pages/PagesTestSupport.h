// Small helpers of the bag page tests.
#pragma once

#include "cocos2d.h"

#include <string>

namespace pagestest {

// Whether a sprite shows the named frame of the cache (a missing frame never matches).
inline bool showsFrame(const cocos2d::Node* node, const std::string& frame)
{
  auto* sprite = dynamic_cast<const cocos2d::Sprite*>(node);
  cocos2d::SpriteFrame* wanted = cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
  return sprite && wanted && sprite->isFrameDisplayed(wanted);
}

}  // namespace pagestest
