/*
 * Wraps a slider built from four sprite frames and hands its float value to one callback as an
 * integer. create runs the constructor, which loads the sheet, then init, which builds the slider
 * and registers onControlSlider, and stores the callback last. After that a value change travels
 * from the slider through onControlSlider to the callback.
 */
#include "ui/CommonControlSliderCell.h"

USING_NS_CC;
using namespace cocos2d::extension;

CommonControlSliderCell::CommonControlSliderCell()
{
  // Loaded here because init looks its frames up by name.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui_tips.plist");
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Size(330, 26));
}

CommonControlSliderCell* CommonControlSliderCell::create(int minimum, int maximum, Callback onChange)
{
  auto* cell = new (std::nothrow) CommonControlSliderCell();
  if (!cell) {
    return nullptr;
  }
  if (!cell->init(minimum, maximum)) {
    delete cell;
    return nullptr;
  }
  cell->_callback = std::move(onChange);
  cell->autorelease();
  return cell;
}

bool CommonControlSliderCell::init(int minimum, int maximum)
{
  if (!Node::init()) {
    return false;
  }
  Sprite* background = Sprite::createWithSpriteFrameName("ui_tips_donate_green01.png");
  Sprite* inlay = Sprite::createWithSpriteFrameName("ui_tips_donate_green03.png");
  Sprite* progress = Sprite::createWithSpriteFrameName("ui_tips_donate_green02.png");
  Sprite* thumb = Sprite::createWithSpriteFrameName("ui_tips_donate_diamond.png");
  // One missing frame fails init, and create then deletes the cell and returns null.
  if (!background || !inlay || !progress || !thumb) {
    return false;
  }
  inlay->setPosition(background->getContentSize().width / 2, background->getContentSize().height / 2);
  background->addChild(inlay);
  _slider = ControlSlider::create(background, progress, thumb);
  if (!_slider) {
    return false;
  }
  addChild(_slider);
  _slider->addTargetWithActionForControlEvents(
      this, static_cast<Control::Handler>(&CommonControlSliderCell::onControlSlider), Control::EventType::VALUE_CHANGED);
  _slider->setPosition(background->getContentSize().width / 2, background->getContentSize().height / 2);
  // The range is set before the callback is stored: these changes reach nobody.
  _slider->setMinimumValue(static_cast<float>(minimum));
  _slider->setMaximumValue(static_cast<float>(maximum));
  // The allowed range equals the full range, so the thumb can reach both ends.
  _slider->setMinimumAllowedValue(static_cast<float>(minimum));
  _slider->setMaximumAllowedValue(static_cast<float>(maximum));
  return true;
}

void CommonControlSliderCell::onControlSlider(Ref* /*sender*/, Control::EventType /*event*/)
{
  if (_callback) {
    // The cast cuts off the fraction, so 0.5 is added first: 3.6 becomes 4.1 and gives 4, 3.4
    // becomes 3.9 and gives 3.
    _callback(static_cast<int>(_slider->getValue() + 0.5f));
  }
}
