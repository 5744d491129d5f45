#pragma once

#include "cocos2d.h"

struct DrawingData;

// The sheet that explains a drawing's talent: the level reached (or level 1 while none is), whether
// it is in effect, what it does and needs, and the next level or a note that there is none. A tap
// outside its paper closes it.
class TetrisTalentLayer : public cocos2d::Layer {
 public:
  static constexpr int kZOrder = 999;
  static constexpr float kPaperBand = 520.0f;

  static TetrisTalentLayer* create(DrawingData* drawing);
  bool init(DrawingData* drawing);
  void showTalentInfo();
  cocos2d::Sprite* getPaper() const { return _paper; }

 private:
  cocos2d::Label* addLabel(const std::string& text, float scale, const cocos2d::Vec2& anchor, const cocos2d::Vec2& at,
                           const char* name);

  cocos2d::Sprite* _paper = nullptr;
  DrawingData* _drawing = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _tap = false;
};
