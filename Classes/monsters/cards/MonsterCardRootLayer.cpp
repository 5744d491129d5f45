/*
 * Builds a window-filling layer with currency labels at the top, tab buttons at the bottom and one
 * exchangeable screen between them. The constructor loads the sprite sheets before createView asks
 * for their frames. A tab tap stores the tab number and runs refreshView, which discards the old
 * screen and creates a new one, so a screen object does not survive a switch. The gold and diamond
 * labels are filled once while building and afterwards follow two custom events, whose listeners
 * the destructor removes.
 */
#include "monsters/cards/MonsterCardRootLayer.h"

#include "data/HeaderStringConstants.h"
#include "monsters/cards/CardUi.h"
#include "monsters/cards/MonsterCardLayer.h"
#include "monsters/cards/MonsterCardManager.h"
#include "monsters/cards/MonsterCardMosaicLayer.h"
#include "monsters/cards/MonsterCastingCardLayer.h"
#include "net/ScreenKind.h"
#include "state/GameController.h"
#include "ui/HelperLayer.h"

#include <algorithm>

USING_NS_CC;

namespace {
constexpr int kHelpPage = 16;
constexpr const char* kCardSheet = "card_ui.plist";

Label* currencyLabel(int amount)
{
  Label* label = Label::createWithBMFont("font-gaming.fnt", std::to_string(amount), TextHAlignment::LEFT);
  label->setScale(0.75f);
  // Anchored at the left edge, so a longer number grows to the right, away from the icon.
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setAdditionalKerning(1);
  return label;
}

// A button whose selected image is its normal one scaled to 1.1 and kept centred.
MenuItemSprite* scaledButton(const std::string& frame, const std::function<void()>& onTap)
{
  Sprite* normal = cardui::sprite(frame);
  Sprite* selected = cardui::sprite(frame);
  selected->setScale(1.1f);
  const Size size = normal->getContentSize();
  const Size grown = selected->getBoundingBox().size;
  // MenuItemSprite anchors its images at their bottom left corner, so the larger image has to move
  // back by half its growth: a width of 80 grows to 88 and is shifted by -4.
  selected->setPosition((size.width - grown.width) / 2, (size.height - grown.height) / 2);
  return MenuItemSprite::create(normal, selected, nullptr, [onTap](Ref*) { onTap(); });
}
}  // namespace

MonsterCardRootLayer::MonsterCardRootLayer()
{
  // The tab buttons' frames live in the card sheet here.
  auto* cache = SpriteFrameCache::getInstance();
  for (const char* sheet : {kCardSheet, "camp_general_iapshop.plist", "ui_tips.plist", "general_ui_symbol.plist"}) {
    cache->addSpriteFramesWithFile(sheet);
  }
  cardui::loadSheets();
}

MonsterCardRootLayer* MonsterCardRootLayer::create()
{
  return cocos2d::autoreleaseIfInit(new (std::nothrow) MonsterCardRootLayer(), [](MonsterCardRootLayer* object) { return object->initView(); });
}

MonsterCardRootLayer::~MonsterCardRootLayer()
{
  // Of the sheets the constructor adds by name, this removes just the card sheet; the other three
  // stay in the cache.
  SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kCardSheet);
  auto* dispatcher = Director::getInstance()->getEventDispatcher();
  // These listeners belong to the dispatcher and not to a node, so they would outlive the layer
  // and write to labels that are gone. They are null if initView failed before createView ran.
  if (_diamondListener) dispatcher->removeEventListener(_diamondListener);
  if (_goldListener) dispatcher->removeEventListener(_goldListener);
}

bool MonsterCardRootLayer::initView()
{
  if (!Layer::init()) return false;
  setName("MonsterCardRootLayer");
  cardui::swallowTouches(this);
  createView();
  return true;
}

// The tab numbers are 1, 3 and 4, so they cannot serve as an index; a number that is no tab, such
// as 2, gives null.
MenuItemSprite* MonsterCardRootLayer::getTabItem(int tab) const
{
  return tab == kCardTab ? _cardItem : tab == kMosaicTab ? _mosaicItem : tab == kCastingTab ? _castingItem : nullptr;
}

void MonsterCardRootLayer::createView()
{
  const Size win = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  // The part of the window above the safe area: a window 1386 high with a safe area from 34 to
  // 1298 gives 88. A safe area without height counts as no inset.
  const float topInsetFull = safe.size.height > 0 ? win.height - (safe.origin.y + safe.size.height) : 0;
  // The capped inset moves the top bar and the frame, while the full one is taken off the frame's
  // height below. With an inset of 140 the bar moves by 127, but the frame loses 140.
  const float topInset = std::min(topInsetFull, 127.0f);
  const float bottomInset = std::min(safe.origin.y, 32.0f);
  // With a window height of 1386, a top inset of 88 and a bottom inset of 32, this is 1266 / 1136,
  // about 1.11. refreshView passes the scale on to each screen through the frame's scaleY.
  _frameScale = (win.height - bottomInset - topInsetFull) / 1136;

  Sprite* background = cardui::sprite("ui_card_bg_0.png");
  background->setPosition(win.width / 2, win.height / 2);
  const bool tablet = isIPadScreen();
  if (!tablet) background->setScaleY(win.height / 1136);
  addChild(background);
  Sprite* top = cardui::sprite("ui_card_bg_up.png");
  top->setAnchorPoint(Vec2(0.5f, 0));
  top->setPosition(win.width / 2, win.height - 68 - topInset);
  addChild(top);
  GameController* game = GameController::getInstance();
  // Each row holds the address of the label member it fills, so one loop builds both bars and
  // leaves both members set for the listeners.
  const struct {
    const char* icon;
    int amount;
    Label** label;
  } bars[] = {{"symbol_gaming_money.png", game->getGold(1), &_goldLabel},
              {"symbol_gaming_diamond.png", game->getDiamond(kSaveDatabaseName), &_diamondLabel}};
  float barX = top->getContentSize().width / 2 - 292;
  for (const auto& bar : bars) {
    Sprite* strip = cardui::sprite("ui_card_currencybar.png");
    strip->setAnchorPoint(Vec2(0, 0.5f));
    strip->setPosition(barX, 32);
    top->addChild(strip);
    Sprite* icon = cardui::sprite(bar.icon);
    icon->setPosition(24, strip->getContentSize().height / 2);
    strip->addChild(icon);
    *bar.label = currencyLabel(bar.amount);
    (*bar.label)->setPosition(60, strip->getContentSize().height / 2);
    strip->addChild(*bar.label);
    barX += strip->getContentSize().width + 28;
  }
  _goldLabel->setName("gold");
  _diamondLabel->setName("diamonds");
  auto* dispatcher = Director::getInstance()->getEventDispatcher();
  // The event carries the new amount as a pointer to int; without data the label keeps its number.
  _diamondListener = dispatcher->addCustomEventListener("SET_DIAMOND_EVENT", [this](EventCustom* event) {
    if (event->getUserData()) _diamondLabel->setString(std::to_string(*static_cast<int*>(event->getUserData())));
  });
  _goldListener = dispatcher->addCustomEventListener("SET_GOLD_EVENT", [this](EventCustom* event) {
    if (event->getUserData()) _goldLabel->setString(std::to_string(*static_cast<int*>(event->getUserData())));
  });
  Sprite* decoration = cardui::sprite("ui_card_decoration.png");
  decoration->setAnchorPoint(Vec2(1, 0));
  decoration->setPosition(win.width, top->getPositionY() + 7);
  addChild(decoration);

  const struct {
    int tab;
    const char* normal;
    // This becomes the item's disabled image. refreshView disables the item of the current tab,
    // which makes it look selected and also stops it from being tapped again.
    const char* shown;
    MenuItemSprite** item;
  } tabs[] = {{kCardTab, "ui_card_btn_card.png", "ui_card_btn_card_selected.png", &_cardItem},
              {kMosaicTab, "ui_card_btn_mosaic.png", "ui_card_btn_mosaic_selected.png", &_mosaicItem},
              {kCastingTab, "ui_card_btn_casting.png", "ui_card_btn_casting_selected.png", &_castingItem}};
  Sprite* bottom = cardui::sprite("ui_card_bg_down.png");
  bottom->setAnchorPoint(Vec2(0.5f, 0));
  bottom->setPosition(win.width / 2, 0);
  addChild(bottom);
  float tabX = win.width / 2 - 224;
  for (const auto& tab : tabs) {
    // The callback runs long after the loop, so it captures the number by value.
    const int value = tab.tab;
    *tab.item = MenuItemSprite::create(cardui::sprite(tab.normal), cardui::sprite(tab.normal), cardui::sprite(tab.shown),
                                       [this, value](Ref*) { showTab(value); });
    (*tab.item)->setName(StringUtils::format("tab%d", value));
    auto* menu = Menu::createWithItem(*tab.item);
    menu->setPosition(tabX, (tablet ? 101 : 63) + bottomInset);
    // The z order keeps the tabs, and likewise the help and close buttons, above the tab screens,
    // which refreshView adds later at the default of 0.
    addChild(menu, 2);
    tabX += 165;
  }
  _frame = cardui::sprite("ui_card_bg_01.png");
  _frame->setPosition(win.width / 2, win.height / 2 - topInset / 2);
  _frame->setScaleY(_frameScale);
  addChild(_frame);
  // Needs the frame and all three tab items, since it reads the frame's scale and enables or
  // disables the items.
  refreshView();

  MenuItemSprite* help = scaledButton("ui_btn_help.png", [] {
    cardui::playTap();
    cardui::addToRunningScene(HelperLayer::create(static_cast<HELPER_LAYER_TYPE>(kHelpPage)));
  });
  auto* helpMenu = Menu::createWithItem(help);
  helpMenu->setPosition(win.width - 45, decoration->getPositionY() - help->getContentSize().height / 2 - 28);
  addChild(helpMenu, 10);
  MenuItemSprite* close = scaledButton("ui_iapshop_btn_close1.png", [this] { clickCloseMenu(); });
  close->setName("close");
  auto* closeMenu = Menu::createWithItem(close);
  closeMenu->setPosition(win.width - 60, 60 + bottomInset);
  addChild(closeMenu, 999);
}

void MonsterCardRootLayer::showTab(int tab)
{
  cardui::playTap();
  _currentTab = tab;
  refreshView();
}

void MonsterCardRootLayer::refreshView()
{
  if (_screen) {
    _screen->removeFromParentAndCleanup(true);
    _screen = nullptr;
  }
  const float scale = _frame->getScaleY();
  switch (_currentTab) {
    case kCardTab: _screen = MonsterCardLayer::create(scale); break;
    case kMosaicTab: _screen = MonsterCardMosaicLayer::create(scale); break;
    case kCastingTab: _screen = MonsterCastingCardLayer::create(scale); break;
    // The old screen is already gone here, so an unknown tab leaves the middle empty and the tab
    // buttons as they were.
    default: return;
  }
  _cardItem->setEnabled(_currentTab != kCardTab);
  _mosaicItem->setEnabled(_currentTab != kMosaicTab);
  _castingItem->setEnabled(_currentTab != kCastingTab);
  if (_screen == nullptr) return;
  _screen->setName("tabScreen");
  const Size win = Director::getInstance()->getWinSize();
  const Size size = _screen->getContentSize();
  _screen->setPosition(win.width / 2 - size.width / 2, win.height / 2 - size.height / 2 + 20);
  addChild(_screen);
  // The margin a screen leaves in a 640 by 1136 layout is kept in the real window: a screen 612
  // wide in a window of 768 gives (768 - 28) / 612, about 1.21. The smaller of the two factors
  // wins so that both directions fit, and the screen is never shrunk below 1.
  const float sx = (win.width - (640 - size.width)) / size.width;
  const float sy = (win.height - (1136 - size.height)) / size.height;
  _screen->setScale(std::max(1.0f, std::min(sx, sy)));
}

void MonsterCardRootLayer::clickCloseMenu()
{
  cardui::playTap();
  // The flags are cleared on closing, so switching tabs leaves them set. Removal comes last
  // because it may destroy this layer.
  MonsterCardManager::getInstance()->clearNewCardFlags();
  removeFromParent();
}
