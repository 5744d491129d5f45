#pragma once

#include "cocos2d/extension/Control.h"

NS_CC_BEGIN

class Sprite;

namespace extension {

// A horizontal slider: a background, a progress bar stretched up to the thumb, and the thumb.
// setValue clamps to [minimum, maximum] and always sends VALUE_CHANGED, even for the same value;
// dragging stays inside [minimum allowed, maximum allowed].
class ControlSlider : public Control {
 public:
  static ControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile);
  static ControlSlider* create(const char* bgFile, const char* progressFile, const char* thumbFile,
                               const char* selectedThumbSpriteFile);
  static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite);
  static ControlSlider* create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                               Sprite* selectedThumbSprite);

  virtual bool initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                               Sprite* selectedThumbSprite);

  virtual void setValue(float value);
  float getValue() const { return _value; }
  // Also resets the allowed minimum; the maximum moves up when it is not above the minimum.
  virtual void setMinimumValue(float value);
  float getMinimumValue() const { return _minimumValue; }
  virtual void setMaximumValue(float value);
  float getMaximumValue() const { return _maximumValue; }
  void setMinimumAllowedValue(float value) { _minimumAllowedValue = value; }
  float getMinimumAllowedValue() const { return _minimumAllowedValue; }
  void setMaximumAllowedValue(float value) { _maximumAllowedValue = value; }
  float getMaximumAllowedValue() const { return _maximumAllowedValue; }

  void setEnabled(bool enabled) override;
  // The bounding box widened by half a thumb on each side.
  bool isTouchInside(Touch* touch) override;
  // The touch in this node's space, x clamped to the background's width.
  Vec2 locationFromTouch(Touch* touch);
  void needsLayout() override;
  // A drag in progress lets go of the thumb.
  void onExit() override;

  Sprite* getThumbSprite() const { return _thumbSprite; }
  Sprite* getSelectedThumbSprite() const { return _selectedThumbSprite; }
  Sprite* getProgressSprite() const { return _progressSprite; }
  Sprite* getBackgroundSprite() const { return _backgroundSprite; }

 protected:
  ControlSlider() = default;
  ~ControlSlider() override;

  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;

  void sliderBegan(Vec2 location);
  void sliderMoved(Vec2 location);
  void sliderEnded(Vec2 location);
  float valueForLocation(Vec2 location);
  void releaseThumb();

  float _value = 0.0f;
  float _minimumValue = 0.0f;
  float _maximumValue = 1.0f;
  float _minimumAllowedValue = 0.0f;
  float _maximumAllowedValue = 1.0f;
  Sprite* _thumbSprite = nullptr;
  Sprite* _selectedThumbSprite = nullptr;
  Sprite* _progressSprite = nullptr;
  Sprite* _backgroundSprite = nullptr;
};

}  // namespace extension
NS_CC_END
