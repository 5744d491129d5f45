#pragma once

#include "app/AppDelegate.h"

#include "cocos2d.h"

namespace test_support {

// Shows the game on other frames while it lives, then gives back the frame, the design size and the
// policy it found.
class WindowFrame {
 public:
  WindowFrame()
      : _view(cocos2d::Director::getInstance()->getOpenGLView()),
        _frame(_view->getFrameSize()),
        _design(_view->getDesignResolutionSize()),
        _policy(_view->getResolutionPolicy())
  {
  }
  explicit WindowFrame(const cocos2d::Size& frame) : WindowFrame() { use(frame); }
  ~WindowFrame() { restore(); }
  WindowFrame(const WindowFrame&) = delete;
  WindowFrame& operator=(const WindowFrame&) = delete;

  // The frame with the design the game takes for it.
  void use(const cocos2d::Size& frame)
  {
    const AppDelegate::DesignResolution chosen = AppDelegate::designResolutionForFrame(frame);
    use(frame, chosen.size, chosen.policy);
  }
  void use(const cocos2d::Size& frame, const cocos2d::Size& design, cocos2d::ResolutionPolicy policy)
  {
    _view->setFrameSize(frame.width, frame.height);
    _view->setDesignResolutionSize(design.width, design.height, policy);
  }
  void restore() { use(_frame, _design, _policy); }
  // What was shown before: the phone's frame and design in the tests.
  const cocos2d::Size& frame() const { return _frame; }
  const cocos2d::Size& design() const { return _design; }
  cocos2d::ResolutionPolicy policy() const { return _policy; }

 private:
  cocos2d::GLView* _view;
  cocos2d::Size _frame, _design;
  cocos2d::ResolutionPolicy _policy;
};

}  // namespace test_support
