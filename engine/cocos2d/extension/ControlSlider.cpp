/*
 * Maps a value to a thumb position and a touch back to a value. Touch handlers turn the touch into
 * a location and pass it to the slider methods, which call setValue; that clamps, lays out the
 * sprites through needsLayout and sends VALUE_CHANGED. valueForLocation is the inverse of the
 * layout and adds the allowed limits. The normal and selected thumbs share one position, and the
 * drag state decides which is visible.
 */
#include "cocos2d/extension/ControlSlider.h"

#include "cocos2d/event/Touch.h"
#include "cocos2d/sprite/Sprite.h"

#include <algorithm>

NS_CC_BEGIN
namespace extension {

namespace {

// The smallest rectangle that covers both: spans 0 to 10 and 5 to 30 give 0 to 30.
Rect rectUnion(const Rect& a, const Rect& b)
{
  const float left = std::min(a.getMinX(), b.getMinX());
  const float bottom = std::min(a.getMinY(), b.getMinY());
  const float right = std::max(a.getMaxX(), b.getMaxX());
  const float top = std::max(a.getMaxY(), b.getMaxY());
  return Rect(left, bottom, right - left, top - bottom);
}

}  // namespace

ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile)
{
  return create(Sprite::create(bgFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

ControlSlider* ControlSlider::create(const char* bgFile, const char* progressFile, const char* thumbFile,
                                     const char* selectedThumbSpriteFile)
{
  return create(Sprite::create(bgFile), Sprite::create(progressFile), Sprite::create(thumbFile),
                Sprite::create(selectedThumbSpriteFile));
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite)
{
  // The thumb is read just below to build its selected twin, so null has to stop here; the other
  // sprites are checked in initWithSprites.
  if (!thumbSprite) {
    return nullptr;
  }
  // The selected thumb shows the same texture region, tinted gray.
  Sprite* selected = Sprite::createWithTexture(thumbSprite->getTexture(), thumbSprite->getTextureRect(),
                                               thumbSprite->isTextureRectRotated());
  if (selected) {
    selected->setColor(Color3B::GRAY);
  }
  return create(backgroundSprite, progressSprite, thumbSprite, selected);
}

ControlSlider* ControlSlider::create(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                     Sprite* selectedThumbSprite)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) ControlSlider(), [&](ControlSlider* object) { return object->initWithSprites(backgroundSprite, progressSprite, thumbSprite, selectedThumbSprite); });
}

ControlSlider::~ControlSlider()
{
  CC_SAFE_RELEASE(_thumbSprite);
  CC_SAFE_RELEASE(_selectedThumbSprite);
  CC_SAFE_RELEASE(_progressSprite);
  CC_SAFE_RELEASE(_backgroundSprite);
}

bool ControlSlider::initWithSprites(Sprite* backgroundSprite, Sprite* progressSprite, Sprite* thumbSprite,
                                    Sprite* selectedThumbSprite)
{
  // Control::init comes last and runs only when all sprites are given. The sprite members are
  // still null at that point, so the needsLayout call it triggers returns early.
  if (!backgroundSprite || !progressSprite || !thumbSprite || !selectedThumbSprite || !Control::init()) {
    return false;
  }
  ignoreAnchorPointForPosition(false);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _backgroundSprite = backgroundSprite;
  _progressSprite = progressSprite;
  _thumbSprite = thumbSprite;
  _selectedThumbSprite = selectedThumbSprite;
  // The slider holds its own reference to each sprite besides the one held as a child; the
  // destructor releases it.
  for (Sprite* sprite : {_backgroundSprite, _progressSprite, _thumbSprite, _selectedThumbSprite}) {
    sprite->retain();
  }

  // Makes room for the taller of bar and thumb: boxes of 200x20 and 40x40 around the same centre
  // give 200x40.
  const Rect bounds = rectUnion(backgroundSprite->getBoundingBox(), thumbSprite->getBoundingBox());
  setContentSize(bounds.size);
  const float middle = getContentSize().height / 2;
  _backgroundSprite->setAnchorPoint(Vec2(0.5f, 0.5f));
  _backgroundSprite->setPosition(getContentSize().width / 2, middle);
  addChild(_backgroundSprite);
  // Anchored at the left edge, so a change of width moves only the right end.
  _progressSprite->setAnchorPoint(Vec2(0.0f, 0.5f));
  _progressSprite->setPosition(0.0f, middle);
  addChild(_progressSprite);
  _thumbSprite->setPosition(0.0f, middle);
  addChild(_thumbSprite);
  _selectedThumbSprite->setPosition(0.0f, middle);
  _selectedThumbSprite->setVisible(false);
  addChild(_selectedThumbSprite);

  _minimumValue = _minimumAllowedValue = 0.0f;
  _maximumValue = _maximumAllowedValue = 1.0f;
  // Places the thumb and bar for the first time, now that all sprites and limits are set.
  setValue(_minimumValue);
  return true;
}

void ControlSlider::setEnabled(bool enabled)
{
  Control::setEnabled(enabled);
  // Control's setter can be reached before the sprites are set.
  if (_thumbSprite) {
    _thumbSprite->setOpacity(enabled ? 255 : 128);
  }
}

void ControlSlider::setValue(float value)
{
  _value = std::max(_minimumValue, std::min(_maximumValue, value));
  // The layout comes before the event, so handlers already see the thumb in its new place.
  needsLayout();
  sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSlider::setMinimumValue(float value)
{
  _minimumValue = value;
  _minimumAllowedValue = value;
  if (_minimumValue >= _maximumValue) {
    _maximumValue = _minimumValue + 1.0f;
  }
  // Clamps the current value to the new range and redraws, since the same value now lies at
  // another fraction of the bar.
  setValue(_value);
}

void ControlSlider::setMaximumValue(float value)
{
  _maximumValue = value;
  _maximumAllowedValue = value;
  if (_maximumValue <= _minimumValue) {
    _minimumValue = _maximumValue - 1.0f;
  }
  // As in setMinimumValue, the value is clamped again and the thumb placed anew.
  setValue(_value);
}

bool ControlSlider::isTouchInside(Touch* touch)
{
  const Vec2 location = _parent ? _parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
  Rect rect = getBoundingBox();
  // The thumb's centre can sit on either end of the bar, leaving half of it outside. A box from 0
  // to 200 with a thumb 40 wide accepts touches from -20 to 220.
  rect.size.width += _thumbSprite->getContentSize().width;
  rect.origin.x -= _thumbSprite->getContentSize().width / 2;
  return rect.containsPoint(location);
}

Vec2 ControlSlider::locationFromTouch(Touch* touch)
{
  Vec2 location = convertToNodeSpace(touch->getLocation());
  // A touch accepted beyond the bar's end counts as the end itself.
  location.x = std::max(0.0f, std::min(_backgroundSprite->getContentSize().width, location.x));
  return location;
}

bool ControlSlider::onTouchBegan(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) {
    return false;
  }
  sliderBegan(locationFromTouch(touch));
  return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(event);
  sliderMoved(locationFromTouch(touch));
}

void ControlSlider::onTouchEnded(Touch* touch, Event* event)
{
  CC_UNUSED_PARAM(touch);
  CC_UNUSED_PARAM(event);
  // The location passed is ignored; sliderEnded takes the value from the thumb.
  sliderEnded(Vec2::ZERO);
}

void ControlSlider::needsLayout()
{
  if (!_thumbSprite || !_selectedThumbSprite || !_backgroundSprite || !_progressSprite) {
    return;
  }
  const float range = _maximumValue - _minimumValue;
  // A zero range puts the thumb at the left end instead of dividing by zero. With limits 0 and 10,
  // value 2.5 and a background 200 wide, percent is 0.25 and x becomes 50.
  const float percent = range != 0 ? (_value - _minimumValue) / range : 0.0f;
  Vec2 position = _thumbSprite->getPosition();
  position.x = percent * _backgroundSprite->getContentSize().width;
  _thumbSprite->setPosition(position);
  _selectedThumbSprite->setPosition(position);

  // The progress bar shows its texture up to the thumb.
  const Rect textureRect = _progressSprite->getTextureRect();
  // Only the width changes; it equals the thumb's x, so the bar ends under the thumb's centre.
  const Rect shown(textureRect.origin.x, textureRect.origin.y, position.x, textureRect.size.height);
  _progressSprite->setTextureRect(shown, _progressSprite->isTextureRectRotated(), shown.size);
}

void ControlSlider::sliderBegan(Vec2 location)
{
  // Selected first, so handlers called from setValue see the drag as started.
  setSelected(true);
  _thumbSprite->setVisible(false);
  _selectedThumbSprite->setVisible(true);
  setValue(valueForLocation(location));
}

void ControlSlider::sliderMoved(Vec2 location)
{
  setValue(valueForLocation(location));
}

void ControlSlider::sliderEnded(Vec2 location)
{
  CC_UNUSED_PARAM(location);
  // Selection marks a drag still in progress; after releaseThumb has cleared it, a late end
  // changes no value.
  if (isSelected()) {
    setValue(valueForLocation(_thumbSprite->getPosition()));
  }
  releaseThumb();
}

void ControlSlider::releaseThumb()
{
  _thumbSprite->setVisible(true);
  _selectedThumbSprite->setVisible(false);
  setSelected(false);
}

void ControlSlider::onExit()
{
  Control::onExit();
  // Without this the selected thumb would stay visible when the slider enters a scene again.
  releaseThumb();
}

float ControlSlider::valueForLocation(Vec2 location)
{
  const float width = _backgroundSprite->getContentSize().width;
  // With a background 200 wide and limits 0 and 10, x = 50 gives 2.5; an allowed maximum of 2
  // would cut that to 2. A background without width yields the minimum before the allowed limits
  // apply.
  const float percent = width > 0 ? location.x / width : 0.0f;
  const float value = _minimumValue + percent * (_maximumValue - _minimumValue);
  return std::max(std::min(value, _maximumAllowedValue), _minimumAllowedValue);
}

}  // namespace extension
NS_CC_END
