#pragma once

#include "cocos2d.h"

#include <functional>

// A one-by-one touch listener in the scene-graph order of a node, handing its handlers the touch
// locations in world space.
namespace TouchBinding {

using Began = std::function<bool(const cocos2d::Vec2&)>;
using Step = std::function<void(const cocos2d::Vec2&)>;

cocos2d::EventListenerTouchOneByOne* bind(cocos2d::Node* node, bool swallow, Began began, Step moved, Step ended);

}  // namespace TouchBinding
