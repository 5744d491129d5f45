#include "hero/CreateCharacterCell.h"

#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/menu/Menu.h"
#include "cocos2d/menu/MenuItemSprite.h"
#include "cocos2d/sprite/Sprite.h"

#include <new>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
constexpr float kArrowPressedScale = 1.5f;
constexpr const char* kArrow = "ui_main_btn_arrow.png";

}  // namespace

CreateCharacterCell* CreateCharacterCell::create(int count, int type)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) CreateCharacterCell(), [&](CreateCharacterCell* cell) { return cell->init(count, type); });
}

bool CreateCharacterCell::init(int count, int type)
{
  if (!Node::init()) return false;
  setContentSize(Size(200, 60));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _count = count;
  _type = type;

  Sprite* background = Sprite::createWithSpriteFrameName("ui_main_banner_partselect.png");
  background->setPosition(getPosition() / 2);
  addChild(background);

  _caption = Label::createWithBMFont("font_text_content.fnt", partName() + " 1", TextHAlignment::CENTER);
  _caption->setAnchorPoint(Vec2(0.5f, 0.5f));
  _caption->setDimensions(118, 46);
  _caption->setVerticalAlignment(TextVAlignment::CENTER);
  _caption->setColor(Color3B(49, 37, 0));
  _caption->setScale(0.65f);
  _caption->setPosition(getPosition() / 2 + Vec2(0, -3));
  _caption->setName("PartCaption");
  addChild(_caption);

  const float edge = background->getContentSize().width / 2;
  MenuItemSprite* left = FrameButton::create(kArrow, [this](Ref*) { onLeft(); }, true, kArrowPressedScale);
  left->setName("LeftArrow");
  Menu* leftMenu = Menu::create(left, nullptr);
  leftMenu->setAnchorPoint(Vec2(0.5f, 0.5f));
  leftMenu->setPosition(background->getPositionX() - edge - left->getContentSize().width / 2, 0);
  addChild(leftMenu, 2);

  MenuItemSprite* right = FrameButton::create(kArrow, [this](Ref*) { onRight(); }, false, kArrowPressedScale);
  right->setName("RightArrow");
  Menu* rightMenu = Menu::create(right, nullptr);
  rightMenu->setAnchorPoint(Vec2(0.5f, 0.5f));
  rightMenu->setPosition(background->getPositionX() + edge + right->getContentSize().width / 2, 0);
  addChild(rightMenu, 2);
  return true;
}

std::string CreateCharacterCell::partName() const
{
  switch (_type) {
    case kHair: return LocalString::getLocalString("521032");
    case kEyes: return LocalString::getLocalString("521033");
    case kMouth: return LocalString::getLocalString("521034");
    default: return std::string();
  }
}

void CreateCharacterCell::showPosition() { _caption->setString(partName() + " " + std::to_string(_position)); }

void CreateCharacterCell::refreshWithIndex(int index)
{
  _position = index + 1;
  showPosition();
}

void CreateCharacterCell::onLeft()
{
  SoundController::PlaySoundWithType(kTapSound);
  _position = _position < 2 ? _count : _position - 1;
  showPosition();
  if (_callback) _callback(_type, _position - 1);
}

void CreateCharacterCell::onRight()
{
  SoundController::PlaySoundWithType(kTapSound);
  _position = _position < _count ? _position + 1 : 1;
  showPosition();
  if (_callback) _callback(_type, _position - 1);
}
