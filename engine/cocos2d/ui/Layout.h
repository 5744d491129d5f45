#pragma once

#include "cocos2d/ui/ScissorClip.h"
#include "cocos2d/ui/Widget.h"

NS_CC_BEGIN
namespace ui {

// A widget that holds others, anchored at its bottom left; it may clip them to its rectangle.
class Layout : public Widget {
 public:
  static Layout* create();
  bool init() override;

  virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
  bool isClippingEnabled() const { return _clippingEnabled; }

  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 protected:
  Layout() = default;
  // The content rectangle's bounds in world points.
  Rect getWorldRect() const;

  bool _clippingEnabled = false;
  ScissorClip _clip;
};

}  // namespace ui
NS_CC_END
