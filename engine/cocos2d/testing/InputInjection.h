#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/event/EventKeyboard.h"
#include "cocos2d/math/Vec2.h"

NS_CC_BEGIN

class GLView;

namespace testing {

// Input as the platform delivers it: touch id 0 through the view's frame-pixel path, keys through
// the director's dispatcher. The test driver and the game binary's input script share it.
enum class TouchPhase { Down, Move, Up };

// Frame pixels with a top-left origin, where the view puts a design point.
Vec2 designToFrame(const GLView& view, const Vec2& designPoint);
void injectTouch(GLView* view, TouchPhase phase, const Vec2& designPoint);
// Pressed then released.
void injectKey(EventKeyboard::KeyCode code);

}  // namespace testing
NS_CC_END
