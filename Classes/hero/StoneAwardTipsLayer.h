#pragma once

#include "cocos2d.h"

#include <memory>
#include <vector>

struct AttributeStoneData;

// The modal notice of stones just gained: a banner with a title, one icon per stone (a tap opens
// its detail box) and an OK button, the only way out.
class StoneAwardTipsLayer : public cocos2d::Layer {
 public:
  static constexpr float kCell = 88.0f;
  static constexpr int kPerRow = 7;

  static StoneAwardTipsLayer* create(const std::vector<int>& stoneIds);
  // Where icon i of n sits on a banner of size w x h.
  static cocos2d::Vec2 iconPosition(size_t index, size_t count, const cocos2d::Size& banner);
  ~StoneAwardTipsLayer() override;

 private:
  StoneAwardTipsLayer();
  bool init(const std::vector<int>& stoneIds);

  std::vector<std::unique_ptr<AttributeStoneData>> shown;
};
