/*
 * Feeds made-up touches to a view's touch handlers and key presses to the director's event
 * dispatcher, mapping design points to frame pixels first.
 */
#include "cocos2d/testing/InputInjection.h"

#include "cocos2d/app/GLView.h"
#include "cocos2d/base/Director.h"
#include "cocos2d/event/EventDispatcher.h"

#include <cstdint>

NS_CC_BEGIN
namespace testing {

Vec2 designToFrame(const GLView& view, const Vec2& designPoint)
{
  const Rect& viewPort = view.getViewPortRect();
  const float x = designPoint.x * view.getScaleX() + viewPort.origin.x;
  // Design y grows upwards and frame y downwards, so the flip comes last: design y 100 at scale 2
  // with viewport origin 40 is 240 from the bottom, or 480 in a frame 720 high.
  const float yFromBottom = designPoint.y * view.getScaleY() + viewPort.origin.y;
  return Vec2(x, view.getFrameSize().height - yFromBottom);
}

void injectTouch(GLView* view, TouchPhase phase, const Vec2& designPoint)
{
  if (!view) {
    return;
  }
  const Vec2 frame = designToFrame(*view, designPoint);
  // The same id in every phase makes Down, Move and Up one touch.
  intptr_t id = 0;
  float x = frame.x;
  float y = frame.y;
  switch (phase) {
    case TouchPhase::Down:
      view->handleTouchesBegin(1, &id, &x, &y);
      break;
    case TouchPhase::Move:
      view->handleTouchesMove(1, &id, &x, &y);
      break;
    case TouchPhase::Up:
      view->handleTouchesEnd(1, &id, &x, &y);
      break;
  }
}

void injectKey(EventKeyboard::KeyCode code)
{
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  EventKeyboard pressed(code, true);
  dispatcher->dispatchEvent(&pressed);
  EventKeyboard released(code, false);
  dispatcher->dispatchEvent(&released);
}

}  // namespace testing
NS_CC_END
