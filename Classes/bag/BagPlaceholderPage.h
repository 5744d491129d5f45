#pragma once

#include "cocos2d.h"

#include <string>

// A bag tab whose page belongs to a feature that does not exist yet: it says so in the middle of
// the page (and in the log) instead of showing an empty screen.
class BagPlaceholderPage : public cocos2d::Layer {
 public:
  static BagPlaceholderPage* create(const std::string& what);
  const std::string& getWhat() const { return _what; }

 private:
  bool initWith(const std::string& what);
  std::string _what;
};
