#pragma once

#include "cocos2d.h"

#include <functional>

// The frame of a modal dialog: a dim backdrop over the window and, on the dialog's own node, a
// touch listener that keeps every touch from what lies below. It can close the dialog on a tap
// outside its panel.
class ModalFrameLayer : public cocos2d::LayerColor {
 public:
  // A tap moves less than this from where it began.
  static constexpr float kTapSlop = 10.0f;

  // Whether a touch point (in world space) lies on the dialog.
  using Area = std::function<bool(const cocos2d::Vec2& world)>;

  // The backdrop of a colour added to a dialog at a z-order, with the dialog's listener.
  static ModalFrameLayer* addTo(cocos2d::Node* dialog, const cocos2d::Color4B& dim, int zOrder = 0);
  // The panel's bounding box in its parent's space.
  static Area boundsOf(const cocos2d::Node* panel);
  // A rectangle of the panel's size centred in the window, in the panel's parent's space (or in
  // world space), whatever the panel's own position and scale.
  static Area centredInWindow(const cocos2d::Node* panel, bool parentSpace = true);

  // What a touch that begins on `began` does to the close: disarm it, or leave it as an earlier
  // touch begun outside left it.
  enum class OnPanel { Disarm, KeepArmed };
  // Closes on a tap that begins off `began` (anywhere when it is empty), stays within the slop
  // and ends off `ended`.
  void closeOnTapOutside(Area began, Area ended, std::function<void()> close, OnPanel onPanel = OnPanel::Disarm);
  void closeOnTapOutside(const Area& panel, std::function<void()> close, OnPanel onPanel = OnPanel::Disarm)
  {
    closeOnTapOutside(panel, panel, std::move(close), onPanel);
  }
  // Closes on a tap that ends off the panel, wherever it began.
  void closeOnTapEndingOutside(Area panel, std::function<void()> close)
  {
    closeOnTapOutside(nullptr, std::move(panel), std::move(close));
  }
  // Closes on any touch that ends off the panel, wherever it began.
  void closeOnReleaseOutside(Area panel, std::function<void()> close);
  // A touch whose previous place lies on the panel keeps the dialog too, where it ends.
  void keepWhenPreviousPlaceOnPanel() { _previousKeeps = true; }

  // The steps of a touch at world points, as the listener hands them on.
  void touchBegan(const cocos2d::Vec2& world);
  void touchMoved(const cocos2d::Vec2& world);
  void touchEnded(const cocos2d::Vec2& world) { touchEnded(world, world); }
  void touchEnded(const cocos2d::Vec2& world, const cocos2d::Vec2& previous);

  cocos2d::EventListenerTouchOneByOne* getListener() const { return _listener; }

 private:
  ModalFrameLayer() = default;
  void listenOn(cocos2d::Node* dialog);

  cocos2d::EventListenerTouchOneByOne* _listener = nullptr;
  Area _began;
  Area _ended;
  std::function<void()> _close;
  bool _tapOnly = false;
  OnPanel _onPanel = OnPanel::Disarm;
  cocos2d::Vec2 _touchStart;
  bool _closeArmed = false;
  bool _previousKeeps = false;
};
