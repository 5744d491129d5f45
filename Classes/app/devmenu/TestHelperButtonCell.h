#pragma once

#include "cocos2d.h"

#include <functional>
#include <string>

// A row that is one button across its width.
class TestHelperButtonCell : public cocos2d::Node {
 public:
  static TestHelperButtonCell* create(const std::string& title);

  bool init(const std::string& title);

  std::function<void()> block;
};
