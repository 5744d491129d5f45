/*
 * Shows currency counters side by side and keeps them in step with change events. init builds a
 * view for every counter, then lets the bar's type choose which are visible, listened to and
 * filled from the installed amount source. After that, custom events carry new totals through the
 * listeners into setCounter, the one place where a counter's text and last value change. The table
 * of looks, the Counter enum and the _counters array share the same indexes, so a new counter
 * needs its entry at the same position in the table and the enum.
 */
#include "ui/WealthStatusBar.h"

#include "ui/ExtendedRectMenuItemSprite.h"
#include "ui/IapShopPresenter.h"
#include "ui/MyUtil.h"
#include "ui/SoundController.h"

#include <algorithm>
#include <vector>

USING_NS_CC;

namespace {

const char* kCounterFont = "font-gaming.fnt";

struct CounterLook {
  const char* frame;
  const char* placeholder;
  // Picks one of two places: the left edge, or just right of the gold banner. Counters with the
  // same choice lie on top of each other, which works because init shows at most one per place.
  bool rightOfGold;
  const char* event;
};

const CounterLook kCounterLooks[WealthStatusBar::COUNTER_COUNT] = {
    {"ui_banner_itemlist_moneyinfo.png", "9999999", false, "SET_GOLD_EVENT"},
    {"ui_banner_itemlist_geminfo.png", "9999999", true, "SET_DIAMOND_EVENT"},
    {"ui_banner_itemlist_dreamcrystal.png", "9999999", true, "SET_DREAMSCORE_EVENT"},
    {"ui_banner_itemlist_ordinary.png", "9999999", false, "SET_ERMN_EVENT"},
    {"ui_banner_itemlist_senior.png", "9999999", true, "SET_ERMS_EVENT"},
    {"ui_banner_itemlist_ore.png", "00", false, "SET_STRENGTHENING_STONE"},
    {"ui_banner_itemlist_hammer.png", "00", false, "SET_MODIFICATION_HAMMER"},
    {"ui_banner_itemlist_wildfire.png", "9999999", true, "SET_SOUL_CURRENCY"},
};

// Not owned and read only while a bar is in init, so a source installed later does not refresh the
// bars that already exist.
WealthStatusBar::AmountSource* amountSource = nullptr;

}  // namespace

void WealthStatusBar::setAmountSource(AmountSource* source) { amountSource = source; }

WealthStatusBar::WealthStatusBar()
{
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_general_bag.plist");
}

WealthStatusBar::~WealthStatusBar()
{
  // These listeners have a fixed priority and are not tied to the node, so cocos2d does not drop
  // them with it. Left registered, their callbacks would use a destroyed bar.
  for (CounterView& counter : _counters) {
    if (counter.listener) _eventDispatcher->removeEventListener(counter.listener);
  }
}

WealthStatusBar* WealthStatusBar::create(Type type)
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) WealthStatusBar(), [&](WealthStatusBar* object) { return object->init(type); });
}

bool WealthStatusBar::init(Type type)
{
  if (!Node::init()) return false;
  _type = static_cast<int>(type);
  // Runs in enum order, which puts GOLD first: the counters to its right read its banner's edge in
  // buildCounter.
  for (int counter = 0; counter < COUNTER_COUNT; ++counter) buildCounter(static_cast<Counter>(counter));

  const int mode = amountSource ? amountSource->currentMode() : 1;
  const auto amount = [mode](Counter counter) { return amountSource ? amountSource->amountOf(counter, mode) : 0; };
  std::vector<Counter> shown;
  switch (_type) {
    case 2:
      shown = {GOLD, DREAM};
      listen(DREAM);
      setDreamScore(amount(DREAM));
      break;
    case 10:
      shown = {ERMN, ERMS};
      listen(ERMN);
      listen(ERMS);
      setErmn(amount(ERMN));
      setErms(amount(ERMS));
      break;
    case 11:
      shown = {STONE};
      listen(STONE);
      setStrengthen(amount(STONE));
      break;
    case 12:
      shown = {HAMMER, DIAMOND};
      listen(HAMMER);
      listen(DIAMOND);
      setDiamond(amount(DIAMOND));
      setRemodel(amount(HAMMER));
      break;
    case 13:
    case 14:
      shown = {GOLD, SOUL};
      listen(SOUL);
      setSoul(amount(SOUL));
      break;
    // Serves MODE_1 and the modes 3 to 5, which have no case of their own.
    default:
      shown = {GOLD, DIAMOND};
      listen(DIAMOND);
      setDiamond(amount(DIAMOND));
      break;
  }
  // Starts from 20 points of spare width and adds the visible banners: two of 150 give 320. The
  // height comes from the diamond banner even when that one is hidden.
  float width = 20.f;
  for (int counter = 0; counter < COUNTER_COUNT; ++counter) {
    const bool visible = std::find(shown.begin(), shown.end(), counter) != shown.end();
    _counters[counter].banner->setVisible(visible);
    if (visible) width += _counters[counter].banner->getContentSize().width;
  }
  const Size diamondSize = _counters[DIAMOND].banner->getContentSize();
  setContentSize(Size(static_cast<float>(static_cast<int>(width)), static_cast<float>(static_cast<int>(diamondSize.height))));

  setGold(amount(GOLD));
  // Gold is filled and followed for every type, also where its banner is hidden. The cases above
  // leave it out, since a second listen would overwrite the stored pointer and the first listener
  // could no longer be removed.
  listen(GOLD);
  return true;
}

void WealthStatusBar::buildCounter(Counter counter)
{
  const CounterLook& look = kCounterLooks[counter];
  auto* banner = Sprite::createWithSpriteFrameName(look.frame);
  banner->setAnchorPoint(Vec2::ZERO);
  // Leaves 10 points after the gold banner: with gold 150 wide, these counters start at x 160.
  const float x = look.rightOfGold ? _counters[GOLD].banner->getBoundingBox().getMaxX() + 10 : 0.f;
  banner->setPosition(x, 0);
  addChild(banner);
  _counters[counter].banner = banner;
  // Needs the banner pointer stored just above, since the button is laid out from the banner's
  // size and added to it.
  if (counter == DIAMOND) buildPlusButton();

  auto* label = Label::createWithBMFont(kCounterFont, look.placeholder, TextHAlignment::LEFT);
  label->setScale(0.75f);
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setPosition(42, banner->getContentSize().height * 0.44f);
  label->setAdditionalKerning(1);
  banner->addChild(label);
  _counters[counter].label = label;
}

void WealthStatusBar::buildPlusButton()
{
  Sprite* banner = _counters[DIAMOND].banner;
  const Size bannerSize = banner->getContentSize();
  auto* normal = Sprite::createWithSpriteFrameName("ui_banner_itemlist_geminfo_plus.png");
  auto* selected = Sprite::createWithSpriteFrameName("ui_banner_itemlist_geminfo_plus.png");
  selected->setScale(1.1f);
  auto* item = ExtendedRectMenuItemSprite::create(normal, selected, nullptr,
                                                  [this](Ref* sender) { onPlusPressed(sender); });
  item->setExtendedSize(bannerSize);
  item->setSpriteAnchorPoint(Vec2(0.5f, 0.5f));
  // Puts the plus image 3 points inside the banner's right edge: on a banner 200 wide with an
  // image 40 wide, its centre is at 200 - 3 - 20 = 177.
  item->setSpritePosition(Vec2(bannerSize.width - 3 - normal->getContentSize().width * 0.5f, bannerSize.height * 0.5f));
  item->setAnchorPoint(Vec2::ZERO);
  item->setPosition(Vec2::ZERO);
  auto* menu = Menu::create(item, nullptr);
  // A Menu is a Layer and ignores its anchor by default; with both anchor and position at zero it
  // starts at the banner's lower left corner.
  menu->ignoreAnchorPointForPosition(false);
  menu->setAnchorPoint(Vec2::ZERO);
  menu->setPosition(Vec2::ZERO);
  banner->addChild(menu);
  _plusButton = item;
}

void WealthStatusBar::listen(Counter counter)
{
  _counters[counter].listener = _eventDispatcher->addCustomEventListener(kCounterLooks[counter].event, [this, counter](EventCustom* event) {
    // The event's user data has to point at an int holding the new total, not the difference; an
    // event without data is ignored.
    if (const auto* total = static_cast<const int*>(event->getUserData())) setCounter(counter, *total);
  });
}

void WealthStatusBar::setCounter(Counter counter, int value)
{
  CounterView& view = _counters[counter];
  // A last value of 0 counts as nothing shown yet, so no difference floats: going from 0 to 500
  // only sets the text, while 500 to 450 floats -50.
  if (view.last != 0) {
    const Rect bannerBox = view.banner->getBoundingBox();
    // The label's box is in banner coordinates, so the banner's own x is added to get bar
    // coordinates: 160 + 42 = 202 for a counter right of a gold banner 150 wide.
    const Vec2 start(bannerBox.getMinX() + view.label->getBoundingBox().getMinX(), bannerBox.getMidY());
    animateForModified(value - view.last, start, start + Vec2(0, view.banner->getContentSize().height));
  }
  view.last = value;
  view.label->setString(numberText(value));
}

void WealthStatusBar::setGold(int value) { setCounter(GOLD, value); }
void WealthStatusBar::setDiamond(int value) { setCounter(DIAMOND, value); }
void WealthStatusBar::setDreamScore(int value) { setCounter(DREAM, value); }
void WealthStatusBar::setErmn(int value) { setCounter(ERMN, value); }
void WealthStatusBar::setErms(int value) { setCounter(ERMS, value); }
void WealthStatusBar::setStrengthen(int value) { setCounter(STONE, value); }
void WealthStatusBar::setRemodel(int value) { setCounter(HAMMER, value); }
void WealthStatusBar::setSoul(int value) { setCounter(SOUL, value); }

void WealthStatusBar::animateForModified(int change, const Vec2& start, const Vec2& end)
{
  const bool gain = change > 0;
  // Only a gain needs its sign added; std::to_string already writes the minus of a loss.
  auto* label = Label::createWithBMFont(kCounterFont, (gain ? "+" : "") + std::to_string(change), TextHAlignment::LEFT);
  label->setScale(0.75f);
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setPosition(start);
  label->setColor(gain ? Color3B(172, 198, 53) : Color3B(206, 86, 86));
  label->setAdditionalKerning(1);
  label->setName("WealthChange");
  addChild(label);
  // Rises for 0.35 seconds, fades for another 0.35 and then removes itself, so quick changes can
  // have several labels floating at once.
  label->runAction(Sequence::create(MoveTo::create(0.35f, end), FadeOut::create(0.35f), RemoveSelf::create(true), nullptr));
}

std::string WealthStatusBar::numberText(int value) { return MyUtil::getAdjustedNumberStringB(value); }

void WealthStatusBar::onPlusPressed(Ref* sender)
{
  auto* item = static_cast<MenuItem*>(sender);
  item->setEnabled(false);
  // The shop's callback may come after the bar is gone, so the item is kept alive until then. The
  // callback has to run exactly once to balance this retain.
  item->retain();
  IapShopPresenter::open(
      [item]() {
        item->setEnabled(true);
        item->release();
      },
      IapShopPresenter::kCounterZOrder);
  SoundController::PlaySoundWithType(140);
}
