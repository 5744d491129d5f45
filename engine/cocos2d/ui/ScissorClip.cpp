#include "cocos2d/ui/ScissorClip.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/render/GL.h"
#include "cocos2d/render/Renderer.h"

#include <algorithm>

NS_CC_BEGIN
namespace ui {

namespace {

Rect intersection(const Rect& a, const Rect& b)
{
  const float left = std::max(a.getMinX(), b.getMinX());
  const float bottom = std::max(a.getMinY(), b.getMinY());
  const float right = std::min(a.getMaxX(), b.getMaxX());
  const float top = std::min(a.getMaxY(), b.getMaxY());
  if (right <= left || top <= bottom) {
    return Rect(left, bottom, 0, 0);
  }
  return Rect(left, bottom, right - left, top - bottom);
}

}  // namespace

void ScissorClip::push(Renderer* renderer, float globalZOrder, const Rect& worldRect)
{
  _rect = worldRect;
  _beforeCommand.init(globalZOrder);
  _beforeCommand.func = [this] { applyClip(); };
  renderer->addCommand(&_beforeCommand);
}

void ScissorClip::pop(Renderer* renderer, float globalZOrder)
{
  _afterCommand.init(globalZOrder);
  _afterCommand.func = [this] { restoreClip(); };
  renderer->addCommand(&_afterCommand);
}

void ScissorClip::applyClip()
{
  GLView* view = Director::getInstance()->getOpenGLView();
  if (!view) {
    return;
  }
  Rect clip = _rect;
  _restoreParent = view->isScissorEnabled();
  if (_restoreParent) {
    _parentRect = view->getScissorRect();
    clip = intersection(_rect, _parentRect);
  } else {
    glEnable(GL_SCISSOR_TEST);
  }
  view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
}

void ScissorClip::restoreClip()
{
  GLView* view = Director::getInstance()->getOpenGLView();
  if (!view) {
    return;
  }
  if (_restoreParent) {
    view->setScissorInPoints(_parentRect.origin.x, _parentRect.origin.y, _parentRect.size.width,
                             _parentRect.size.height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

}  // namespace ui
NS_CC_END
