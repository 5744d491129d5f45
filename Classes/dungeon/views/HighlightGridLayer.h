#pragma once

#include "cocos2d/scene/Layer.h"

#include <vector>

class MapManager;

namespace cocos2d {
class Sprite;
class SpriteBatchNode;
}

// While an item skill is aimed: the square of usable cells around the hero, and a blink on a
// rejected cell.
class HighlightGridLayer : public cocos2d::Layer {
 public:
  // The area in cells, centred on a point of the parent; the floor model gives the cell size
  // (none means the shared one).
  static HighlightGridLayer* create(const cocos2d::Size& area, const cocos2d::Vec2& centre, MapManager* model = nullptr);
  ~HighlightGridLayer() override;

  bool init(const cocos2d::Size& area, const cocos2d::Vec2& centre, MapManager* model);
  // Blinks the rejected-cell marks over the highlighted cell under a point of this layer.
  void blinkDisableAt(const cocos2d::Vec2& point);

  const std::vector<cocos2d::Sprite*>& getEnabledCells() const { return enabledCells; }
  cocos2d::Sprite* getDisabledMarkA() const { return disabledMarkA; }
  cocos2d::Sprite* getDisabledMarkB() const { return disabledMarkB; }

 private:
  cocos2d::Sprite* addSprite(const char* frame);

  cocos2d::SpriteBatchNode* batchNode = nullptr;
  std::vector<cocos2d::Sprite*> enabledCells;
  cocos2d::Sprite* disabledMarkA = nullptr;
  cocos2d::Sprite* disabledMarkB = nullptr;
};
