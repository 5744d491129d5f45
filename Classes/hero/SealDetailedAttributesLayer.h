#pragma once

#include "cocos2d.h"

// What the album's current seals grant, one seal cell per entry that has one; read-only. A tap
// outside the frame closes it.
class SealDetailedAttributesLayer : public cocos2d::Layer {
 public:
  static constexpr int kZOrder = 999;

  static SealDetailedAttributesLayer* create();
  bool init() override;

  cocos2d::Sprite* getFrame() const { return frame; }

 protected:
  SealDetailedAttributesLayer();
  ~SealDetailedAttributesLayer() override;

 private:
  cocos2d::Vec2 touchStart;
  bool tap = false;
  cocos2d::Sprite* frame = nullptr;
};
