#pragma once

#include "runeblocks/TetrisData.h"

#include "cocos2d.h"

#include <memory>
#include <string>
#include <vector>

// The popup of rune blocks just gained (or kept by a failed synthesis): a banner with a title, the
// blocks in rows of seven and an OK button, the only way to close it. It shows copies of the
// blocks, so a block removed meanwhile still shows.
class TetrisAwardTipsLayer : public cocos2d::Layer {
 public:
  static constexpr int kDefaultTitleText = 700067;
  static constexpr float kSpacing = 88.0f;
  static constexpr int kRowLength = 7;
  static constexpr float kTileScale = 0.9f;

  static TetrisAwardTipsLayer* create(const std::vector<TetrisData*>& blocks, const std::string& title);
  bool init(std::vector<TetrisData*> blocks, std::string title);

  // Where tile i of n lies on a banner of that width and height.
  static cocos2d::Vec2 tilePosition(int i, int n, float bannerWidth, float bannerHeight);

 private:
  std::vector<std::unique_ptr<TetrisData>> _shown;
};
