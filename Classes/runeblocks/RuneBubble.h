#pragma once

#include "cocos2d.h"

#include <string>

// The description bubble of an attribute icon: it rises from the point, its text wrapping at 120
// points, and never smaller than its picture. Returns the bubble's holder, added to parent.
namespace runebubble {

cocos2d::Node* show(cocos2d::Node* parent, const cocos2d::Vec2& point, const std::string& text, const std::string& name);

}  // namespace runebubble
