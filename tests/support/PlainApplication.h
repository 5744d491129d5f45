#pragma once

#include "cocos2d.h"

namespace test_support {

// An application with nothing to launch: the game reads the player's language through it.
class PlainApplication : public cocos2d::Application {
 public:
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

}  // namespace test_support
