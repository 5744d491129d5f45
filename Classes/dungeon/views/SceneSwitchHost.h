#pragma once

#include "cocos2d/scene/Node.h"

#include <functional>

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

// The floor-change transition node: its host adds it to itself, then starts it. The application
// frame installs the maker at start; until then create() answers null and the host changes the
// floor at once, uncovered.
class SceneSwitchTransition : public cocos2d::Node {
 public:
  using Maker = std::function<SceneSwitchTransition*()>;

  // None takes the maker away again.
  static void installMaker(Maker maker);
  static SceneSwitchTransition* create();

  virtual void start() = 0;
};
