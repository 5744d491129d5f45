#pragma once

#include "cocos2d/base/Macros.h"

#include <string>
#include <vector>

NS_CC_BEGIN

// The page images a text needs of a bitmap font, so they can be loaded ahead of the label.
class BMFontPages {
 public:
  // Full paths of the pages the text's characters sit on, in page order; none when the font
  // cannot be loaded. Characters the font lacks need no page.
  static std::vector<std::string> pathsFor(const std::string& fntFile, const std::string& utf8Text);
};

NS_CC_END
