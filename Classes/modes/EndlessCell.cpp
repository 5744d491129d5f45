/*
 * Builds one entry of the endless screen as a banner with its texts and ticket price, and turns
 * taps and elapsed time into events. A touch is accepted in onTouchBegan, may lose its tap status
 * in onTouchMoved and reaches act from onTouchEnded. Stage entries answer with kStageEvent once
 * tickets and, for the hard list, progress allow it. Timed entries count down each second and send
 * kRefreshEvent when their time is up.
 */
#include "modes/EndlessCell.h"

#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include <string>

USING_NS_CC;

namespace {

constexpr int kClickSound = 140;
constexpr float kPressedScale = 1.03f;
constexpr const char* kFont = "font_text_content.fnt";

// The texts are title, subtitle and description, in that order. shift lowers the icon and these
// texts: with 23 the title stands at 228 - 23 = 205.
struct Dress {
  const char* banner;
  const char* icon;
  const char* chineseIcon;
  int texts[3];
  float shift;
};

const Dress& dressOf(ENDLESS_CELL_TYPE type)
{
  // Rows are picked by the numeric value of the type, so their order must follow the enum. The
  // mask keeps the index within the four rows, and being static they outlive the returned
  // reference.
  static const Dress dresses[] = {
      {"ui_modeselect_banner_1.png", "ui_stageselect_icon_normal.png", "ui_modeselect_icon_normal_ban.png",
       {513052, 513056, 513060}, 23},
      {"ui_modeselect_banner_1.png", "ui_stageselect_icon_hard.png", "ui_modeselect_icon_nightmare_ban.png",
       {513053, 513057, 513061}, 23},
      {"ui_daily_banner_1.png", "ui_daily_icon_gold.png", "ui_daily_icon_gold.png", {513054, 513058, 513062}, 0},
      {"ui_daily_banner_1.png", "ui_daily_icon_equipment.png", "ui_daily_icon_equipment.png",
       {513055, 513059, 513063}, 0},
  };
  return dresses[static_cast<int>(type) & 3];
}

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

Label* label(const std::string& words, const Color3B& colour, float scale)
{
  auto* made = Label::createWithBMFont(kFont, words, TextHAlignment::LEFT);
  made->setColor(colour);
  made->setScale(scale);
  return made;
}

}  // namespace

EndlessCell::EndlessCell()
{
  // A provisional size; init replaces it with that of the banner.
  setContentSize(Size(522, 299));
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

EndlessCell::~EndlessCell() { unschedule(CC_SCHEDULE_SELECTOR(EndlessCell::updateTime)); }

EndlessCell* EndlessCell::create(ENDLESS_CELL_TYPE type)
{
  auto* cell = new (std::nothrow) EndlessCell();
  if (cell && cell->init(type)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

// Nearly everything hangs on the banner and not on the cell, so scaling the banner on a press
// moves the whole entry together.
bool EndlessCell::init(ENDLESS_CELL_TYPE kind)
{
  if (!Node::init()) return false;
  type = kind;
  const Dress& dress = dressOf(kind);
  banner = Sprite::createWithSpriteFrameName(dress.banner);
  const Size size = banner->getContentSize();
  setContentSize(size);
  banner->setPosition(size.width / 2, size.height / 2);
  addChild(banner);
  const float w = size.width;
  const float s = dress.shift;
  const bool chinese = GameController::getLanguage() == 1;

  Sprite* icon = Sprite::createWithSpriteFrameName(chinese ? dress.chineseIcon : dress.icon);
  icon->setPosition(115, 125 - s);
  banner->addChild(icon);
  Label* title = label(text(dress.texts[0]), Color3B(55, 33, 18), 0.9f);
  title->setPosition(w / 2, 228 - s);
  banner->addChild(title);
  Label* subtitle = label(text(dress.texts[1]), Color3B(114, 98, 61), 0.55f);
  subtitle->setAlignment(TextHAlignment::CENTER);
  subtitle->setMaxLineWidth(w - 40);
  subtitle->setPosition(w / 2, 194 - s);
  banner->addChild(subtitle);
  Label* description = label(text(dress.texts[2]), Color3B(90, 65, 50), 0.7f);
  description->setAnchorPoint(Vec2::ZERO);
  description->setPosition(188, 93 - s);
  banner->addChild(description);

  Sprite* left = Sprite::createWithSpriteFrameName("ui_daily_decoration.png");
  // Half the width is added because sprites are placed by their centre; this leaves a margin of 28
  // on either side, with the right one mirrored.
  const float d = left->getContentSize().width;
  left->setPosition(28 + d / 2, 30);
  banner->addChild(left);
  Sprite* right = Sprite::createWithSpriteFrameName("ui_daily_decoration.png");
  right->setFlippedX(true);
  right->setPosition(w - 28 - d / 2, 30);
  banner->addChild(right);
  Label* caption = label(text(513073), Color3B(90, 65, 50), 0.7f);
  caption->setPosition(w / 2 - 20, 30);
  banner->addChild(caption);
  Sprite* ticket = Sprite::createWithSpriteFrameName("symbol_gaming_daily.png");
  const float i = ticket->getContentSize().width;
  ticket->setScale(0.65f);
  // Places the scaled ticket's left edge 10 right of the middle. With a width of 40 it is drawn 26
  // wide, its centre 23 and its right edge 36 from the middle, and the cost starts at 41.
  ticket->setPosition(w / 2 + i * 0.65f / 2 + 10, 30);
  banner->addChild(ticket);
  Label* cost = label(StringUtils::format("%d", EndlessRules::kTicketCost), Color3B(90, 65, 50), 0.7f);
  cost->setAnchorPoint(Vec2(0, 0.5f));
  cost->setPosition(w / 2 + i * 0.65f + 15, 30);
  banner->addChild(cost);

  const int language = GameController::getLanguage();
  // These languages get smaller texts, and the ticket and cost move right. This must come after
  // both were placed, since the new positions are derived from the old ones.
  if (language == 5 || language == 8 || language == 0) {
    if (language == 0) {
      title->setScale(0.8f);
    } else {
      description->setScale(0.55f);
      title->setScale(0.7f);
    }
    caption->setScale(0.5f);
    ticket->setPositionX(ticket->getPositionX() + 15);
    cost->setPositionX(ticket->getPositionX() + 17);
  }
  description->setMaxLineWidth(w * 0.6f);

  // Stage entries have no time limit: they get neither the label nor the timer, and countdownLabel
  // stays null.
  if (kind == ENDLESS_CELL_GOLD || kind == ENDLESS_CELL_EQUIPMENT) {
    GameController* game = GameController::getInstance();
    const long long start = kind == ENDLESS_CELL_GOLD ? game->getEndlessGoldTime() : game->getEndlessEquipmentTime();
    secondsLeft = static_cast<int>(EndlessRules::secondsLeft(start, MyUtil::getCurrentTimeLong()));
    countdownLabel = label(getTimeString(), Color3B(90, 65, 50), 0.6f);
    countdownLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    countdownLabel->setPosition(115, 70);
    banner->addChild(countdownLabel);
    schedule(CC_SCHEDULE_SELECTOR(EndlessCell::updateTime), 1.0f);
  }
  addTouchListener();
  return true;
}

// Counts down first and tests afterwards, so 0 is still displayed: from 2 the label shows 1, then
// 0, and the third tick asks for the refresh.
void EndlessCell::updateTime(float)
{
  --secondsLeft;
  if (secondsLeft < 0) {
    // Stopped before the event goes out, so it is sent once. Nothing of the cell is touched after
    // the dispatch, as a listener may rebuild the list and remove it.
    unschedule(CC_SCHEDULE_SELECTOR(EndlessCell::updateTime));
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kRefreshEvent);
    return;
  }
  if (countdownLabel) countdownLabel->setString(getTimeString());
}

void EndlessCell::addTouchListener()
{
  auto* listener = EventListenerTouchOneByOne::create();
  // The touch is left to others as well, so a list beneath can scroll with the same finger.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = CC_CALLBACK_2(EndlessCell::onTouchBegan, this);
  listener->onTouchMoved = CC_CALLBACK_2(EndlessCell::onTouchMoved, this);
  listener->onTouchEnded = CC_CALLBACK_2(EndlessCell::onTouchEnded, this);
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, banner);
}

// A cover tagged kCoverTag may sit on the cell or on the banner; both places are looked up so that
// it follows the press.
void EndlessCell::scalePressed(float scale)
{
  banner->setScale(scale);
  if (Node* cover = getChildByTag(kCoverTag)) cover->setScale(scale);
  if (Node* cover = banner->getChildByTag(kCoverTag)) cover->setScale(scale);
}

// The bounding box is in the parent's space, so the point is converted for it, while the list
// window is compared in window coordinates. Without the second test a cell scrolled out of the
// window would still react. A cell without a parent claims nothing.
bool EndlessCell::claims(const Node* cell, const Vec2& location)
{
  const Node* parent = cell->getParent();
  return parent && cell->getBoundingBox().containsPoint(parent->convertToNodeSpace(location)) &&
         listWindow().containsPoint(location);
}

bool EndlessCell::onTouchBegan(Touch* touch, Event*)
{
  touchStart = touch->getLocation();
  // Returning false also keeps the moved and ended calls away, so the scale is reset just for
  // touches that enlarged it.
  if (!claims(this, touchStart)) return false;
  scalePressed(kPressedScale);
  pressed = true;
  return true;
}

void EndlessCell::onTouchMoved(Touch* touch, Event*)
{
  // A finger that went 10 or more from its start is dragging: (100, 500) to (106, 508) is exactly
  // 10 and ends the tap, even if the finger comes back.
  if (touchStart.distance(touch->getLocation()) >= kTapSlop) pressed = false;
}

void EndlessCell::onTouchEnded(Touch*, Event*)
{
  scalePressed(1.0f);
  if (pressed) act();
}

void EndlessCell::act()
{
  SoundController::PlaySoundWithType(kClickSound);
  GameController* game = GameController::getInstance();
  const int tickets = game->getEndlessScore();
  // Timed entries stop here, after the click sound.
  if (type != ENDLESS_CELL_NORMAL && type != ENDLESS_CELL_HARD) return;
  if (tickets < EndlessRules::kTicketCost) {
    TipsLayer::createSingle(text(kNoTicketText), "", nullptr, "CENTER")->show();
    return;
  }
  // The ticket check comes first, so without tickets the tip appears for a locked hard list too.
  if (type == ENDLESS_CELL_HARD && !EndlessRules::hardListOpen(game->getEndlessAchievementsDifficulty())) return;
  int kind = type;
  // The event carries the address of a local int. Dispatch is synchronous, so listeners must read
  // it during the call and not keep the pointer.
  Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kStageEvent, &kind);
}
