#pragma once

#include "dungeon/views/MapBackgroudBlock.h"

#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/Layer.h"

// The animated backdrop behind the map: 5 x 3 blocks playing the background kind's animation.
class MapBackgroundLayer : public cocos2d::Layer {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 3;
  static constexpr float kBlockWidth = 820;
  static constexpr float kBlockHeight = 1520;

  static MapBackgroundLayer* create(int type);
  ~MapBackgroundLayer() override;

  virtual bool init(int type);
  // Rebuilds the blocks for another kind; the same kind keeps them.
  void setBackgroundType(int type);
  // Shows the blocks under the window centred on the hero's cell centre and stops the others.
  void updateVisibleBlocks(const cocos2d::Node* mapLayer, const cocos2d::Vec2& heroCentre);

  int getBackgroundType() const { return backgroundType; }
  const cocos2d::Vector<MapBackgroudBlock*>& getBlocks() const { return blocks; }

 private:
  int backgroundType = 0;
  cocos2d::Vector<MapBackgroudBlock*> blocks;
};
