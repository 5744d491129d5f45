/*
 * Brackets a stretch of the render queue with two commands that narrow the GL scissor and then put
 * it back. push() and pop() only queue work, while applyClip() and restoreClip() run when the
 * renderer reaches those commands. The commands, the rectangle and the saved parent state live in
 * this object, so it must stay alive until the queued commands have run.
 */
#include "cocos2d/ui/ScissorClip.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/render/GL.h"
#include "cocos2d/render/Renderer.h"

#include <algorithm>

NS_CC_BEGIN
namespace ui {

void ScissorClip::push(Renderer* renderer, float globalZOrder, const Rect& worldRect)
{
  _rect = worldRect;
  _beforeCommand.init(globalZOrder);
  _beforeCommand.func = [this] { applyClip(); };
  _beforeCommand.setPaintsNothing();
  renderer->addCommand(&_beforeCommand);
  renderer->pushVisitClip(worldRect);
}

void ScissorClip::pop(Renderer* renderer, float globalZOrder)
{
  renderer->popVisitClip();
  _afterCommand.init(globalZOrder);
  _afterCommand.func = [this] { restoreClip(); };
  _afterCommand.setPaintsNothing();
  renderer->addCommand(&_afterCommand);
}

void ScissorClip::applyClip()
{
  GLView* view = Director::getInstance()->getOpenGLView();
  if (!view) {
    return;
  }
  Rect clip = _rect;
  // The enclosing scissor is read here rather than in push(), because an outer clip's own command
  // has set it only by now.
  _restoreParent = view->isScissorEnabled();
  if (_restoreParent) {
    _parentRect = view->getScissorRect();
    clip = _rect.intersection(_parentRect);
  } else {
    glEnable(GL_SCISSOR_TEST);
  }
  view->setScissorInPoints(clip.origin.x, clip.origin.y, clip.size.width, clip.size.height);
  Director::getInstance()->getRenderer()->setDrawScissor(&clip);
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
    Director::getInstance()->getRenderer()->setDrawScissor(&_parentRect);
  } else {
    glDisable(GL_SCISSOR_TEST);
    Director::getInstance()->getRenderer()->setDrawScissor(nullptr);
  }
}

}  // namespace ui
NS_CC_END
