#pragma once

#include "cocos2d/math/Vec2.h"

namespace cocos2d {
class Node;
}

// The story decorations and story papers of a floor, which the story area installs. Without it
// the floor shows no paper and a step onto one does nothing.
class StoryDecorations {
 public:
  virtual ~StoryDecorations() = default;
  // DecorationNode::trigger of the decoration on the cell, after delay seconds (0: at once).
  virtual bool fireDecoration(const cocos2d::Vec2& cell, float delay);
  // The story paper (DramaObject) of the cell plays its trigger.
  virtual bool triggerDrama(const cocos2d::Vec2& cell);
  // Puts the paper of a story tile on the map layer (at the cell centre, 10 points down).
  virtual void placeDrama(cocos2d::Node* /*map*/, int /*dramaId*/, const cocos2d::Vec2& /*cell*/) {}
  // Takes the cell's paper off the map.
  virtual void removeDrama(const cocos2d::Vec2& /*cell*/) {}

  static StoryDecorations& get();
  static void install(StoryDecorations* handler);
};
