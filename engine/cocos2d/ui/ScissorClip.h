#pragma once

#include "cocos2d/math/Rect.h"
#include "cocos2d/render/CustomCommand.h"

NS_CC_BEGIN

class Renderer;

namespace ui {

// Clips what is drawn between push() and pop() to a rectangle in world points, inside any
// enclosing clip. Both add render commands, so they bracket the commands added in between.
class ScissorClip {
 public:
  void push(Renderer* renderer, float globalZOrder, const Rect& worldRect);
  void pop(Renderer* renderer, float globalZOrder);

 private:
  void applyClip();
  void restoreClip();

  CustomCommand _beforeCommand;
  CustomCommand _afterCommand;
  Rect _rect;
  Rect _parentRect;
  bool _restoreParent = false;
};

}  // namespace ui
NS_CC_END
