#pragma once

#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Node.h"

#include <functional>

// A non-player character standing on a floor, as the dungeon's rules place, trigger and take it
// away. The town makes them (its NPC node) and installs the maker at start; until then create()
// answers null and no NPC is placed.
class FloorNpc : public cocos2d::Node {
 public:
  using Maker = std::function<FloorNpc*(int npcId, const cocos2d::Vec2& cell)>;

  // None takes the maker away again.
  static void installMaker(Maker maker);
  // Null when no maker is installed or the id is no NPC.
  static FloorNpc* create(int npcId, const cocos2d::Vec2& cell);

  // The cell it stands on.
  virtual const cocos2d::Vec2& getVec() const = 0;
  virtual void setTriggered(bool triggered) = 0;
  virtual void playIdle() = 0;
  virtual void playTrigger() = 0;
  // True keeps the art's own side, false mirrors it.
  virtual void setFlip(bool facing) = 0;
  // What reaching the NPC opens; direction 2 or 3 by the hero's side, -1 from a map event.
  virtual void trigger(int direction) = 0;
  // An event's outcome shown on its speaker: its trigger animation, then done (may be empty).
  virtual void actEventTrigger(std::function<void()> done) = 0;
  // A shopkeeper's hint that goods carried may be dropped on it, and its end; others show none.
  virtual void playTouchable() {}
  virtual void playTouchableEnd() {}
};
