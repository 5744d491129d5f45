/*
 * Builds the in-app purchase shop screen: a shared frame with coupon and diamond balances, three
 * tabs, and one scrolling list that is rebuilt each time a tab is shown. Every tab goes through
 * switchTab, which tears down the old list; cells are then laid out downwards from zero and
 * finishList shifts them into scroll coordinates. The diamond tab fills at once, the coupon tab
 * stays locked until its web request answers, and the gift tab has no list until the time server
 * answers. Refresh events lead back into the same path, while due packs are granted one after
 * another alongside it.
 */
#include "shop/IapShopLayer.h"

#include "net/ScreenKind.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "data/HeaderStringConstants.h"
#include "items/MultifunctionControlManager.h"
#include "shop/GiftPackActions.h"
#include "shop/GiftPackPurchase.h"
#include "shop/IapCrystalCell.h"
#include "shop/IapGiftPackageLayerCell.h"
#include "shop/IapShopDataManage.h"
#include "shop/IapShopLayerCell.h"
#include "shop/IapWebGiftPackageLayerCell.h"
#include "shop/PayStatusLayer.h"
#include "shop/PayUtil.h"
#include "shop/PurchaseDelivery.h"
#include "shop/PurchaseShopWiring.h"
#include "shop/ShopPackWidgets.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/LabelFit.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "web/GiftPackageManager.h"
#include "web/WebRequestController.h"

#include <algorithm>

USING_NS_CC;

namespace {

using Shop = IapShopDataManage;
// These three tables follow the order coupons, gifts, diamonds and are indexed by tab number minus
// one, so their entries must stay in step with each other and with the tab constants.
constexpr int kTitleTexts[] = {521192, 521194, 521193};
constexpr int kCaptionTexts[] = {212072, 212073, 212063};
constexpr const char* kTabFrames[] = {"ui_iapshop_btn_reel.png", "ui_iapshop_btn_gift.png", "ui_iapshop_btn_diamond.png"};
constexpr int kNoticeText = 521072;
constexpr int kDailyCaption = 260012;
constexpr int kWeeklyCaption = 260013;
// Shared node name: addSection sets it and giftSectionTitles looks it up.
constexpr const char* kSectionTitleName = "sectionTitle";
constexpr const char* kTitleFont = "font_title.fnt";
constexpr const char* kTextFont = "font_text_content.fnt";
// Half of this box is added when placing a coupon or diamond cell, because cells are positioned by
// their centres.
constexpr float kCellBoxWidth = 237;
constexpr float kCellBoxHeight = 282;

std::string text(int id) { return ShopPackWidgets::text(id); }

WebRequestController* web() { return WebRequestController::getInstance(); }

}  // namespace

// Must run before any sprite is created by frame name; the constructor calls it, so init finds the
// frames already in the cache.
void IapShopLayer::loadSheets()
{
  auto* frames = SpriteFrameCache::getInstance();
  for (const char* sheet : {"camp_general_iapshop.plist", "ui_icon_loadingcircle.plist", "general_ui_symbol.plist",
                            "general_icon_item.plist", "general_icon_equipment.plist", "general_icon_equipment_2.plist",
                            "pet_icon_equipment.plist", "box_quality_sheet.plist", "ui_fund.plist", "camp_general_right_btn.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

IapShopLayer::IapShopLayer()
{
  loadSheets();
  screen = Director::getInstance()->getVisibleSize();
  setContentSize(screen);
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

// Callbacks and listeners registered elsewhere hold a pointer to this layer, so each has to be
// withdrawn before the object is gone. Custom event listeners are not bound to a node and would
// outlive it, which is why they are kept in a list and removed by hand.
IapShopLayer::~IapShopLayer()
{
  Shop::getInstance()->setPurchaseCallback(nullptr);
  web()->setHttpRequestCallback(nullptr);
  web()->removeTimeServerListener(this);
  for (EventListenerCustom* listener : listeners) Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
  unschedule(CC_SCHEDULE_SELECTOR(IapShopLayer::updateCountdown));
}

IapShopLayer* IapShopLayer::create() { return createWithType(kDiamondTab); }

// The tab is stored before init because init opens it at its end. A failed init deletes the layer
// directly, as it has not yet been handed to the autorelease pool; on success the caller must add
// or retain it.
IapShopLayer* IapShopLayer::createWithType(int tab)
{
  auto* layer = new (std::nothrow) IapShopLayer();
  if (!layer) return nullptr;
  layer->currentTab = tab;
  if (!layer->init()) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool IapShopLayer::init()
{
  if (!BaseLayer::init()) return false;
  _LAYER_ID = "IapShopLayer";
  setName("IapShopLayer");
  const Size win = Director::getInstance()->getWinSize();
  const Rect safe = Director::getInstance()->getSafeAreaRect();
  // The bottom inset is capped at 32, while the top inset is taken in full. The design height is
  // 1136: with a window 1386 high and a safe area from 34 to 1342, bottom is 32, top is 44 and
  // scale is 1310 / 1136, about 1.15.
  const float bottom = std::min(32.0f, safe.origin.y);
  const float top = win.height - (safe.origin.y + safe.size.height);
  scale = (win.height - bottom - top) / 1136;

  auto* backdrop = LayerColor::create(Color4B(0, 0, 0, 128), screen.width, screen.height);
  addChild(backdrop, 0);
  // Claims any touch that the shop's own controls leave over, so it does not reach the screen
  // beneath. Scene graph priority lets nodes drawn in front of the backdrop answer first.
  auto* swallow = EventListenerTouchOneByOne::create();
  swallow->setSwallowTouches(true);
  swallow->onTouchBegan = [](Touch*, Event*) { return true; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(swallow, backdrop);
  auto* blocker = LayerColor::create(Color4B(0, 0, 0, 0), screen.width, screen.height);
  addChild(blocker, 100);
  auto* block = EventListenerTouchOneByOne::create();
  block->setSwallowTouches(true);
  // This transparent layer sits above the shop's controls at order 100. Returning false lets a
  // touch pass through to them; while touchesOpen is false it claims the touch and the whole shop,
  // close button included, stops responding.
  block->onTouchBegan = [this](Touch*, Event*) { return !touchesOpen; };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(block, blocker);

  // Every listener added here goes into the list that the destructor walks; one left out would
  // call into a destroyed layer.
  EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
  listeners.push_back(dispatcher->addCustomEventListener(PurchaseDelivery::kRefreshLayerEvent, [this](EventCustom* e) { onRefresh(e); }));
  listeners.push_back(dispatcher->addCustomEventListener(PurchaseDelivery::kWebPackageSentEvent, [this](EventCustom*) { grantDuePacks(); }));
  listeners.push_back(dispatcher->addCustomEventListener(PurchaseDelivery::kSentRewardEvent, [this](EventCustom*) { grantDuePacks(); }));
  listeners.push_back(dispatcher->addCustomEventListener(MultifunctionControlManager::kBagClosedEvent, [this](EventCustom*) { closeBagCallback(); }));
  schedule(CC_SCHEDULE_SELECTOR(IapShopLayer::updateCountdown), 1.0f);

  Sprite* banner = Sprite::createWithSpriteFrameName("ui_iapshop_banner_2.png");
  banner->setPosition(win.width / 2, win.height / 2);
  const bool tablet = isIPadScreen();
  if (!tablet) banner->setScaleY(win.height / 1136);
  banner->setName("shopBackground");
  addChild(banner);
  root = Node::create();
  root->setContentSize(win);
  addChild(root);
  Sprite* sheet = Sprite::createWithSpriteFrameName("ui_iapshop_banner_5.png");
  sheet->setPosition(win.width / 2, win.height / 2);
  sheet->setScaleY(scale);
  root->addChild(sheet);
  Sprite* bar = Sprite::createWithSpriteFrameName("ui_iapshop_banner_4.png");
  bar->setAnchorPoint(Vec2(0.5f, 0));
  // The bar hangs from the top edge and shows 83 points plus the top inset, but never more than
  // its own height. With an inset of 44 its lower edge lies 127 below the window top, if the art
  // is that tall.
  bar->setPosition(win.width / 2, win.height - std::min(83 + top, bar->getContentSize().height));
  addChild(bar);
  couponLabel = Label::createWithBMFont("font-gaming.fnt", std::to_string(web()->getCoupon()), TextHAlignment::LEFT, 0, Vec2::ZERO);
  diamondLabel = Label::createWithBMFont("font-gaming.fnt", std::to_string(GameController::getInstance()->getDiamond(kSaveDatabaseName)),
                                         TextHAlignment::LEFT, 0, Vec2::ZERO);
  for (auto [label, x] : {std::pair{couponLabel, 157.0f}, std::pair{diamondLabel, 356.0f}}) {
    label->setScale(0.75f);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setPosition(x, 51);
    label->setAdditionalKerning(1);
    bar->addChild(label);
    Sprite* symbol = Sprite::createWithSpriteFrameName(label == couponLabel ? "symbol_gaming_reel.png" : "symbol_gaming_diamond.png");
    symbol->setPosition(x - 24, 51);
    bar->addChild(symbol);
  }
  couponLabel->setName("couponCount");
  diamondLabel->setName("diamondCount");
  // The payload is a pointer to an int holding the new balance. An event without one leaves the
  // label as it is.
  listeners.push_back(dispatcher->addCustomEventListener("SET_DIAMOND_EVENT", [this](EventCustom* e) {
    if (e->getUserData()) diamondLabel->setString(std::to_string(*static_cast<int*>(e->getUserData())));
  }));
  listeners.push_back(dispatcher->addCustomEventListener(WebRequestController::kSetCouponEvent, [this](EventCustom* e) {
    if (e->getUserData()) couponLabel->setString(std::to_string(*static_cast<int*>(e->getUserData())));
  }));
  Sprite* floor = Sprite::createWithSpriteFrameName("ui_iapshop_banner_1.png");
  floor->setAnchorPoint(Vec2::ZERO);
  floor->setName("tabBar");
  root->addChild(floor);
  Sprite* plate = Sprite::createWithSpriteFrameName("ui_iapshop_banner_3.png");
  plate->setAnchorPoint(Vec2(0.5f, 1));
  plate->setPosition(sheet->getPositionX(), sheet->getPositionY() + scale * sheet->getContentSize().height / 2 - 22);
  root->addChild(plate, 1);
  titleLabel = ShopPackWidgets::bmLabel("font_title.fnt", text(kTitleTexts[0]));
  titleLabel->setScale(1.2f);
  titleLabel->setColor(Color3B(255, 248, 218));
  titleLabel->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height - 44);
  titleLabel->setName("shopTitle");
  plate->addChild(titleLabel);
  container = Node::create();
  container->setPosition(win.width / 2 - 256, win.height / 2);
  // Only tablets with a window lower than 1136 shrink the whole list area; elsewhere the lists
  // adapt through scale alone.
  if (tablet && win.height < 1136) container->setScale(win.height / 1136);
  root->addChild(container);

  // The overlay and spinner are visible from creation, so whichever tab opens first has to hide
  // them, at once or when its answer arrives. They only draw; blocking touches is the job of the
  // layer at order 100.
  loadingLayer = Node::create();
  loadingLayer->setAnchorPoint(Vec2(0.5f, 0.5f));
  loadingLayer->setName("ShopLoading");
  loadingLayer->addChild(LayerColor::create(Color4B(0, 0, 0, 127), screen.width, screen.height));
  addChild(loadingLayer, 333);
  spinner = Sprite::createWithSpriteFrameName("ui_icon_loadingcircle.png");
  spinner->setPosition(screen.width / 2, screen.height / 2);
  spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, 180)));
  addChild(spinner, 333);

  const float rowY = (tablet ? 101 : 63) + bottom;
  const std::array<std::function<void()>, 3> actions = {[this] { showCouponTab(); }, [this] { showGiftTab(); },
                                                        [this] { showDiamondTab(); }};
  // Left to right: coupons, diamonds, gifts.
  const std::array<int, 3> order = {0, 2, 1};
  // Slot is the position on screen and tab the index into the tables, and the two differ: slot 1
  // holds index 2, the diamonds. In a window 640 wide the buttons stand at x 176, 286 and 396,
  // leaving the right corner to the close button.
  for (int slot = 0; slot < 3; ++slot) {
    const int tab = order[static_cast<size_t>(slot)];
    // The handler copies the actions array, since the local one is gone by the time a button is
    // pressed.
    MenuItemSprite* button = FrameButton::create(kTabFrames[tab], [actions, tab](Ref*) { actions[static_cast<size_t>(tab)](); }, false, 1.0f);
    button->setName(std::string("tabButton") + std::to_string(tab + 1));
    Menu* menu = Menu::createWithItem(button);
    menu->setName(std::string("tab") + std::to_string(tab + 1));
    menu->setPosition(root->getContentSize().width / 2 - 144 + 110.0f * static_cast<float>(slot), rowY);
    root->addChild(menu, 2);
    tabButtons[static_cast<size_t>(tab)] = button;
    tabMenus[static_cast<size_t>(tab)] = menu;
    // The amount texts lead with a space where the language spaces its words; a caption does not.
    std::string words = text(kCaptionTexts[tab]);
    // A caption made up only of spaces becomes empty, as the search then returns npos and erase
    // clears the whole string.
    words.erase(0, words.find_first_not_of(' '));
    Label* caption = ShopPackWidgets::bmLabel("font_title.fnt", words);
    caption->setName(std::string("tabCaption") + std::to_string(tab + 1));
    LabelFit::shrinkInto(caption, Size(100, 40), 0.75f);
    caption->setColor(Color3B(211, 218, 201));
    caption->setPosition(menu->getPositionX() + 3, rowY - 35);
    root->addChild(caption, 2);
  }
  // Needs the gift button, so it has to come after the loop that fills tabButtons.
  refreshGiftHint();
  highlight = Sprite::createWithSpriteFrameName("ui_iapshop_bright.png");
  highlight->setPosition(tabMenus[0]->getPosition());
  root->addChild(highlight, 2);
  for (auto [frame, at] : {std::pair{"ui_iapshop_gear2.png", Vec2(24, 27)}, std::pair{"ui_iapshop_gear1.png", Vec2(51, 65)},
                           std::pair{"ui_iapshop_gear3.png", Vec2(94, 12)}, std::pair{"ui_iapshop_gear2.png", Vec2(win.width - 24, 26)},
                           std::pair{"ui_iapshop_gear1.png", Vec2(win.width - 81, 43)},
                           std::pair{"ui_iapshop_gear3.png", Vec2(win.width - 7, 91)}}) {
    Sprite* gear = Sprite::createWithSpriteFrameName(frame);
    gear->setPosition(at);
    addChild(gear, 2);
  }
  MenuItemSprite* closeButton = FrameButton::create("ui_iapshop_btn_close1.png", [this](Ref*) {
    SoundController::PlaySoundWithType(kClickSound);
    close();
  });
  closeButton->setName("closeButton");
  Menu* closeMenu = Menu::createWithItem(closeButton);
  closeMenu->setName("ShopClose");
  closeMenu->setPosition(win.width - 60, 60);
  addChild(closeMenu, 3);

  // Runs once the frame is complete, because switchTab touches the buttons, highlight, title and
  // container. The initialising flag is still set here and keeps this first switch from playing
  // the click sound.
  switch (currentTab) {
    case kCouponTab: showCouponTab(); break;
    case kGiftTab: showGiftTab(); break;
    case kDiamondTab: showDiamondTab(); break;
    default: break;
  }
  initialising = false;
  // Packs bought earlier whose goods are still due.
  grantDuePacks();
  return true;
}

// Null for a tab number outside 1 to 3, and also for the gift tab while its list has not been
// built yet.
extension::ScrollView* IapShopLayer::getList() const
{
  return currentTab >= 1 && currentTab <= 3 ? lists[static_cast<size_t>(currentTab - 1)] : nullptr;
}

void IapShopLayer::setLoading(bool on)
{
  loadingLayer->setVisible(on);
  spinner->setVisible(on);
}

// Common first step of all three tabs. It returns false and changes nothing while a request is
// pending, and the caller must then stop, since the answer still belongs to the tab on screen.
bool IapShopLayer::switchTab(int tab)
{
  if (loading) return false;
  currentTab = tab;
  if (!initialising) SoundController::PlaySoundWithType(kClickSound);
  // The vector holds plain pointers to cells that are destroyed with the container's children
  // below, so it is emptied first.
  couponCells.clear();
  // The open tab's button is disabled, so pressing it cannot rebuild the list; refreshes call the
  // show methods directly instead.
  for (int i = 0; i < 3; ++i) tabButtons[static_cast<size_t>(i)]->setEnabled(i != tab - 1);
  highlight->setPosition(tabMenus[static_cast<size_t>(tab - 1)]->getPosition());
  // A y of 1 means nothing to restore, because finishList accepts only offsets of zero or less.
  savedOffset = Vec2(0, 1);
  // Has to be read before the children are removed. Since lists is wiped on every switch, an entry
  // exists here only when the same tab is being rebuilt: a refresh keeps the scroll position,
  // while moving to another tab starts at the top.
  if (extension::ScrollView* list = lists[static_cast<size_t>(tab - 1)]; list && !resetScroll) savedOffset = list->getContentOffset();
  resetScroll = false;
  container->removeAllChildrenWithCleanup(true);
  lists = {};
  // The labels died with the container's children; null tells updateCountdown to leave them alone
  // until new ones exist.
  dailyLabel = nullptr;
  weeklyLabel = nullptr;
  titleLabel->setString(text(kTitleTexts[tab - 1]));
  auto* overlay = Sprite::createWithSpriteFrameName("ui_iapshop_gradually.png");
  overlay->setAnchorPoint(Vec2::ZERO);
  overlay->setPosition(0, -445 * scale);
  overlay->setScaleY(scale);
  container->addChild(overlay, 1);
  // The gift tab gets its list later, in createGiftPackList, after the time server has answered.
  if (tab != kGiftTab) newList();
  return true;
}

// Registers the new scroll view under currentTab, which must therefore be set already, and returns
// the inner layer that cells are added to. Callers place children at negative y and finish with
// finishList.
Node* IapShopLayer::newList()
{
  auto* list = Layer::create();
  list->setContentSize(Size(kListWidth, 834 * scale));
  list->setAnchorPoint(Vec2(0, 1));
  auto* scroll = extension::ScrollView::create(list->getContentSize(), list);
  scroll->setDirection(extension::ScrollView::Direction::VERTICAL);
  scroll->setAnchorPoint(Vec2::ZERO);
  scroll->setPosition(0, -444 * scale);
  scroll->setDelegate(this);
  scroll->setName("shopList");
  container->addChild(scroll);
  lists[static_cast<size_t>(currentTab - 1)] = scroll;
  return list;
}

// Turns the downward layout into scroll coordinates, where y grows upwards. With 1200 used and a
// view of 834 the content is 1200 high, a child at -100 moves to 1100, and an offset of 834 - 1200
// = -366 shows the top. Call it once per list, after the last child is added, as each call shifts
// all children again.
void IapShopLayer::finishList(float used)
{
  extension::ScrollView* scroll = getList();
  if (!scroll) return;
  Node* list = scroll->getContainer();
  const float view = scroll->getViewSize().height;
  // Content shorter than the view is stretched to it, so a short list still hangs from the top
  // edge.
  const float height = std::max(used, view);
  list->setContentSize(Size(list->getContentSize().width, height));
  // Everything was laid out downwards from 0.
  for (Node* child : list->getChildren()) child->setPositionY(child->getPositionY() + height);
  list->setPosition(0, 0);
  scroll->setContentSize(Size(list->getContentSize().width, height));
  if (height > view) scroll->setContentOffset(Vec2(0, view - height), false);
  // With the numbers above, a saved offset of -200 is restored. One of -400, left from a longer
  // list, falls outside the range and the list stays at the top.
  if (savedOffset.y <= 0 && savedOffset.y > view - height) scroll->setContentOffset(savedOffset, false);
}

// Lays out the whole tab first, then asks the server; httpRequestIAPServerCallback unlocks the
// cells and ends the wait.
void IapShopLayer::showCouponTab()
{
  if (!switchTab(kCouponTab)) return;
  Node* list = getList()->getContainer();
  for (int i = 0; i < IapShopLayerCell::kTiers; ++i) {
    IapShopLayerCell* cell = IapShopLayerCell::create(i + 1, false, [this] { switchToCouponTab(); });
    // Two cells to a row: index 5 gives row 2 and column 1.
    const int row = i / 2;
    const int column = i - 2 * row;
    cell->setPosition(static_cast<float>(column) * kColumnStep + kCellBoxWidth / 2 + 12, -static_cast<float>(row) * kRowStep - kCellBoxHeight / 2);
    cell->initPrice(i, row);
    list->addChild(cell);
    couponCells.push_back(cell);
  }
  // The footer starts below four rows of cells, so this count has to follow the number of tiers.
  float height = 4 * kRowStep;
  const bool chinese = GameSettings::language() == 1;
  char line[96];
  // A line too long for the buffer is cut at 95 bytes rather than written past its end.
  std::snprintf(line, sizeof line, chinese ? "用户标识:%s" : "USER ID:%s", DataController::getWebUserID().c_str());
  Label* player = ShopPackWidgets::bmLabel("font_text_content.fnt", line);
  player->setColor(Color3B(55, 42, 25));
  player->setOpacity(179);
  player->setScale(0.7f);
  player->setPosition(kListWidth / 2, -height - 30);
  list->addChild(player);
  height += 30;
  std::vector<std::string> notes = {text(kNoticeText)};
  if (chinese) notes.emplace_back("适度娱乐,理性消费");
  for (size_t i = 0; i < notes.size(); ++i) {
    Label* notice = Label::createWithBMFont("font_text_content.fnt", notes[i], TextHAlignment::CENTER, kListWidth - 30, Vec2::ZERO);
    notice->setAnchorPoint(Vec2(0.5f, 1));
    notice->setColor(Color3B(55, 42, 25));
    notice->setOpacity(179);
    notice->setScale(0.6f);
    notice->setPosition(kListWidth / 2, -height - 15);
    list->addChild(notice);
    // The label reports its unscaled height, hence the same 0.6 as its scale. A gap of 10 follows
    // each note, except that the last Chinese one gets 60.
    height += notice->getContentSize().height * 0.6f + (i + 1 < notes.size() || !chinese ? 10 : 60);
  }
  finishList(height);
  // Set only now, because switchTab above would refuse to run with it on. Until the answer comes,
  // tab changes and the back key are ignored; touches stay open, so the close button still works.
  loading = true;
  setLoading(true);
  backKeyEnabled = false;
  web()->setHttpRequestCallback(this);
  web()->httpRequestIAPfile();
}

// Ends the wait begun by showCouponTab. Neither argument is used: the amounts come from the fixed
// table, and the tab unlocks whatever the answer was.
void IapShopLayer::httpRequestIAPServerCallback(bool, std::vector<std::string>&)
{
  Shop* shop = Shop::getInstance();
  constexpr int kAmounts[] = {60, 180, 300, 680, 1280, 1980, 3280, 6480};
  // The table has eight entries, so kPricePositions must not exceed that.
  for (int i = 0; i < Shop::kPricePositions; ++i) shop->setCouponAmount(i, std::to_string(kAmounts[i]));
  loading = false;
  setLoading(false);
  for (IapShopLayerCell* cell : couponCells) cell->setLocked(false);
  backKeyEnabled = true;
  if (PayUtil::getInstance()->getRestoreCount() >= 1) {
    if (auto* dialog = TipsLayer::createNormal(text(kRestoreText), "", [this] {
          if (PayStatusLayer* restore = PayStatusLayer::create()) addChild(restore, kRestoreZ);
        }, nullptr, "CENTER")) {
      dialog->show();
    }
  }
}

void IapShopLayer::showDiamondTab()
{
  if (!switchTab(kDiamondTab)) return;
  // No request is made for this tab, so nothing later would hide the overlay that init leaves
  // visible.
  setLoading(false);
  Node* list = getList()->getContainer();
  // Height taken by the activity banner, zero without one; it pushes every row down and is added
  // to the list's total height.
  float top = 0;
  if (const ActivityData* activity = Shop::getInstance()->openBonusActivity()) {
    // The purchase-bonus activity's period and title over the offers.
    Sprite* banner = Sprite::createWithSpriteFrameName("ui_iapshop_categorize_01.png");
    const Size size = banner->getContentSize();
    banner->setPosition(kListWidth / 2, -size.height / 2 - 5);
    banner->setName("activityBanner");
    list->addChild(banner);
    top = size.height + 10;
    for (auto [line, y] : {std::pair{activity->dateText, 0.65f}, std::pair{activity->title, 0.35f}}) {
      Label* label = ShopPackWidgets::bmLabel("font_title.fnt", line);
      label->setColor(Color3B(255, 248, 218));
      LabelFit::shrinkInto(label, Size(size.width - 140, size.height * 0.3f), 0.8f);
      label->setPosition(size.width / 2, y * size.height);
      banner->addChild(label);
    }
  }
  for (int i = 0; i < IapCrystalCell::kTiers; ++i) {
    IapCrystalCell* cell = IapCrystalCell::create(i + 1);
    const int row = i / 2;
    const int column = i - 2 * row;
    cell->setPosition(static_cast<float>(column) * kColumnStep + kCellBoxWidth / 2 + 12,
                      -static_cast<float>(row) * kRowStep - kCellBoxHeight / 2 - top);
    list->addChild(cell);
  }
  // Three rows are counted here, which has to match the number of diamond tiers at two per row.
  finishList(top + 3 * kRowStep);
}

// Only starts the wait: the list depends on network time for sale ends and countdowns, so it is
// built in httpRequestTimeServerCallback. Until then touches, tab changes and the back key are all
// held back.
void IapShopLayer::showGiftTab()
{
  if (!switchTab(kGiftTab)) return;
  loading = true;
  touchesOpen = false;
  backKeyEnabled = false;
  setLoading(true);
  // Any earlier registration is dropped before a new request is made for this layer.
  web()->removeTimeServerListener(this);
  askedTime = true;
  web()->httpRequestTimeServer(this);
}

// The wait is lifted before the outcome is checked, so after a failure the player can move to
// another tab. In that case the gift tab shows a message and stays without a list.
void IapShopLayer::httpRequestTimeServerCallback(bool succeeded)
{
  askedTime = false;
  loading = false;
  touchesOpen = true;
  setLoading(false);
  if (!succeeded) {
    if (auto* dialog = TipsLayer::createSingle(text(kTimeFailedText), "", nullptr, "CENTER")) dialog->show();
    return;
  }
  backKeyEnabled = true;
  // Comes before the list is built, since createGiftPackList reads the catalogue packs through
  // getTagList.
  Shop::getInstance()->getPackList(false);
  createGiftPackList();
}

// Adds one heading below top and returns the height it takes, with 5 points of space above and
// below. With countdown set, title carries the running time, caption goes beneath it, and
// countdownLabel must be a valid pointer that receives the time label; otherwise caption and
// countdownLabel are not used.
float IapShopLayer::addSection(Node* list, float top, const std::string& title, const std::string& caption, const char* icon,
                               bool countdown, Label** countdownLabel, const char* titleFont)
{
  Sprite* header = Sprite::createWithSpriteFrameName("ui_iapshop_categorize_02.png");
  const Size size = header->getContentSize();
  header->setPosition(kListWidth / 2, -size.height / 2 - 5 - top);
  header->setName("sectionHeader");
  list->addChild(header);
  Label* first = ShopPackWidgets::bmLabel(titleFont, title);
  first->setColor(Color3B(255, 248, 218));
  first->setName(kSectionTitleName);
  header->addChild(first);
  if (countdown) {
    first->setScale(0.8f);
    first->setPosition(size.width / 2, 0.65f * size.height);
    Label* second = ShopPackWidgets::bmLabel("font_title.fnt", caption);
    second->setColor(Color3B(255, 248, 218));
    second->setScale(0.8f);
    second->setPosition(size.width / 2, 0.35f * size.height);
    header->addChild(second);
    *countdownLabel = first;
  } else {
    first->setPosition(size.width / 2, size.height / 2);
  }
  Sprite* bag = Sprite::createWithSpriteFrameName(icon);
  bag->setPosition(55, size.height / 2);
  header->addChild(bag);
  return size.height + 10;
}

// Stacks the sections from top to bottom, with height as the running total that the lambdas share.
// A section without packs adds neither heading nor space.
void IapShopLayer::createGiftPackList()
{
  Node* list = newList();
  float height = 15;
  Shop* shop = Shop::getInstance();
  const auto placeCells = [&](const std::vector<Node*>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
      Node* cell = cells[i];
      const Size size = cell->getContentSize();
      cell->setPosition(size.width / 2 + kColumnStep * static_cast<float>(i % 2) + 12,
                        -size.height / 2 - 5 - height - kGiftRowStep * static_cast<float>(i / 2));
      list->addChild(cell);
    }
    // Rounds up to whole rows: five cells give (5 - 1) / 2 + 1 = 3. The empty check is required
    // because size() - 1 would wrap round on an unsigned zero.
    if (!cells.empty()) height += static_cast<float>((cells.size() - 1) / 2 + 1) * kGiftRowStep + 10;
  };
  const auto catalogueCells = [this, shop](int tag) {
    std::vector<Node*> cells;
    for (const std::string& id : shop->getTagList(tag)) {
      cells.push_back(IapGiftPackageLayerCell::create(std::atoi(id.c_str()), [this] { switchToCouponTab(); }));
    }
    return cells;
  };
  const auto section = [&](int tag, int titleText, const char* icon, const char* font) {
    std::vector<Node*> cells = catalogueCells(tag);
    // Cells are created before the heading so that an empty tag can be skipped altogether.
    if (cells.empty()) return;
    height += addSection(list, height, text(titleText), "", icon, false, nullptr, font);
    placeCells(cells);
  };
  // Only the hot picks' title takes the text font in simplified Chinese.
  section(3, 260017, "ui_icon_giftbag_01.png", GameSettings::language() == 1 ? kTextFont : kTitleFont);
  // Web packages the player's progress has unlocked and whose sale has not ended.
  std::vector<Node*> webCells;
  const long long now = DataController::getNetworkTime();
  const int progress = Shop::shopProgress();
  for (const GiftPackageData& package : GiftPackageManager::getInstance()->getPackages()) {
    // An empty endTime converts to 0, which would count as long past; the separate empty check
    // below makes it mean a sale without end.
    const long long end = std::atoll(package.endTime.c_str());
    // Progress equal to limitvorn already unlocks a package, and the sale is over from the very
    // second of its end time.
    if (package.limitvorn > progress || (!package.endTime.empty() && now >= end)) continue;
    webCells.push_back(IapWebGiftPackageLayerCell::create(GiftPackageManager::getInstance()->getPackageDataById(package.id),
                                                          [this] { switchToCouponTab(); }));
  }
  if (!webCells.empty()) {
    height += addSection(list, height, text(260011), "", "ui_icon_giftbag_02.png", false, nullptr);
    placeCells(webCells);
  }
  section(4, 260011, "ui_icon_giftbag_02.png", kTitleFont);
  section(5, 260014, "ui_icon_giftbag_01.png", kTitleFont);
  // The countdown sections: to the end of the UTC day and of the week since the last full rebuild.
  const long long network = DataController::getNetworkTime();
  // Seconds the device clock has run since the stored local time. The floor of zero keeps a clock
  // that was set back from lengthening the countdown.
  const long long elapsed = std::max(0LL, static_cast<long long>(std::time(nullptr)) - DataController::getNetworkLocalTime());
  // If the network time is 80000 seconds into the UTC day and 100 seconds have passed since, 6400
  // - 100 = 6300 remain.
  dailyCountdown = static_cast<int>(std::max(0LL, (86400 - network % 86400) - elapsed));
  // Counts from the stored start of the week: with a start of 1000 and a network time of 1600,
  // kWeekSeconds - 600 remain. Exactly zero does not yet start a new week.
  weeklyCountdown = static_cast<int>(DataController::getRefreshEveryWeekTime() + kWeekSeconds - network);
  if (weeklyCountdown < 0) {
    // The week ran out since the last full rebuild: a fresh week starts from this answer.
    DataController::setRefreshEveryWeekTime(network);
    weeklyCountdown = kWeekSeconds;
  }
  // Without daily packs dailyLabel stays null, and its countdown does not tick or trigger
  // refreshes; the weekly section works the same way.
  std::vector<Node*> daily = catalogueCells(1);
  if (!daily.empty()) {
    height += addSection(list, height, formatCountdown(dailyCountdown), text(kDailyCaption), "ui_icon_giftbag_01.png", true, &dailyLabel);
    placeCells(daily);
  }
  std::vector<Node*> weekly = catalogueCells(2);
  if (!weekly.empty()) {
    height += addSection(list, height, formatCountdown(weeklyCountdown), text(kWeeklyCaption), "ui_icon_giftbag_01.png", true, &weeklyLabel);
    placeCells(weekly);
  }
  finishList(height);
}

std::string IapShopLayer::formatCountdown(int seconds) { return ShopPackWidgets::headerCountdownText(seconds); }

// Runs once a second on whatever tab is open and does nothing while both labels are null. Zero is
// still displayed for a second; the next tick sends a refresh without payload, which rebuilds the
// current tab.
void IapShopLayer::updateCountdown(float)
{
  if (dailyLabel) {
    if (--dailyCountdown < 0) {
      GiftPackActions::dispatch(PurchaseDelivery::kRefreshLayerEvent);
      // Leaves at once because the refresh can tear down the list, and both labels with it.
      return;
    }
    dailyLabel->setString(formatCountdown(dailyCountdown));
  }
  if (weeklyLabel) {
    if (--weeklyCountdown < 0) {
      GiftPackActions::dispatch(PurchaseDelivery::kRefreshLayerEvent);
      return;
    }
    weeklyLabel->setString(formatCountdown(weeklyCountdown));
  }
}

// The payload selects the behaviour: kScrollToTop rebuilds the current tab from the top, any other
// non-zero value is the tab to open, and zero or no payload rebuilds the current tab where it was
// scrolled. switchTab uses up resetScroll, so it counts for one rebuild.
void IapShopLayer::onRefresh(EventCustom* event)
{
  const int value = event && event->getUserData() ? *static_cast<int*>(event->getUserData()) : 0;
  if (value == GiftPackActions::kScrollToTop) {
    resetScroll = true;
  } else if (value != 0) {
    currentTab = value;
  } else {
    resetScroll = false;
  }
  switch (currentTab) {
    case kCouponTab: showCouponTab(); break;
    case kGiftTab: showGiftTab(); break;
    case kDiamondTab: showDiamondTab(); break;
    default: break;
  }
  refreshGiftHint();
}

// Removes the old mark before deciding on a new one, so repeated refreshes never stack marks and a
// claimed pack loses its mark.
void IapShopLayer::refreshGiftHint()
{
  MenuItem* gift = tabButtons[kGiftTab - 1];
  if (gift->getChildByTag(kGiftHintTag)) gift->removeChildByTag(kGiftHintTag);
  if (!Shop::getInstance()->hasClaimableFreePack()) return;
  Sprite* hint = Sprite::create("fx-firstchargeget-hint2.png");
  hint->setPosition(66, 66);
  hint->setTag(kGiftHintTag);
  gift->addChild(hint);
}

// Works through the due packs as a chain: each successful grant refreshes the shop and starts the
// next, until none is due. A failed grant ends the chain, which then waits for one of the events
// that call this method.
void IapShopLayer::grantDuePacks()
{
  // One grant at a time; the next waits for the first's answer.
  if (granting || PurchaseDelivery::duePacks().empty()) return;
  granting = true;
  // Keeps the layer alive until the answer arrives, even if the player closes the shop meanwhile;
  // the callback's release is its counterpart.
  retain();
  GiftPackPurchase::grantDuePacks([this](bool granted) {
    // Cleared before the nested call, which would otherwise return immediately.
    granting = false;
    // Without a parent the shop has been closed, so neither a refresh nor a further grant is
    // started from it.
    if (granted && getParent()) {
      GiftPackActions::dispatch(PurchaseDelivery::kRefreshLayerEvent);
      grantDuePacks();
    }
    // Must stay the last statement, because it may destroy the layer.
    release();
  });
}

void IapShopLayer::closeBagCallback() { grantDuePacks(); }

// Passed to coupon, gift and web package cells as their callback. It moves on only if a pay gift
// is available, or if the first payment is still open and its gift has not been given; otherwise
// the player stays on the current tab.
void IapShopLayer::switchToCouponTab()
{
  GameController* game = GameController::getInstance();
  if ((game->getIsGivenIsFirstPayGift() || !game->getIsFirstPay()) && !Shop::getInstance()->isPayGiftAvailable()) return;
  resetScroll = false;
  currentTab = kCouponTab;
  showCouponTab();
}

// Removal comes last, since it can drop the final reference and destroy the layer.
void IapShopLayer::close()
{
  web()->setHttpRequestCallback(nullptr);
  if (closeCallback) closeCallback();
  removeFromParent();
}

void IapShopLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  cocos2d::log("IapShopLayer Key with onKeyReleased %d released, _LAYER_ID : %s ", static_cast<int>(keyCode), _LAYER_ID.c_str());
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK) {
    // The shop keeps the key, whether it closes or not: the screen beneath must not act on it.
    if (event) event->stopPropagation();
    // False while a tab waits for its server answer; the key is then consumed without effect.
    if (!backKeyEnabled) return;
    if (closeCallback) closeCallback();
    removeFromParent();
    return;
  }
  BaseLayer::onKeyReleased(keyCode, event);
}

void IapShopLayer::onExit()
{
  PurchaseShopWiring::shopExited();
  BaseLayer::onExit();
}

// Returns the headings in the order they were added, top to bottom, and nothing while the gift
// list is not built. For the daily and weekly sections the text is the running countdown, as
// addSection gives that label the shared name.
std::vector<std::string> IapShopLayer::giftSectionTitles() const
{
  std::vector<std::string> titles;
  extension::ScrollView* scroll = lists[kGiftTab - 1];
  if (!scroll) return titles;
  for (Node* child : scroll->getContainer()->getChildren()) {
    if (child->getName() != "sectionHeader") continue;
    if (auto* label = dynamic_cast<Label*>(child->getChildByName(kSectionTitleName))) titles.push_back(label->getString());
  }
  return titles;
}
