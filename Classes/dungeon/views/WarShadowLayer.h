#pragma once

#include "dungeon/model/FogGrid.h"

#include "cocos2d/base/Vector.h"
#include "cocos2d/scene/LayerColor.h"
#include "cocos2d/sprite/SpriteFrame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cocos2d {
class Sprite;
class SpriteBatchNode;
}  // namespace cocos2d

// The fog of war over a minimap: one sprite per fog cell out of a 16-piece sheet, the piece chosen
// by which of the four map cells around the sprite's corner are open. With a window size it keeps
// only a window of sprites around a centre cell, redrawn on request.
class WarShadowLayer : public cocos2d::LayerColor {
 public:
  static WarShadowLayer* create(const std::string& name, const cocos2d::Size& gridSize, const cocos2d::Size& cellSize,
                                const cocos2d::Vec2& origin, const cocos2d::Size& windowSize);
  ~WarShadowLayer() override;

  bool init(const std::string& name, const cocos2d::Size& gridSize, const cocos2d::Size& cellSize, const cocos2d::Vec2& origin,
            const cocos2d::Size& windowSize);
  void setExtensionEnabled(bool enabled);
  void setWindowSize(const cocos2d::Size& size);
  void resetGrid(const cocos2d::Size& size);
  void resetShadow();
  // Map cells.
  void openAround(const cocos2d::Vec2& mapCell, int radius);
  void openCells(const std::vector<cocos2d::Vec2>& mapCells);
  void updateWindow(const cocos2d::Vec2& mapCell);
  // Fog cells.
  void setCellOpen(const cocos2d::Vec2& fogCell, bool open);
  bool isInGrid(const cocos2d::Vec2& fogCell) const { return records.isInGrid(fogCell); }
  // Fog cell = map cell - origin.
  const cocos2d::Vec2& getOrigin() const { return records.getOrigin(); }
  const ShadowTileData& getShadowTileData(const cocos2d::Vec2& fogCell) const { return records.getShadowTileData(fogCell); }
  cocos2d::Sprite* getShadowSprite(const cocos2d::Vec2& spriteCell) const;
  cocos2d::SpriteFrame* getShadowFrame(int n) const;
  void refreshShadowSprite(const cocos2d::Vec2& spriteCell, const ShadowTileData& record);

  bool isWindowMode() const { return windowSize.width > 0 && windowSize.height > 0; }
  // In sprites.
  const cocos2d::Size& getWindowSize() const { return windowSize; }
  // The fog cell the window's first sprite shows.
  cocos2d::Vec2 windowFirstCell() const;

  // The corners of a map cell whose pieces are closed and drawn (in window mode, inside the
  // window), as bits: kBottomLeft, kBottomRight, kTopLeft, kTopRight. Each piece hides the quarter
  // of the cell on its corner.
  static constexpr int kBottomLeft = 1, kBottomRight = 2, kTopLeft = 4, kTopRight = 8;
  static constexpr int kAllCorners = 15;
  int closedCornersOf(const cocos2d::Vec2& mapCell) const;
  // Whether solid fog hides the whole of a map cell: all four corners closed.
  bool coversMapCell(const cocos2d::Vec2& mapCell) const { return closedCornersOf(mapCell) == kAllCorners; }
  // Told the map cells whose cover may have changed each time pieces are redrawn.
  void setCoverListener(std::function<void(const std::vector<cocos2d::Vec2>& mapCells)> listener) { coverListener = std::move(listener); }

 private:
  cocos2d::Sprite* addFogSprite(int x, int y);
  // The sprite's place in shadowSprites, -1 outside them.
  int spriteIndex(const cocos2d::Vec2& spriteCell) const;
  void redrawRecords(const std::vector<int>& indices);
  void tellCoverChanged(const std::vector<int>& indices) const;
  void addWindowCells(const cocos2d::Vec2& before, const cocos2d::Vec2& first, std::vector<cocos2d::Vec2>& mapCells) const;
  // Whether opening the map cell would change no record: out of the grid, or its corners open.
  bool isMapCellOpen(const cocos2d::Vec2& mapCell) const;
  // Per window sprite: whether it shows the closed piece.
  std::vector<char> closedFlags() const;
  void resetShownTotals();

  cocos2d::SpriteBatchNode* batchNode = nullptr;
  FogGrid records;
  std::vector<cocos2d::Sprite*> shadowSprites;
  // The piece each sprite was last drawn with (a new sprite is drawn closed).
  std::vector<int> shownTotals;
  cocos2d::Vector<cocos2d::SpriteFrame*> shadowFrames;
  std::string textureName;
  std::string plistName;
  std::string textureFile;
  cocos2d::Size cellSize;
  cocos2d::Size windowSize;
  cocos2d::Vec2 windowCenter;
  cocos2d::Sprite* extensionSprite = nullptr;
  // How the see-through pieces blend (the closed one does not).
  cocos2d::BlendFunc fogBlend = cocos2d::BlendFunc::ALPHA_PREMULTIPLIED;
  bool extensionEnabled = false;
  std::function<void(const std::vector<cocos2d::Vec2>& mapCells)> coverListener;
  // Map cells already named in this redraw: marked with its pass.
  mutable std::vector<uint32_t> toldMarks;
  mutable uint32_t toldPass = 0;
};
