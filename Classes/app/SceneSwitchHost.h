#pragma once

namespace cocos2d {
class Node;
}

// What the floor-change transition needs of the dungeon screen that holds it.
class SceneSwitchHost {
 public:
  virtual ~SceneSwitchHost() = default;

  // The map background layer, hidden while the screen is covered; null when there is none.
  virtual cocos2d::Node* getMapBackgroundLayer() = 0;
  // The map layer back at its origin, its actions stopped.
  virtual void resetMapPosition() = 0;
  // The rules switch to the next floor.
  virtual void enterNextFloor() = 0;
  // The hero, when there is one, takes its place on the new floor.
  virtual void heroEnterFloor() = 0;
};
