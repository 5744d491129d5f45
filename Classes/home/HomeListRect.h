#pragma once

#include "cocos2d.h"

// The visible frame of the home's task lists and decoration lists: rows scrolled out of it take no taps.
namespace HomeListRect {

constexpr float kWidth = 504;
constexpr float kHeight = 428;
// Where the list's scroll view stands in its view: (cx - 256, cy - 348).
cocos2d::Vec2 origin();
// Whether a touch (world) lies inside the list window, taken in the space of the row's fourth
// ancestor (row, content layer, scroll container, scroll view, view).
bool inListWindow(cocos2d::Node* row, const cocos2d::Vec2& world);
// Whether a tap ending at world presses the row's button: inside the list window, the button
// shown and the touch on it (the button a child of background).
bool pressesButton(cocos2d::Node* row, const cocos2d::Node* background, const cocos2d::Node* button,
                   const cocos2d::Vec2& world);

}  // namespace HomeListRect
