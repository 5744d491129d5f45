#include "ui/LockViewHost.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/scene/Scene.h"

void LockViewHost::show(bool dimmed, bool withCircle)
{
  // A held view that went with its scene is only forgotten; the running scene still gets a fresh
  // one, or a request begun after the scene changed would run with the screen unlocked.
  remove();
  cocos2d::Scene* scene = cocos2d::Director::getInstance()->getRunningScene();
  LockViewLayer* view = scene ? LockViewLayer::create(dimmed, withCircle) : nullptr;
  if (!view) {
    return;
  }
  view->setName("LockViewLayer");
  scene->addChild(view, kLockViewZOrder);
  view->lock();
  _view = view;
  _alive = view->getHandle();
}

void LockViewHost::remove()
{
  // The view may have gone with its scene; the handle tells.
  if (isShown()) {
    _view->unLock();
    _view->removeFromParent();
  }
  _view = nullptr;
  _alive.reset();
}

bool LockViewHost::isShown() const
{
  return _view && !LockViewLayer::isWildPointer(_alive) && _view->getParent();
}
