#pragma once

#include "cocos2d/math/Size.h"

#include <functional>
#include <string>

namespace cocos2d {
class Label;
class Node;
}  // namespace cocos2d

// Building blocks many screens share.
class SharedWidgets {
 public:
  // A slider cell named "ccsCell" between a minus and a plus button; onChange gets the rounded value.
  static cocos2d::Node* createControlSlider(int minimum, int maximum, std::function<void(int)> onChange);
  // The title text of an id, and below it the subtitle (plain, or "<" its text ">" when an id).
  static cocos2d::Node* createTownsNameBar(const std::string& titleId, const std::string& subtitle,
                                           bool subtitleIsPlain);
  // Shrinks a label into a box; true when it was shrunk.
  static bool adapterLabelView(cocos2d::Label* label, const cocos2d::Size& box);
};
