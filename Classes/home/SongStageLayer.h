#pragma once

#include "cocos2d.h"

#include <functional>

// The home's stage as the tavern shows it: the stage's building view, where it is built and
// levelled, framed with a help button. A tap outside the frame closes it with its callback;
// "HOUSE_EXIT_LISTENER" removes it without.
class SongStageLayer : public cocos2d::Layer {
 public:
  static constexpr int kHelpType = 6;
  static constexpr float kTapSlop = 10.0f;
  // Loaded from its own file: the strip over the frame's lower edge.
  static constexpr const char* kUpPicture = "ui_home_up.png";

  static SongStageLayer* create(std::function<void()> onClose);
  bool init() override;
  ~SongStageLayer() override;
  void createView();
  void closeWithCallback();
  // The frame's inner area in the layer's coordinates.
  cocos2d::Rect innerArea() const;
  // The middle of the visible screen, where the frame is centred.
  static cocos2d::Vec2 visibleMiddle();

 private:
  SongStageLayer();

  std::function<void()> _onClose;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _tap = false;
  cocos2d::EventListenerCustom* _exitListener = nullptr;
};
