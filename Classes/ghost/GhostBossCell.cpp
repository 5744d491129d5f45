/*
 * Builds one list row from a GhostVornData and turns a touch on it into a call of the tap
 * callback. The rarity picks the banner and badge frames, and MonsterManager supplies the icon and
 * name for the boss id. The touch handlers share _touchStart and _tap: a touch begins as a
 * possible tap, loses that by moving too far, and runs the callback on release if it is still one.
 * The scroll view serves only to work out which part of the window the list covers.
 */
#include "ghost/GhostBossCell.h"

#include "monsters/MonsterManager.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"

#include <cstdio>

USING_NS_CC;

namespace {

constexpr int kTapSound = 140;
constexpr float kIconX = 97;
constexpr float kNameScale = 0.7f;
constexpr float kNameMargin = 4;
const Color3B kLight(252, 255, 239);

// A missing key gives an empty string; the lookup does not add the key to the map.
std::string entryText(const ValueMap& entry, const char* key)
{
  const auto it = entry.find(key);
  return it == entry.end() ? std::string() : it->second.asString();
}

}  // namespace

GhostBossCell* GhostBossCell::create(const GhostVornData& level, std::function<void()> tapCallback,
                                     extension::ScrollView* scrollView)
{
  auto* cell = new (std::nothrow) GhostBossCell();
  if (cell && cell->init(level, std::move(tapCallback), scrollView)) {
    cell->autorelease();
    return cell;
  }
  delete cell;
  return nullptr;
}

GhostBossCell::~GhostBossCell() = default;

// Rarities outside 2 to 4 share the first banner.
const char* GhostBossCell::bannerOf(int rarity)
{
  switch (rarity) {
    case 2: return "ui_ghostisland_banner_02.png";
    case 3: return "ui_ghostisland_banner_03.png";
    case 4: return "ui_ghostisland_banner_04.png";
    default: return "ui_ghostisland_banner_01.png";
  }
}

// Badge numbers run one behind the rarity: 2 takes Label_01, 3 takes Label_02 and 4 takes
// Label_03. Rarities above 4 fall back to Label_01.
const char* GhostBossCell::badgeOf(int rarity)
{
  if (rarity <= 1) return nullptr;
  switch (rarity) {
    case 3: return "ui_ghostisland_Label_02.png";
    case 4: return "ui_ghostisland_Label_03.png";
    default: return "ui_ghostisland_Label_01.png";
  }
}

bool GhostBossCell::init(const GhostVornData& level, std::function<void()> tapCallback, extension::ScrollView* scrollView)
{
  if (!Node::init()) return false;
  _level = level;
  _tapCallback = std::move(tapCallback);
  // Held as a plain pointer without a retain, so the list has to outlive the touches this cell
  // handles.
  _scrollView = scrollView;
  setContentSize(Size(kWidth, kHeight));
  Sprite* banner = Sprite::createWithSpriteFrameName(bannerOf(level.rarity));
  banner->setName("GhostBossBanner");
  banner->setAnchorPoint(Vec2::ZERO);
  addChild(banner);
  const ValueMap* entry = MonsterManager::getInstance()->getGhostIslandMonsterEntry(level.bossId);
  // An unknown boss still gives a valid row, but only its banner. The touch listener is set up
  // further down, so such a row does not answer taps.
  if (!entry) return true;
  Sprite* icon = Sprite::createWithSpriteFrameName(entryText(*entry, "icon"));
  icon->setName("GhostBossIcon");
  icon->setPosition(kIconX, 70);
  banner->addChild(icon);
  Label* name = Label::createWithBMFont("font_title.fnt", LocalString::getLocalString(entryText(*entry, "name")));
  name->setName("GhostBossName");
  name->setColor(kLight);
  // Centred under the icon: a long name is made smaller rather than run off the banner's left edge.
  const float room = 2 * (kIconX - kNameMargin);
  const float width = name->getContentSize().width;
  // The room is 2 * (97 - 4) = 186. A name 200 wide takes 140 at the normal 0.7 and keeps that
  // scale; one 300 wide would take 210, so it is scaled to 186 / 300 = 0.62.
  name->setScale(width * kNameScale > room ? room / width : kNameScale);
  name->setPosition(kIconX, 16);
  banner->addChild(name);
  if (const char* badgeFrame = badgeOf(level.rarity)) {
    const Size size = banner->getContentSize();
    Sprite* badge = Sprite::createWithSpriteFrameName(badgeFrame);
    badge->setName("GhostBossBadge");
    badge->setAnchorPoint(Vec2(1, 1));
    badge->setPosition(size.width, size.height);
    banner->addChild(badge);
    char bonus[64];
    // The localized text is itself the format, so each translation needs a conversion that fits
    // rewardAdd. Results longer than 63 bytes are cut.
    std::snprintf(bonus, sizeof(bonus), LocalString::getLocalString(std::to_string(kBonusText)).c_str(), level.rewardAdd);
    Label* label = Label::createWithBMFont("font_title.fnt", bonus);
    label->setName("GhostBossBonus");
    label->setColor(kLight);
    label->setScale(0.85f);
    label->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    badge->addChild(label);
  }
  if (_tapCallback) {
    _listener = EventListenerTouchOneByOne::create();
    // Touches are passed on, so that a drag starting on a row can still scroll the list.
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = CC_CALLBACK_2(GhostBossCell::onTouchBegan, this);
    _listener->onTouchMoved = CC_CALLBACK_2(GhostBossCell::onTouchMoved, this);
    _listener->onTouchEnded = CC_CALLBACK_2(GhostBossCell::onTouchEnded, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
  }
  return true;
}

Rect GhostBossCell::getVisibleRect() const { return visibleRectOf(_scrollView); }

// The list's position is relative to its parent, so it is converted to world space, where touch
// locations can be compared with it.
Rect GhostBossCell::visibleRectOf(const extension::ScrollView* scrollView)
{
  if (!scrollView) {
    const Size win = Director::getInstance()->getWinSize();
    return Rect(0, 0, win.width, win.height);
  }
  const Vec2 origin = scrollView->getParent() ? scrollView->getParent()->convertToWorldSpace(scrollView->getPosition())
                                              : scrollView->getPosition();
  return Rect(origin.x, origin.y, scrollView->getViewSize().width, scrollView->getViewSize().height);
}

bool GhostBossCell::onTouchBegan(Touch* touch, Event* /*event*/)
{
  _touchStart = touch->getLocation();
  _tap = false;
  // The banner is drawn from the cell's origin up and to the right: that is the area taken.
  const Vec2 local = convertToNodeSpace(touch->getLocation());
  const bool onCell = Rect(0, 0, kWidth, kHeight).containsPoint(local);
  // Rows scrolled out of view keep their place in the scene, so the touch must also lie in the
  // list's visible part. Returning false means no move or end event follows for this touch.
  if (!onCell || !getVisibleRect().containsPoint(touch->getLocation())) return false;
  _tap = true;
  return true;
}

void GhostBossCell::onTouchMoved(Touch* touch, Event* /*event*/)
{
  // Once lost, the tap does not come back within the same touch, even if the finger returns. A
  // move of 6 across and 8 up is a distance of 10 and already cancels it.
  if (touch->getLocation().distance(_touchStart) >= kTapSlop) _tap = false;
}

void GhostBossCell::onTouchEnded(Touch* /*touch*/, Event* /*event*/)
{
  if (!_tap) return;
  // Cleared before the callback runs, so one touch leads to at most one call.
  _tap = false;
  SoundController::PlaySoundWithType(kTapSound);
  if (_tapCallback) _tapCallback();
}
