#pragma once

#include "cocos2d/math/Rect.h"
#include "cocos2d/scene/Layer.h"
#include "cocos2d/ui/ScissorClip.h"

#include <functional>

// A layer drawn only inside the world rect its owner gives each frame (the screen above an
// opaque bar, say); an empty rect draws it whole.
class ClippedLayer : public cocos2d::Layer {
 public:
  static ClippedLayer* create();

  void setClip(std::function<cocos2d::Rect()> clip) { _clip = std::move(clip); }
  cocos2d::Rect getClip() const { return _clip ? _clip() : cocos2d::Rect::ZERO; }
  void visit(cocos2d::Renderer* renderer, const cocos2d::Mat4& parentTransform, uint32_t parentFlags) override;

 private:
  std::function<cocos2d::Rect()> _clip;
  cocos2d::ui::ScissorClip _scissor;
};
