#pragma once

#include "app/Application.h"
#include "app/ResolutionPolicy.h"
#include "math/Size.h"

// The game's application: sets up the view and the director, then runs the first scene.
class AppDelegate : public cocos2d::Application {
 public:
  struct DesignResolution {
    cocos2d::Size size;
    cocos2d::ResolutionPolicy policy;
  };

  // 768x1024 NO_BORDER on 768x1024 and 1536x2048 frames; otherwise 640x1136, FIXED_WIDTH on
  // frames narrower than 640:1136 and EXACT_FIT on the others.
  static DesignResolution designResolutionForFrame(const cocos2d::Size& frame);

  AppDelegate() = default;
  ~AppDelegate() override;

  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
