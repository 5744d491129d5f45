/*
 * Builds one selector row, a caption between two arrow buttons, and turns arrow presses into steps
 * through a list it knows only by length. A press plays the tap sound, asks mayStep, moves the
 * 1-based position with wrapping, redraws the caption and then hands the 0-based index to the
 * callback. refreshWithIndex sets the same position from outside without sound or callback, so an
 * owner can call it without being called back. The Look fixed at construction decides the artwork
 * in init and whether mayStep refuses a short list.
 */
#include "hero/CreateCharacterCell.h"

#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"

#include "cocos2d/menu/Menu.h"
#include "cocos2d/menu/MenuItemSprite.h"
#include "cocos2d/sprite/Sprite.h"

#include <new>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
constexpr float kArrowPressedScale = 1.5f;
constexpr const char* kOnePartTip = "521262";
// The face change's arrows stand at these offsets from the cell's origin (plus half an arrow).
constexpr float kLoneLeftArrowX = -110;
constexpr float kLoneRightArrowX = 40;

}  // namespace

CreateCharacterCell* CreateCharacterCell::create(int count, int type)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) CreateCharacterCell(), [&](CreateCharacterCell* cell) { return cell->init(count, type); });
}

PayFaceChangeCell* PayFaceChangeCell::create(int count, int type)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) PayFaceChangeCell(), [&](PayFaceChangeCell* cell) { return cell->init(count, type); });
}

PayFaceChangeCell::PayFaceChangeCell()
    : CreateCharacterCell(Look{false, "ui_facechange_btn_arrow.png", "ui_facechange_btn_arrow_gray.png", false})
{
}

bool CreateCharacterCell::init(int count, int type)
{
  if (!Node::init()) return false;
  setContentSize(Size(200, 60));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  _count = count;
  _type = type;

  // A look without a banner leaves this null, and the arrow placement below then uses the fixed
  // offsets.
  Sprite* background = _look.banner ? Sprite::createWithSpriteFrameName("ui_main_banner_partselect.png") : nullptr;
  if (background) {
    background->setPosition(getPosition() / 2);
    addChild(background);
  }

  _caption = Label::createWithBMFont("font_text_content.fnt", partName() + " 1", TextHAlignment::CENTER);
  _caption->setAnchorPoint(Vec2(0.5f, 0.5f));
  _caption->setDimensions(118, 46);
  _caption->setVerticalAlignment(TextVAlignment::CENTER);
  _caption->setColor(Color3B(49, 37, 0));
  _caption->setScale(0.65f);
  _caption->setPosition(getPosition() / 2 + Vec2(0, -3));
  _caption->setName("PartCaption");
  addChild(_caption);

  // The grey picture changes only the look: the button keeps its callback, so a press still
  // reaches mayStep and shows the tip.
  const char* arrow = !_look.stepsAlone && _count <= 1 ? _look.greyArrow : _look.arrow;
  MenuItemSprite* left = FrameButton::create(arrow, [this](Ref*) { onLeft(); }, true, kArrowPressedScale);
  left->setName("LeftArrow");
  MenuItemSprite* right = FrameButton::create(arrow, [this](Ref*) { onRight(); }, false, kArrowPressedScale);
  right->setName("RightArrow");
  const float half = left->getContentSize().width / 2;
  const float edge = background ? background->getContentSize().width / 2 : 0;
  // With a banner the arrows touch its outer edges: a banner 120 wide at x 0 and arrows 40 wide
  // give -80 and 80. Without one the same arrows stand at -90 and 60.
  const float leftX = background ? background->getPositionX() - edge - half : half + kLoneLeftArrowX;
  const float rightX = background ? background->getPositionX() + edge + half : half + kLoneRightArrowX;
  Menu* leftMenu = Menu::create(left, nullptr);
  leftMenu->setAnchorPoint(Vec2(0.5f, 0.5f));
  leftMenu->setPosition(leftX, 0);
  addChild(leftMenu, 2);
  Menu* rightMenu = Menu::create(right, nullptr);
  rightMenu->setAnchorPoint(Vec2(0.5f, 0.5f));
  rightMenu->setPosition(rightX, 0);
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
  // The index is not checked against the count; index 2 shows as 3.
  _position = index + 1;
  showPosition();
}

bool CreateCharacterCell::mayStep()
{
  if (_look.stepsAlone || _count > 1) return true;
  TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, LocalString::getLocalString(kOnePartTip));
  return false;
}

void CreateCharacterCell::onLeft()
{
  SoundController::PlaySoundWithType(kTapSound);
  if (!mayStep()) return;
  // Wraps from the first part to the last: with 5 parts, 1 becomes 5 and the callback gets index
  // 4.
  _position = _position < 2 ? _count : _position - 1;
  showPosition();
  if (_callback) _callback(_type, _position - 1);
}

void CreateCharacterCell::onRight()
{
  SoundController::PlaySoundWithType(kTapSound);
  if (!mayStep()) return;
  // Wraps the other way: with 5 parts, 5 becomes 1 and the callback gets index 0.
  _position = _position < _count ? _position + 1 : 1;
  showPosition();
  if (_callback) _callback(_type, _position - 1);
}
