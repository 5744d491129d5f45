/*
 * Shows one notice on a board and leads from it to the pet's details or the shop. The constructor
 * loads the sheets and the notice table, init adds the board and the touch handling, and
 * refreshView fills the board from the configured entry. _entry points into _notices, so that
 * table has to stay unchanged while the layer lives. The check box writes the same stored flag
 * that isDue reads, so a ticked box keeps the notice from being due.
 */
#include "quests/PetsnoticeLayer.h"

#include "quests/TouchBinding.h"
#include "data/DataController.h"
#include "pets/PetDetailsLayer.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/IapShopPresenter.h"
#include "ui/LabelFit.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

const char* const kSheets[] = {"petsnotice_ui.plist", "petsnotice_btn_ui.plist"};
const Color3B kCaptionColour(223, 228, 195);
// A finger that gets this far from its start no longer counts as a tap.
constexpr float kTapSlop = 10;
// Room kept under the board, since the check box can stand at y -70, below its lower edge.
constexpr float kButtonRoom = 100;
const Size kTalkBox(130, 60);
constexpr float kTalkScale = 0.7f;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

std::string textOf(const ValueMap& entry, const char* key)
{
  const auto found = entry.find(key);
  return found == entry.end() ? std::string() : found->second.asString();
}

int intOf(const ValueMap& entry, const char* key)
{
  const auto found = entry.find(key);
  return found == entry.end() ? 0 : found->second.asInt();
}

}  // namespace

PetsnoticeLayer::PetsnoticeLayer()
{
  // Loaded before init, which creates sprites by frame name; the destructor takes the sheets out
  // again.
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  _notices = FileUtils::getInstance()->getValueMapFromFile("Notice.plist");
}

PetsnoticeLayer::~PetsnoticeLayer()
{
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

PetsnoticeLayer* PetsnoticeLayer::create()
{
  auto* layer = new (std::nothrow) PetsnoticeLayer();
  if (layer && layer->init()) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

// The result points into notices, so the caller must keep that map alive while using it. A value
// that is not a map counts as missing.
const ValueMap* PetsnoticeLayer::entryOf(const ValueMap& notices, const std::string& noticeId)
{
  const auto found = notices.find(noticeId);
  if (found == notices.end() || found->second.getType() != Value::Type::MAP) return nullptr;
  return &found->second.asValueMap();
}

std::string PetsnoticeLayer::configuredNoticeId()
{
  const ValueMap& config = GameController::getInstance()->getConfigTable("generalConfig.plist");
  const auto found = config.find("noticeId");
  return found == config.end() ? std::string() : found->second.asString();
}

// A ticked box ends the check before the file is read. displayTime is the first moment the notice
// is no longer due: with 1000, time 999 is due and 1000 is not. A missing displayTime reads as 0,
// so no positive time is due.
bool PetsnoticeLayer::isDue(long long serverTime)
{
  if (DataController::getOnlineAnnouncement()) return false;
  const ValueMap notices = FileUtils::getInstance()->getValueMapFromFile("Notice.plist");
  const ValueMap* entry = entryOf(notices, configuredNoticeId());
  return entry && serverTime < intOf(*entry, "displayTime");
}

bool PetsnoticeLayer::init()
{
  if (!BaseLayer::init()) return false;
  setName("PetsnoticeLayer");
  auto* shade = LayerColor::create(Color4B(30, 30, 30, 170), getContentSize().width, getContentSize().height);
  addChild(shade);
  const Size win = Director::getInstance()->getWinSize();
  _board = Sprite::createWithSpriteFrameName("ui_notice_bg.png");
  _board->setName("PetsnoticeBoard");
  _board->setPosition(win.width / 2, win.height / 2 + 60);
  addChild(_board);
  refreshView();
  TouchBinding::bind(
      this, true,
      [this](const Vec2& at) {
        _tap = true;
        _touchStart = at;
        return true;
      },
      [this](const Vec2& at) {
        // Once cleared, _tap stays false until the next touch begins, so moving away and back is
        // no tap.
        if (at.distance(_touchStart) >= kTapSlop) _tap = false;
      },
      [this](const Vec2& at) { touchEnded(_touchStart, at); });
  return true;
}

// Only adds children, so it expects a bare board. Without an entry it returns early: the board
// stays empty, _tick stays null and hasContent is false. Positions are in the board's space, from
// its lower left corner.
void PetsnoticeLayer::refreshView()
{
  DataController::setOnlineAnnouncementMayWatch(false);
  _noticeId = configuredNoticeId();
  _entry = entryOf(_notices, _noticeId);
  if (!_entry) return;
  const ValueMap& entry = *_entry;
  _jumpPath = intOf(entry, "jumpPath");
  if (SpriteFrame* background = SpriteFrameCache::getInstance()->getSpriteFrameOrFallback(textOf(entry, "background"))) {
    _board->setSpriteFrame(background);
  }
  // Measured after the frame swap, as the layout below depends on the final size.
  const Size size = _board->getContentSize();
  const float w = size.width;
  const float h = size.height;
  const bool centred = _noticeId == kCentredNotice;

  auto* title = Sprite::createWithSpriteFrameName(textOf(entry, "noticeTitle"));
  title->setName("PetsnoticeTitle");
  title->setPosition(w / 2, centred ? h - 120 : h - 165);
  _board->addChild(title);

  const std::string spine = textOf(entry, "spine");
  if (auto* pet = spine::SkeletonAnimation::createWithFile(spine + ".json", spine + ".atlas", 1)) {
    pet->setName("PetsnoticePet");
    pet->setAnimation(0, textOf(entry, "animationName"), true);
    pet->setPosition(centred ? Vec2(w / 2 + 28, 257) : Vec2(w / 2, 100));
    _board->addChild(pet);
  }
  // Offsets for the centred notice, whose board sits 60 lower: the link goes from y 75 to 175 and
  // the get button from 0 to 100.
  const Vec2 lift = centred ? Vec2(30, 100) : Vec2::ZERO;
  const Vec2 up = centred ? Vec2(0, 100) : Vec2::ZERO;

  const int language = GameController::getLanguage();
  // These languages put the caption at 72, 3 points lower than the others.
  const bool highCaption = language == 1 || language == 2 || language == 9;
  Label* caption = Label::createWithBMFont("font_text_content.fnt", text(kLinkText), TextHAlignment::LEFT);
  caption->setName("PetsnoticeLinkCaption");
  caption->setColor(kCaptionColour);
  caption->setScale(0.65f);
  caption->setPosition(Vec2(w / 2 - 15, highCaption ? 72 : 75) + lift);
  _board->addChild(caption);

  // Fully transparent, yet it is the part that takes the tap; the caption is what the player sees.
  auto* linkItem = MenuItemFont::create(text(kLinkItemText), [this](Ref*) { openDetails(); });
  linkItem->setName("PetsnoticeLink");
  linkItem->setColor(Color3B(65, 194, 240));
  linkItem->setOpacity(0);
  auto* link = Menu::createWithItem(linkItem);
  link->setPosition(Vec2(w / 2, 75) + lift);
  _board->addChild(link);

  auto* magnifier = Sprite::createWithSpriteFrameName("ui_notice_magnifier.png");
  // The caption is anchored at its centre, so half its scaled width gives the right edge: 200 wide
  // at 0.65 ends 65 right of its position, and the magnifier starts 7 further on.
  const float right = caption->getPositionX() + caption->getContentSize().width / 2 * caption->getScaleX();
  magnifier->setPosition(right + 7 + magnifier->getContentSize().width / 2, caption->getPositionY());
  _board->addChild(magnifier);

  auto* bubble = Sprite::createWithSpriteFrameName("ui_notice_bubble.png");
  bubble->setName("PetsnoticeBubble");
  bubble->setPosition(Vec2(w - 135, 274) + (centred ? Vec2(28, 157) : Vec2::ZERO));
  _board->addChild(bubble);
  Label* talk = Label::createWithBMFont("font_text_content.fnt", text(std::atoi(textOf(entry, "talkContent").c_str())));
  talk->setColor(Color3B::BLACK);
  LabelFit::fitInSize(talk, kTalkBox, kTalkScale);
  talk->setPosition(bubble->getContentSize().width / 2 + 17, bubble->getContentSize().height / 2 + 11);
  bubble->addChild(talk);

  MenuItemSprite* get = FrameButton::create("ui_btn_get.png", [this](Ref*) { getPet(); });
  get->setName("PetsnoticeGet");
  auto* getMenu = Menu::createWithItem(get);
  getMenu->setPosition(Vec2(w / 2, 0) + up);
  _board->addChild(getMenu);

  auto* check = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_notice_bg2.png"),
                                       Sprite::createWithSpriteFrameName("ui_notice_bg2.png"), [this](Ref*) { toggleCheck(); });
  check->setName("PetsnoticeCheck");
  auto* checkMenu = Menu::createWithItem(check);
  checkMenu->setPosition(Vec2(w / 2 - 50, -70) + up);
  _board->addChild(checkMenu);
  _tick = Sprite::createWithSpriteFrameName("ui_notice_hook.png");
  _tick->setName("PetsnoticeTick");
  _tick->setPosition(checkMenu->getPosition());
  _tick->setVisible(DataController::getOnlineAnnouncement());
  _board->addChild(_tick);
  Label* checkCaption = Label::createWithBMFont("font_text_content.fnt", text(kCheckText));
  checkCaption->setColor(kCaptionColour);
  checkCaption->setScale(0.65f);
  checkCaption->setAnchorPoint(Vec2(0, 0.5f));
  checkCaption->setPosition(Vec2(w / 2 - 20, -70) + up);
  _board->addChild(checkCaption);
  if (centred) {
    const Size win = Director::getInstance()->getWinSize();
    _board->setPosition(win.width / 2, win.height / 2);
  }
}

void PetsnoticeLayer::openDetails()
{
  SoundController::PlaySoundWithType(kSound);
  if (_jumpPath != kJumpPath || !_entry) return;
  Scene* scene = Director::getInstance()->getRunningScene();
  PetDetailsLayer* details = scene ? PetDetailsLayer::create(intOf(*_entry, "view")) : nullptr;
  if (details) scene->addChild(details, kZOrder);
}

// Closes the board whatever the jump path is; only opening the shop depends on it.
// removeFromParent comes last because it can free the layer.
void PetsnoticeLayer::getPet()
{
  SoundController::PlaySoundWithType(kSound);
  if (_jumpPath == kJumpPath) IapShopPresenter::openTab(IapShopPresenter::kGiftTab, nullptr);
  removeFromParent();
}

void PetsnoticeLayer::toggleCheck()
{
  SoundController::PlaySoundWithType(kSound);
  const bool ticked = !DataController::getOnlineAnnouncement();
  DataController::setOnlineAnnouncement(ticked);
  if (_tick) _tick->setVisible(ticked);
}

// Works from the window and board sizes: a 400 by 300 board in a 960 by 640 window gives x 280, y
// 170 - 100 = 70, width 400 and height 400.
Rect PetsnoticeLayer::boardArea() const
{
  const Size win = Director::getInstance()->getWinSize();
  const Size board = _board->getContentSize();
  return Rect((win.width - board.width) / 2, (win.height - board.height) / 2 - kButtonRoom, board.width,
              board.height + kButtonRoom);
}

// Closes only when the touch starts and ends outside the area and is still a tap, so a drag off
// the board leaves it open.
void PetsnoticeLayer::touchEnded(const Vec2& start, const Vec2& end)
{
  const Rect area = boardArea();
  if (area.containsPoint(convertToNodeSpace(end)) || area.containsPoint(convertToNodeSpace(start))) return;
  if (_tap) removeFromParent();
}
