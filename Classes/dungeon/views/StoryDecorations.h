#pragma once

#include "cocos2d/math/Vec2.h"

namespace cocos2d {
class Node;
}

// The story decorations and story papers of a floor, which the story area installs. Without it
// the floor shows neither and a step onto a paper does nothing.
class StoryDecorations {
 public:
  virtual ~StoryDecorations() = default;
  // The first decoration kept for the cell, or null.
  virtual cocos2d::Node* decorationAt(const cocos2d::Vec2& /*cell*/) const { return nullptr; }
  // Triggers a kept decoration after delay seconds (0: at once); false when it is none or off the map.
  virtual bool fireDecoration(cocos2d::Node* /*decoration*/, float /*delay*/) { return false; }
  // Takes every decoration off the map and forgets them (a floor's objects are cleared).
  virtual void clearDecorations() {}
  // Puts the furniture of a decoration tile on the map layer and keeps it, after those kept before,
  // for its triggers; the node placed, or null.
  virtual cocos2d::Node* placeDecoration(cocos2d::Node* /*map*/, const cocos2d::Vec2& /*cell*/) { return nullptr; }
  // Takes the cell's furniture off the map and forgets it.
  virtual void removeDecoration(const cocos2d::Vec2& /*cell*/) {}
  // A carpet of the object id, placed at its cell, for the map layer to add; none without the story area.
  virtual cocos2d::Node* createCarpet(int /*objectId*/, const cocos2d::Vec2& /*cell*/) { return nullptr; }
  // The first story paper (DramaObject) kept for the cell, or null. Papers outlive a floor's
  // objects and its map: one left on an earlier floor is kept until picked up.
  virtual cocos2d::Node* dramaAt(const cocos2d::Vec2& /*cell*/) const { return nullptr; }
  // The first kept paper of the cell that lies on the map shown, the one a step onto the cell reaches.
  virtual cocos2d::Node* dramaOnMapAt(const cocos2d::Vec2& /*cell*/) const { return nullptr; }
  // A kept paper plays its trigger; false when it is none or off the map.
  virtual bool triggerDrama(cocos2d::Node* /*paper*/) { return false; }
  // The paper's own cell; false when the node is not a story paper.
  virtual bool dramaCell(cocos2d::Node* /*paper*/, cocos2d::Vec2& /*cell*/) const { return false; }
  // Forgets a kept paper; false when it was not kept. The node stays.
  virtual bool forgetDrama(cocos2d::Node* /*paper*/) { return false; }
  // Puts the paper of a story tile on the map layer (at the cell centre, 10 points down) and keeps
  // it after the papers kept before; the node placed, or null.
  virtual cocos2d::Node* placeDrama(cocos2d::Node* /*map*/, int /*dramaId*/, const cocos2d::Vec2& /*cell*/) { return nullptr; }
  // Takes the cell's papers off the map shown and forgets them.
  virtual void removeDrama(const cocos2d::Vec2& /*cell*/) {}

  // The carpets are the map layer's; the other decoration objects are the floor logic's.
  static bool isCarpet(int objectId) { return objectId == 200001 || objectId == 300001; }

  static StoryDecorations& get();
  static void install(StoryDecorations* handler);
};
