#pragma once

#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Layer.h"

#include <functional>

class HighlightGridLayer;
class RandomSource;

namespace cocos2d {
class Label;
class Menu;
}  // namespace cocos2d

// What an item skill does, by the id the dungeon screen is asked with.
using ItemSkillUsageType = int;

// Aims an item skill that needs a target cell near the hero: a wall to break, a chest to open from
// a distance, a cell to jump to. Takes every touch while open; reports true once the effect
// happened and false on cancel, exactly once.
class ItemSkillUsageLayer : public cocos2d::Layer {
 public:
  static constexpr ItemSkillUsageType kBreakWall = 0;
  static constexpr ItemSkillUsageType kOpenTreasure = 2019;
  static constexpr ItemSkillUsageType kLocateTreasure = 2020;
  static constexpr ItemSkillUsageType kDisarmTrap = 2022;
  static constexpr ItemSkillUsageType kShortJump = 2023;
  static constexpr ItemSkillUsageType kFreeMove = 2024;
  static constexpr int kAreaSize = 7;
  static constexpr int kWallTreasureChance = 8;  // in 100 breaks of ordinary floors
  static constexpr const char* kHintText = "512001";

  static ItemSkillUsageLayer* create();
  ~ItemSkillUsageLayer() override;
  bool init() override;

  void setCallback(std::function<void(bool)> callback) { _resultCallback = std::move(callback); }
  void startUsage(ItemSkillUsageType type);
  void setType(ItemSkillUsageType type) { _usageType = type; }
  ItemSkillUsageType getType() const { return _usageType; }
  // Removes the highlight and the layer; the callback is not called.
  void close();
  // The cancel button: reports false and closes.
  void cancel();
  // The touch on a cell of the map layer; false when it was ignored or rejected (layer stays open).
  bool targetCell(const cocos2d::Vec2& cell, const cocos2d::Vec2& touchPoint);
  // Whether a cell lies in the 7 x 7 square around the hero without its corners.
  static bool isInTargetArea(const cocos2d::Vec2& heroCell, const cocos2d::Vec2& cell);

  HighlightGridLayer* getHighlightGrid() const { return _highlightGrid; }
  cocos2d::Label* getHintLabel() const { return _hintLabel; }
  cocos2d::Menu* getCancelMenu() const { return _cancelMenu; }

 private:
  ItemSkillUsageLayer() = default;
  void onTargetTouch(const cocos2d::Vec2& location);
  bool breakWall(const cocos2d::Vec2& cell);
  bool openTreasure(const cocos2d::Vec2& cell);
  bool shortJump(const cocos2d::Vec2& cell);
  void finish();

  HighlightGridLayer* _highlightGrid = nullptr;
  std::function<void(bool)> _resultCallback;
  ItemSkillUsageType _usageType = kBreakWall;
  cocos2d::Label* _hintLabel = nullptr;
  cocos2d::Menu* _cancelMenu = nullptr;
};
