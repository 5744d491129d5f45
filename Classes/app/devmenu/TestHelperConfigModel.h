#pragma once

#include "cocos2d/base/Ref.h"

#include <string>

// One entry of the developer test menu: a configuration key, its value as text, its title and
// its kind ("switch" or any other word for a text value).
class TestHelperConfigModel : public cocos2d::Ref {
 public:
  // A new, empty entry (autoreleased).
  static TestHelperConfigModel* model()
  {
    auto* entry = new TestHelperConfigModel();
    entry->autorelease();
    return entry;
  }

  std::string key;
  std::string value;
  std::string title;
  std::string type;
};
