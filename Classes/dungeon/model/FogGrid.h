#pragma once

#include "dungeon/model/ShadowTileData.h"

#include "cocos2d/math/Size.h"
#include "cocos2d/math/Vec2.h"

#include <vector>

// The fog records of a minimap: one ShadowTileData per fog cell, fog cell = map cell - origin.
class FogGrid {
 public:
  FogGrid() = default;
  FogGrid(const cocos2d::Size& gridSize, const cocos2d::Vec2& origin);

  // Rebuilds the records, all closed.
  void resetGrid(const cocos2d::Size& gridSize);
  // Closes every record, keeping the size.
  void resetShadow();

  bool isInGrid(const cocos2d::Vec2& fogCell) const;
  ShadowTileData& getShadowTileData(const cocos2d::Vec2& fogCell);
  const ShadowTileData& getShadowTileData(const cocos2d::Vec2& fogCell) const;

  // Marks a fog cell open or closed in its four corner records; returns the indices changed.
  std::vector<int> setCellOpen(const cocos2d::Vec2& fogCell, bool open);
  // Opens the sight shape around a MAP cell; returns the indices of the records touched.
  std::vector<int> openAround(const cocos2d::Vec2& mapCell, int radius);
  // Opens each listed MAP cell; returns the indices of the records touched.
  std::vector<int> openCells(const std::vector<cocos2d::Vec2>& mapCells);

  const std::vector<ShadowTileData>& getShadowTiles() const { return shadowTiles; }
  const cocos2d::Size& getGridSize() const { return gridSize; }
  const cocos2d::Vec2& getOrigin() const { return origin; }
  int gridWidth() const { return static_cast<int>(gridSize.width); }
  int gridHeight() const { return static_cast<int>(gridSize.height); }

 private:
  void openInto(const cocos2d::Vec2& fogCell, std::vector<int>& touched);

  cocos2d::Size gridSize;
  cocos2d::Vec2 origin;
  std::vector<ShadowTileData> shadowTiles;
};
