#pragma once

#include "cocos2d.h"

#include <unordered_map>

// The container of a scroll view's column of lines that visits only the lines inside the view:
// a label draws its text when first visited, so a long text's lines are drawn as they scroll
// into sight rather than all when the screen opens.
class LazyTextColumn : public cocos2d::Layer {
 public:
  static LazyTextColumn* create(float viewHeight);

  // Adds a line of the given height (measured without drawing the line itself).
  void addLine(cocos2d::Node* line, float height);

 protected:
  void visitChildren(cocos2d::Renderer* renderer, uint32_t flags) override;

 private:
  bool insideView(cocos2d::Node* child) const;

  float _viewHeight = 0;
  std::unordered_map<cocos2d::Node*, float> _lineHeights;
};
