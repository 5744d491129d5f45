#pragma once

#include "cocos2d/sprite/Sprite.h"

#include <string>

// One terrain piece of one cell; remembers which piece and style variant it shows. The pieces are
// whole cells without holes: a piece at full opacity is drawn without blending.
class MapTileTerrain : public cocos2d::Sprite {
 public:
  // The frame "<map>-<id, two digits><category>.png" from the frame cache; none when it is missing.
  static MapTileTerrain* create(const std::string& mapName, int terrainId, int category);
  static std::string frameName(const std::string& mapName, int terrainId, int category);

  // Stores the cell and moves the piece to the cell's centre.
  void setCoordinate(const cocos2d::Vec2& mapCell, const cocos2d::Size& tileSize);
  bool isSameTerrain(const MapTileTerrain* other) const;

  int getTerrainId() const { return terrainId; }
  int getCategory() const { return category; }
  const cocos2d::Vec2& getCell() const { return cell; }

  // Its draw only picks the blend by the displayed opacity, whose changes touch the batch.
  bool drawsOnlyWhatTouchesItsParent() const override { return true; }

 protected:
  void draw(cocos2d::Renderer* renderer, const cocos2d::Mat4& transform, uint32_t flags) override;

 private:
  int terrainId = 0;
  int category = 1;
  cocos2d::Vec2 cell;
};
