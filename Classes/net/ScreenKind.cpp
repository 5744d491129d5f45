/*
 * Matches the director's current frame size, or a size passed in, against fixed device
 * resolutions, the screen checks being the frame checks run through onFrame.
 */
#include "net/ScreenKind.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/app/GLView.h"

namespace {
template <typename Test>
bool onFrame(Test test)
{
  cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
  if (!view) return false;
  const cocos2d::Size frame = view->getFrameSize();
  return test(frame.width, frame.height);
}
}  // namespace

// Width is the short side: 640 by 960 matches, 960 by 640 does not.
bool isIPhone4Frame(float width, float height) { return width == 640 && height == 960; }
bool isIPadClassicFrame(float width, float height) { return width == 768 && height == 1024; }
bool isIPadFrame(float width, float height) { return isIPadClassicFrame(width, height) || (width == 1536 && height == 2048); }

bool isIPhone4Screen() { return onFrame(isIPhone4Frame); }
bool isIPadScreen() { return onFrame(isIPadFrame); }
bool isIPadClassicScreen() { return onFrame(isIPadClassicFrame); }
