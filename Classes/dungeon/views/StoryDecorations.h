#pragma once

#include "cocos2d/math/Vec2.h"

// The story decorations and story objects of a floor, which come with the story area. Until it
// installs its own, every call logs "not available yet" and answers false.
class StoryDecorations {
 public:
  virtual ~StoryDecorations() = default;
  // DecorationNode::trigger of the decoration on the cell, after delay seconds (0: at once).
  virtual bool fireDecoration(const cocos2d::Vec2& cell, float delay);
  // The story object (DramaObject) of the cell plays its trigger.
  virtual bool triggerDrama(const cocos2d::Vec2& cell);

  static StoryDecorations& get();
  static void install(StoryDecorations* handler);
};
