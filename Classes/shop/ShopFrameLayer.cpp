/*
 * Runs a shop screen with the stock on top, the bag below and a goods detail on the right, and
 * turns touches into trades. A touch stores the view under it in _heldView; a long press or
 * vertical travel lifts it, and endHandle then trades it, selects it or closes the screen. Stacks
 * first ask for an amount in a ShopDialogLayer, whose answer is applied to the view still held.
 * After a trade, reportResult must run before the view is released, because it reads the price
 * from it. In multi-select no view is held, and taps collect goods in _selectedGoods instead.
 */
#include "shop/ShopFrameLayer.h"

#include "actors/DungeonRun.h"
#include "actors/Hero.h"
#include "data/GameSettings.h"
#include "dungeon/views/GameStatusLayer.h"
#include "shop/ShopWallet.h"

#include "data/DataController.h"
#include "hero/HeroManager.h"
#include "ui/GuideHooks.h"

#include "items/BagBox.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "shop/IapShopLayer.h"
#include "shop/ShopDialogLayer.h"
#include "shop/ShopIds.h"
#include "shop/ShopScrollLayer.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SharedApi.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"
#include "ui/WealthStatusBar.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "ui/IconSprite.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr float kTopHeight = 448;
constexpr int kBagKind = 1005;
constexpr int kDialogZ = 999;
constexpr int kLiftZ = 1000;
constexpr int kWornList = 1001;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// The touch area of a goods view in world coordinates, centred on its position. An icon of 80 by
// 80 in a view scaled to 0.5 at (200, 100) covers 180 to 220 across and 80 to 120 up. The view
// needs a parent for the conversion.
Rect iconRect(GoodsView* view)
{
  const Vec2 centre = view->getParent()->convertToWorldSpace(view->getPosition());
  Node* icon = view->getIcon();
  const Size own = icon ? icon->getBoundingBox().size : Size(GoodsView::kDefaultHitSize, GoodsView::kDefaultHitSize);
  const Size size = own * view->getScale();
  return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

}  // namespace

// Loaded at construction, before init or a panel asks for a sprite frame by name.
ShopFrameLayer::ShopFrameLayer() { loadSheets(); }

void ShopFrameLayer::loadSheets()
{
  auto* frames = SpriteFrameCache::getInstance();
  IconSprite::loadGoodsSheets();
  for (const char* sheet : {"ui_function_vornshop.plist", "ui_tips.plist", "ui_function_common.plist", "ui_camp_shop.plist",
                            "general_ui_symbol.plist", "ui_camp_shop_btn.plist", "ui_tips_btn.plist",
                            "game_ui_package_equip.plist", "ui_icon_loadingcircle.plist"}) {
    frames->addSpriteFramesWithFile(sheet);
  }
}

// Callbacks given to guides and tips hold a copy of _frameAlive, so once it is false they return
// before touching the destroyed screen.
ShopFrameLayer::~ShopFrameLayer()
{
  *_frameAlive = false;
  CC_SAFE_RELEASE(_heldView);
  CC_SAFE_RELEASE(_amountDialog);
}

bool ShopFrameLayer::init()
{
  if (!SlideInUILayer::init()) return false;
  setCascadeOpacityEnabled(true);
  refreshBag();
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

void ShopFrameLayer::onExit()
{
  // A long press still waiting must not fire on a screen that has left the scene.
  unschedule(CC_SCHEDULE_SELECTOR(ShopFrameLayer::onLongPress));
  // A dialog standing elsewhere would answer a screen that is gone.
  if (_amountDialog && _amountDialog->getParent() && _amountDialog->getParent() != this) _amountDialog->removeFromParent();
  // Also sets the pointer to null, so the destructor does not release the dialog a second time.
  CC_SAFE_RELEASE_NULL(_amountDialog);
  SlideInUILayer::onExit();
}

// --- Panels ---

Node* ShopFrameLayer::createNodeAtDirection(UIDirection direction)
{
  const Size win = Director::getInstance()->getWinSize();
  if (direction == UIDirection::TOP) {
    _topPanel = createTopPanel();
    return _topPanel;
  }
  if (direction == UIDirection::BOTTOM) {
    _bagBox = BagBox::create(this, 1, 1);
    if (!_bagBox) return nullptr;
    // The chosen mode's bar: in town the dream mode's shows its crystals.
    const auto mode = static_cast<WealthStatusBar::Type>(GameController::getInstance()->getChooseVornMode());
    // A shop that trades in soul fire shows that currency in place of the mode's bar.
    if (auto* wealth = WealthStatusBar::create(soulFireTrade() ? WealthStatusBar::Type::SOUL_CURRENCY_SHOP : mode)) {
      wealth->setAnchorPoint(Vec2::ZERO);
      wealth->setPosition(SharedApi::IsIPad() ? -345 : -305, 167);
      _bagBox->addChild(wealth, 10);
    }
    const Size bag = _bagBox->getContentSize();
    const float hidden = Director::getInstance()->getVisibleOrigin().y;
    auto* panel = Node::create();
    panel->setContentSize(Size(bag.width, bag.height + 54 + hidden));
    panel->setAnchorPoint(Vec2(0.5f, 0));
    panel->setPosition(win.width / 2, -24);
    panel->setName("bagPanel");
    if (hasSellRubbish()) {
      auto* item = FrameButton::create("ui_btn_equipment_sellrubbishl.png", [this](Ref*) {
        SoundController::PlaySoundWithType(shop::kButtonSound);
        // The sell-all dialog does not read a view, so none is passed; the answer comes to
        // handleShopDialogSellAll.
        addChild(ShopDialogLayer::create(nullptr, false, ShopDialogLayer::kSellAllDialog, this), kDialogZ);
      });
      if (item) {
        item->setName("sellRubbishButton");
        auto* menu = Menu::createWithItem(item);
        menu->setPosition(bag.width / 2 - 173, bag.height / 2 - item->getContentSize().height / 2 - 14);
        _bagBox->addChild(menu, 1000, 1);
      }
    }
    createMultiSellButton(0);
    _bagBox->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Lifts the bag clear of the strip cut off below the visible area. The centre lands at half
    // the bag's height plus 27 plus hidden; with the panel starting at -24, the bag's lower edge
    // stands 3 points above the visible edge whatever hidden is.
    _bagBox->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2 + hidden / 2);
    panel->addChild(_bagBox);
    return panel;
  }
  if (direction == UIDirection::RIGHT) {
    _detailBox = GoodsDetailBox::create(this, 2);
    if (!_detailBox) return nullptr;
    // The box asks for a price when it needs one, so shopPriceOf answers from the stock as it is
    // at that moment.
    _detailBox->setShopPriceLookup([this](GoodsData* goods, int priceKind) { return shopPriceOf(goods, priceKind); });
    const float hidden = Director::getInstance()->getVisibleOrigin().y;
    auto* panel = Node::create();
    panel->setContentSize(_detailBox->getContentSize());
    panel->setAnchorPoint(Vec2(1, 0));
    panel->setPosition(win.width - 10, rightPanelY);
    _detailBox->setAnchorPoint(Vec2(0.5f, 0.5f));
    _detailBox->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2 + hidden);
    panel->addChild(_detailBox);
    panel->setName("detailPanel");
    return panel;
  }
  // No panel is made for the remaining direction.
  return nullptr;
}

// The top panel needs a longer way than its stored offset, so the entry is changed for the base
// call and put back afterwards. Left changed, the lift would be added again at each show and hide.
FiniteTimeAction* ShopFrameLayer::createUIActionAtDirection(UIDirection direction, bool isShow)
{
  if (direction != UIDirection::TOP) return SlideInUILayer::createUIActionAtDirection(direction, isShow);
  const Director* director = Director::getInstance();
  // The part of the window cut off at the top: a window 1136 high showing 960 points from 88
  // upwards hides 1136 - 1048 = 88.
  const float hiddenAbove =
      director->getWinSize().height - (director->getVisibleOrigin().y + director->getVisibleSize().height);
  const Vec2 offset = _panelOffset[UIDirection::TOP];
  _panelOffset[UIDirection::TOP] = offset + Vec2(0, kTopLift - hiddenAbove);
  FiniteTimeAction* action = SlideInUILayer::createUIActionAtDirection(direction, isShow);
  _panelOffset[UIDirection::TOP] = offset;
  return action;
}

Node* ShopFrameLayer::createStockPanel(int titleText, const char* bannerFrame)
{
  const Size win = Director::getInstance()->getWinSize();
  auto* node = Node::create();
  node->setContentSize(Size(win.width, kTopHeight));
  node->setAnchorPoint(Vec2(0.5f, 0));
  // Anchored at its lower edge, the panel of 448 ends exactly at the window's top.
  node->setPosition(win.width / 2, win.height - kTopHeight);
  node->setName("stockPanel");
  auto* banner = Sprite::createWithSpriteFrameName(bannerFrame);
  banner->setPosition(win.width / 2, 224);
  node->addChild(banner);
  auto* title = Label::createWithBMFont("font_title.fnt", text(titleText));
  title->setColor(Color3B(248, 239, 205));
  const TitleLook look = titleLook(GameSettings::language());
  title->setPosition(win.width / 2, look.y);
  title->setName("title");
  title->setScale(look.scale);
  node->addChild(title, 5);
  // A shop without a stock list keeps banner and title; _goodsList, _goodsScrollView and
  // _emptyLabel stay null, and their users test for that.
  if (!stock()) return node;
  _goodsList = ShopScrollLayer::create();
  _goodsList->setAnchorPoint(Vec2::ZERO);
  // Where the row is made; the scroll view then puts its container at its own origin.
  _goodsList->setPosition(0, -160);
  // The stock is fetched again on each lookup, so the row does not hold on to an old stock object.
  // Goods without a price entry give 0.
  _goodsList->setPriceLookup([this](GoodsData* goods, bool diamond) {
    const ShopStock* shown = stock();
    const ShopPrice* price = shown ? shown->findPrice(goods) : nullptr;
    if (!price) return 0;
    return diamond ? price->diamond : price->point;
  });
  _goodsScrollView = ShopScrollView::create(Size(552, 321), _goodsList);
  _goodsScrollView->setDirection(extension::ScrollView::Direction::HORIZONTAL);
  // Scrolling the row then reaches scrollViewDidScroll, which lets go of the held view.
  _goodsScrollView->setDelegate(this);
  _goodsScrollView->setTouchEnabled(true);
  // 276 is half the view's width of 552, which centres it in the window.
  _goodsScrollView->setPosition(win.width / 2 - 276, 0);
  node->addChild(_goodsScrollView, 2);
  auto* cover = Sprite::createWithSpriteFrameName("ui_vornshop_banner_cover.png");
  cover->setPosition(win.width / 2, cover->getContentSize().height / 2);
  node->addChild(cover, 4);
  const EmptyNoteLook note = emptyNoteLook(GameSettings::language());
  // Some languages show no note; _emptyLabel then stays null and reloadRow skips it.
  if (!note.shown) return node;
  _emptyLabel = Label::createWithBMFont("font_text_content.fnt", text(shop::kTextEmptyStock), TextHAlignment::CENTER, note.width);
  _emptyLabel->setScale(note.scale);
  _emptyLabel->setColor(Color3B(77, 58, 22));
  _emptyLabel->setPosition(win.width / 2, 120);
  _emptyLabel->setVisible(false);
  _emptyLabel->setName("emptyLabel");
  node->addChild(_emptyLabel, 6);
  return node;
}

// Redraws the row from the present stock. The content size is taken after refreshShow, since the
// list's size follows from the goods just placed.
void ShopFrameLayer::reloadRow(SHOP_REFRESH_TYPE type)
{
  ShopStock* shown = stock();
  if (!_goodsList || !shown) return;
  clearDetail();
  _goodsList->refreshShow(shown->goods, type);
  _goodsScrollView->setContentSize(_goodsList->getListSize());
  if (_emptyLabel) _emptyLabel->setVisible(shown->goods.empty());
}

std::vector<GoodsView*> ShopFrameLayer::shopViews() const
{
  std::vector<GoodsView*> views;
  if (_goodsList) {
    for (GoodsView* view : _goodsList->getGoodsViews()) views.push_back(view);
  }
  return views;
}

std::vector<GoodsView*> ShopFrameLayer::stockViews() const { return shopViews(); }

// --- Bag side ---

void ShopFrameLayer::refreshBag()
{
  clearDetail();
  if (_bagBox) _bagBox->setGoodsList(EquipmentManager::getInstance()->getGoodsVec(kBagKind));
  markUnsellableGoods();
}

// The mark sits on the views and not on the goods, so it is set again after a refill and after a
// page change. findBagGoodsView passes over disabled views, which is what keeps such goods from
// being picked up or selected.
void ShopFrameLayer::markUnsellableGoods()
{
  if (!_bagBox || !marksUnsellable()) return;
  const std::set<int> types = ShopTrade::soulFireTypes();
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (view->getGoodsData() && types.count(view->getGoodsData()->getItemType())) view->setDisable(true);
  }
}

void ShopFrameLayer::clearDetail()
{
  if (!_detailBox) return;
  _detailBox->showGoods(nullptr, 0);
}

int ShopFrameLayer::detailPriceKind(GoodsData* /*goods*/) const { return 2; }

// Kind 4 reads the point price and other kinds the diamond price; goods that the stock does not
// list cost 0 here.
int ShopFrameLayer::shopPriceOf(GoodsData* goods, int priceKind)
{
  const ShopStock* shown = stock();
  const ShopPrice* price = shown ? shown->findPrice(goods) : nullptr;
  if (!price) return 0;
  return priceKind == 4 ? price->point : price->diamond;
}

void ShopFrameLayer::showDetail(GoodsData* goods, int priceKind)
{
  if (!_detailBox) return;
  _detailBox->showGoods(goods, priceKind);
}

// Replaces the button with the one for a state and remembers that state for clickMultiSell. 0 is
// the normal bag, 1 is selecting with nothing chosen yet, 2 means something is chosen and a click
// sells it. The state also indexes kFrames, so it must stay within 0 to 2.
void ShopFrameLayer::createMultiSellButton(int state)
{
  if (!_bagBox) return;
  if (_multiSellMenu) _multiSellMenu->removeFromParent();
  static const char* const kFrames[3] = {"ui_btn_equipment_multisell.png", "ui_btn_equipment_multisellenable.png",
                                         "ui_btn_equipment_destroyconfirm.png"};
  _multiSellState = state;
  auto* item = FrameButton::create(kFrames[state], [this](Ref*) { clickMultiSell(); });
  item->setName("multiSellButton");
  _multiSellMenu = Menu::createWithItem(item);
  const Size bag = _bagBox->getContentSize();
  _multiSellMenu->setPosition(bag.width / 2 - 107, bag.height / 2 - item->getContentSize().height / 2 - 14);
  _multiSellMenu->setName("multiSellMenu");
  _bagBox->addChild(_multiSellMenu, 1000, state);
}

// From state 0 a click enters selection, from 1 it leaves it again, and from 2 it sells the chosen
// goods in a single ShopTrade::sell call.
void ShopFrameLayer::clickMultiSell()
{
  SoundController::PlaySoundWithType(shop::kButtonSound);
  if (_multiSellState == 0) {
    dismissSelectSpine();
    _bagBox->showDestroyEffect();
    createMultiSellButton(1);
    clearDetail();
    if (_detailBox) _detailBox->setClickEnabled(false);
    _isMultiSelect = true;
    return;
  }
  if (_multiSellState == 1) {
    exitMultiSelect();
    return;
  }
  std::vector<ShopTrade::Sale> sales;
  bool worn = false;
  for (GoodsData* goods : _selectedGoods) {
    sales.push_back({goods, 0});
    // Noted before the sale, while the pieces are still on their wearer.
    worn = worn || goods->isWorn();
  }
  const TradeResult result = ShopTrade::sell(sales, tradeMode(), soulFireTrade());
  reportResult(result);
  if (result == TradeResult::Done) {
    if (worn) dressHeroAgain();
    SoundController::PlaySoundWithType(shop::kTradeSound);
  }
  // The selection goes first, so no pointer to sold goods is left in _selectedGoods when the bag
  // is rebuilt.
  exitMultiSelect();
  refreshBag();
  // A completed sale was already saved by reportResult; this covers the other outcomes.
  if (result != TradeResult::Done) HeroManager::getInstance()->saveRunProgress();
}

void ShopFrameLayer::selectGoodsView(GoodsView* view)
{
  GoodsData* goods = view->getGoodsData();
  auto* mark = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1.0f);
  if (mark) {
    mark->setAnimation(0, "mutiselect", true);
    // The mark is a child of this layer and not of the view, so the position passes through world
    // coordinates. For the same reason it does not move along when the bag changes page;
    // rebuildMarks handles that.
    mark->setPosition(convertToNodeSpace(view->getParent()->convertToWorldSpace(view->getPosition())));
    // The have id is how deselectGoods later finds the mark that belongs to the goods.
    mark->setTag(goods->getHaveId());
    addChild(mark, 999);
    _selectMarks.push_back(mark);
  }
  _selectedGoods.push_back(goods);
  createMultiSellButton(2);
}

void ShopFrameLayer::deselectGoods(GoodsData* goods)
{
  for (auto it = _selectMarks.begin(); it != _selectMarks.end(); ++it) {
    if ((*it)->getTag() == goods->getHaveId()) {
      (*it)->removeFromParent();
      _selectMarks.erase(it);
      // The erase has made the iterator invalid, so the loop must end here.
      break;
    }
  }
  _selectedGoods.erase(std::remove(_selectedGoods.begin(), _selectedGoods.end(), goods), _selectedGoods.end());
  // With the last goods gone, the confirm button turns back into the one that merely leaves the
  // selection.
  if (_selectedGoods.empty()) createMultiSellButton(1);
}

bool ShopFrameLayer::isGoodsSelected(const GoodsData* goods) const
{
  // Compares ids and not addresses, so another object for the same owned item counts as selected
  // too.
  return std::any_of(_selectedGoods.begin(), _selectedGoods.end(),
                     [goods](const GoodsData* selected) { return selected->getHaveId() == goods->getHaveId(); });
}

// Undoes what clickMultiSell set up on entering: the button, the detail's clicks, the bag's
// effect, the marks and the list. A finished sale, the back key and a touch ending off the bag all
// come through here.
void ShopFrameLayer::exitMultiSelect()
{
  _isMultiSelect = false;
  createMultiSellButton(0);
  clearDetail();
  if (_detailBox) _detailBox->setClickEnabled(true);
  if (_bagBox) _bagBox->removeDestroyEffect();
  for (Node* mark : _selectMarks) mark->removeFromParent();
  _selectMarks.clear();
  _selectedGoods.clear();
}

// The selection outlives a page change but its marks do not fit the new page. Old marks go, and
// chosen goods now in view get new ones; those on other pages stay in _selectedGoods without a
// mark.
void ShopFrameLayer::rebuildMarks()
{
  for (Node* mark : _selectMarks) mark->removeFromParent();
  _selectMarks.clear();
  if (!_bagBox) return;
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (!view->getGoodsData() || !isGoodsSelected(view->getGoodsData())) continue;
    auto* mark = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1.0f);
    if (!mark) continue;
    mark->setAnimation(0, "mutiselect", true);
    mark->setPosition(convertToNodeSpace(view->getParent()->convertToWorldSpace(view->getPosition())));
    mark->setTag(view->getGoodsData()->getHaveId());
    addChild(mark, 999);
    _selectMarks.push_back(mark);
  }
}

void ShopFrameLayer::onBagBoxPageChanged()
{
  markUnsellableGoods();
  rebuildMarks();
  clearDetail();
  dismissSelectSpine();
}

void ShopFrameLayer::onGoodsStateChanged(GoodsData* goods)
{
  if (!_bagBox) return;
  // Only views in the adapter are redrawn; goods without one there have nothing to refresh.
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (view->getGoodsData() == goods) view->refreshView();
  }
}

// --- Touches ---

GoodsView* ShopFrameLayer::findBagGoodsView(const Vec2& worldPoint) const
{
  if (!_bagBox) return nullptr;
  for (GoodsView* view : _bagBox->getAdapter()) {
    if (view->getGoodsData() && !view->isDisable() && iconRect(view).containsPoint(worldPoint)) return view;
  }
  return nullptr;
}

GoodsView* ShopFrameLayer::findShopGoodsView(const Vec2& worldPoint) const
{
  if (_goodsScrollView) {
    const Vec2 local = _goodsScrollView->convertToNodeSpace(worldPoint);
    const Size size = _goodsScrollView->getViewSize();
    // Views scrolled out of the window still have a position, so a point off the visible part is
    // refused before the views are tested.
    if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return nullptr;
  }
  for (GoodsView* view : shopViews()) {
    if (view->getGoodsData() && iconRect(view).containsPoint(worldPoint)) return view;
  }
  return nullptr;
}

void ShopFrameLayer::holdView(GoodsView* view)
{
  // The new view is retained before the old one is released; if both are the same object, the
  // other order could destroy it in between.
  CC_SAFE_RETAIN(view);
  CC_SAFE_RELEASE(_heldView);
  _heldView = view;
  onHeldChanged();
}

void ShopFrameLayer::releaseHeld() { holdView(nullptr); }

bool ShopFrameLayer::onTouchBegan(Touch* touch, Event* /*event*/)
{
  // The touch is claimed while the screen is still hidden, but nothing is done with it.
  if (!_isShown) return true;
  _touchBeganPos = touch->getLocation();
  // Remembered because endHandle closes the screen just for touches that both begin and end
  // outside the panels.
  _touchBeganInPanel = inShownPanels(convertToNodeSpace(_touchBeganPos));
  releaseHeld();
  _isDragging = false;
  handleTopTouchBegan(touch);
  if (!_isMultiSelect) {
    GoodsView* view = findBagGoodsView(_touchBeganPos);
    _heldFromBag = view != nullptr;
    if (!view) view = findShopGoodsView(_touchBeganPos);
    if (view) {
      // The detail's own controls are open for bag goods and shut for stock goods.
      if (_detailBox) _detailBox->setClickEnabled(_heldFromBag);
      holdView(view);
      // Where the end of the touch puts it back, lifted or not.
      view->savedPosition = view->getPosition();
      view->savedZOrder = view->getLocalZOrder();
      if (!view->isDisable() && canLiftGoods()) view->setLocalZOrder(999);
    }
  }
  // Started even when nothing is held; onLongPress then does nothing, as canLift refuses a null
  // view.
  scheduleOnce(CC_SCHEDULE_SELECTOR(ShopFrameLayer::onLongPress), kLongPressSeconds);
  return true;
}

// Turns the held view into a carried one. Row scrolling is switched off so that the drag does not
// move the stock as well, and endHandle switches it on again.
void ShopFrameLayer::pickUp()
{
  if (!_heldView) return;
  unschedule(CC_SCHEDULE_SELECTOR(ShopFrameLayer::onLongPress));
  dismissSelectSpine();
  _heldView->raised = true;
  updateDropHints();
  _isDragging = true;
  if (_goodsScrollView) _goodsScrollView->setTouchEnabled(false);
  if (!_heldFromBag) {
    // A stock view leaves its row while it is carried.
    _heldView->retain();
    // Taken out without cleanup so that its actions survive the move, with a reference held while
    // it has no parent. Its position still counts in the row's coordinates, so both callers set a
    // new one right after pickUp.
    _heldView->removeFromParentAndCleanup(false);
    addChild(_heldView, kLiftZ);
    _heldView->release();
  }
}

// Refuses views already raised, so a long press followed by travel does not lift twice. Where
// onlyInStock is set, sold-out stock stays in its row, while bag views are not asked for a count.
static bool canLift(GoodsView* view, bool fromBag, bool liftsGoods, bool onlyInStock)
{
  if (!view || !liftsGoods || view->isDisable() || view->raised) return false;
  if (fromBag || !onlyInStock) return true;
  return view->getGoodsData() && view->getGoodsData()->getHaveNum() > 0;
}

void ShopFrameLayer::onLongPress(float /*dt*/)
{
  if (!canLift(_heldView, _heldFromBag, canLiftGoods(), liftsOnlyInStock())) return;
  pickUp();
  _heldView->setPosition(_heldView->getParent()->convertToNodeSpace(_touchBeganPos) + Vec2(0, 15));
}

void ShopFrameLayer::onTouchMoved(Touch* touch, Event* /*event*/)
{
  if (!_isShown) return;
  // Sideways travel is not counted, which leaves horizontal drags to the scrolling row.
  const float travel = std::fabs(_touchBeganPos.y - touch->getLocation().y);
  if (canLift(_heldView, _heldFromBag, canLiftGoods(), liftsOnlyInStock()) && travel > kPickTravel) pickUp();
  if (_heldView && _heldView->raised && !_heldView->isDisable()) {
    _heldView->setPosition(_heldView->getParent()->convertToNodeSpace(touch->getLocation()));
  }
}

void ShopFrameLayer::onTouchEnded(Touch* touch, Event* /*event*/) { endHandle(touch); }

void ShopFrameLayer::onTouchCancelled(Touch* touch, Event* /*event*/)
{
  log("touch cancelled ");
  // Finished like a lifted finger, so a carried view does not stay in the air.
  endHandle(touch);
}

bool ShopFrameLayer::inShownPanels(const Vec2& point) const
{
  // The point has to be in this layer's coordinates, as the panels' boxes are.
  for (const auto& [direction, panel] : _nodesMap) {
    if (panel->isVisible() && panel->getBoundingBox().containsPoint(point)) return true;
  }
  return false;
}

Rect ShopFrameLayer::bagPanelBox() const
{
  const auto found = _nodesMap.find(UIDirection::BOTTOM);
  return found == _nodesMap.end() ? Rect::ZERO : found->second->getBoundingBox();
}

// Decides what a finished touch meant. The order matters: the top panel's own controls come first,
// then multi-select, then a tap outside that closes the screen, then a drop that trades. What
// remains counts as a tap on goods and shows their detail.
void ShopFrameLayer::endHandle(Touch* touch)
{
  if (!_isShown || !touch) return;
  unschedule(CC_SCHEDULE_SELECTOR(ShopFrameLayer::onLongPress));
  if (handleTopTouchEnded(touch)) {
    restoreHeldView();
    return;
  }
  const Vec2 end = touch->getLocation();
  const Vec2 local = convertToNodeSpace(end);
  if (_isMultiSelect) {
    GoodsView* view = findBagGoodsView(end);
    if (view) {
      GoodsData* goods = view->getGoodsData();
      if (isGoodsSelected(goods)) {
        deselectGoods(goods);
        clearDetail();
      } else if (!goods->getLock()) {
        // Locked goods do not get this far, so they cannot join the sale.
        selectGoodsView(view);
        showDetail(goods, 1);
      }
    }
    // The bag's rectangle from the screen's corner: an end point off it leaves the selection.
    const Size bag = _bagBox ? _bagBox->getContentSize() : Size::ZERO;
    if (!Rect(0, 0, bag.width, bag.height).containsPoint(end)) exitMultiSelect();
    return;
  }
  // A touch that started on a panel and slid off it does not close the screen.
  if (!_heldView && !inShownPanels(local) && !_touchBeganInPanel) {
    closeByTap();
    return;
  }
  bool traded = false;
  if (_heldView && _heldView->raised && !_heldView->isDisable()) {
    // Where lifted views alone are put back, the flag has to stay set: restoreHeldView would
    // otherwise skip this view and leave it where it was dropped.
    if (!putsBackOnlyLifted()) {
      _heldView->raised = false;
      updateDropHints();
    }
    const Size win = Director::getInstance()->getWinSize();
    const bool outside = !inShownPanels(local);
    // The top 321 points, as high as the stock's scroll view: in a window 960 high, from 639 up.
    const bool onStock = Rect(0, win.height - 321, win.width, 321).containsPoint(local);
    const bool onBag = bagPanelBox().containsPoint(local);
    // Bag goods dropped on the stock are sold and stock goods dropped on the bag are bought. A
    // drop outside the panels trades in both cases.
    if (outside || (_heldFromBag ? onStock : onBag)) {
      traded = true;
      GoodsView* view = _heldView;
      // A purchase can release the held view and take it out of the row, so this reference carries
      // it through the call.
      view->retain();
      tradeGoodsView(view, !_heldFromBag);
      view->release();
    }
  }
  if (!traded && _heldView) {
    GoodsView* view = _heldView;
    // Put back first, so the selection effect appears at the view's own place and not where the
    // finger let go.
    restoreHeldView();
    onItemSelected(view->getParent() ? view->getParent()->convertToWorldSpace(view->getPosition()) : end);
    view->raised = false;
  }
  if (_goodsScrollView) _goodsScrollView->setTouchEnabled(true);
}

// Sends the held view back to the place and order saved in onTouchBegan, but keeps holding it, so
// the detail and a later dialog answer can still use it. In shops that put back only lifted views,
// one that was not raised is left alone.
void ShopFrameLayer::restoreHeldView()
{
  if (!_heldView || (putsBackOnlyLifted() && !_heldView->raised)) return;
  _heldView->raised = false;
  updateDropHints();
  // The view must be back in the row before its position is set, because savedPosition is in the
  // row's coordinates.
  if (!_heldFromBag && _goodsList && _heldView->getParent() != _goodsList) {
    _heldView->retain();
    _heldView->removeFromParentAndCleanup(false);
    _goodsList->addChild(_heldView);
    _heldView->release();
  }
  _heldView->setPosition(_heldView->savedPosition);
  _heldView->setLocalZOrder(_heldView->savedZOrder);
}

void ShopFrameLayer::onItemSelected(const Vec2& worldPoint)
{
  showSelectSpine(convertToNodeSpace(worldPoint));
  onHeldChanged();
  if (!_heldView || !_detailBox) return;
  // Kind 1 is used for bag goods, while for stock goods detailPriceKind chooses.
  showDetail(_heldView->getGoodsData(), _heldFromBag ? 1 : detailPriceKind(_heldView->getGoodsData()));
}

void ShopFrameLayer::scrollViewDidScroll(extension::ScrollView* /*view*/)
{
  dismissSelectSpine();
  unschedule(CC_SCHEDULE_SELECTOR(ShopFrameLayer::onLongPress));
  // Restoring works on _heldView, so it has to come before the release.
  restoreHeldView();
  releaseHeld();
}

void ShopFrameLayer::scrollViewDidZoom(extension::ScrollView* /*view*/) { log("scrollViewDidZoom"); }

void ShopFrameLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event)
{
  log("%s Key with onKeyReleased %d released, _LAYER_ID : %s ", _LAYER_ID.c_str(), static_cast<int>(keyCode), _LAYER_ID.c_str());
  // While selecting, the back key ends the selection and the shop stays open.
  if (keyCode == EventKeyboard::KeyCode::KEY_BACK && _isMultiSelect) {
    if (event) event->stopPropagation();
    exitMultiSelect();
    return;
  }
  // Otherwise the panel's own answer: hidden, then its opener told.
  SlideInUILayer::onKeyReleased(keyCode, event);
}

// Finds the centre of the highest row of visible stock views in world coordinates, or zero when
// there are none. A box belongs to that row if its top lies within half its height of the highest
// top: with boxes 80 high and tops at 400, 395 and 300, the limit is 360, so the first two count.
Vec2 ShopFrameLayer::stockTopRowCentre() const
{
  std::vector<Rect> boxes;
  for (GoodsView* view : stockViews()) {
    if (!view->isVisible() || !view->getParent()) continue;
    const Rect local = view->getBoundingBox();
    boxes.emplace_back(view->getParent()->convertToWorldSpace(local.origin), local.size);
  }
  if (boxes.empty()) return Vec2::ZERO;
  float top = boxes.front().getMaxY();
  for (const Rect& box : boxes) top = std::max(top, box.getMaxY());
  Rect row;
  bool any = false;
  for (const Rect& box : boxes) {
    if (box.getMaxY() < top - std::max(box.size.height / 2, 1.0f)) continue;
    // The first box replaces the empty rectangle; joining with it would stretch the row to the
    // screen's corner.
    row = any ? row.unionWithRect(box) : box;
    any = true;
  }
  return Vec2(row.getMidX(), row.getMidY());
}

void ShopFrameLayer::showFirstVisitGuides()
{
  // Nothing is shown once the first guide is finished, or in a shop without a stock row to point
  // at.
  if (DataController::getIsFinishGuide(kFirstVisitGuide) || !_goodsScrollView) return;
  auto alive = _frameAlive;
  const auto showList = [this, alive] {
    if (*alive && _goodsScrollView) _goodsScrollView->setVisible(true);
  };
  // The first step rings the stock's top row, so the row stays in sight under it; it waits
  // hidden under the second step.
  GuideHooks::showNoviceGuide(kFirstVisitGuide, stockTopRowCentre(), [this, alive, showList] {
    if (!*alive) return;
    if (_goodsScrollView) _goodsScrollView->setVisible(false);
    const Vec2 point = _multiSellMenu ? _multiSellMenu->getParent()->convertToWorldSpace(_multiSellMenu->getPosition()) : Vec2::ZERO;
    // If the second step does not appear, its closing callback cannot be counted on, so the row is
    // shown again at once.
    if (!GuideHooks::showNoviceGuide(kMultiSellGuide, point, showList)) showList();
  });
}

void ShopFrameLayer::closeByTap()
{
  hide();
  dismissSelectSpine();
  onClose();
  // Called last, since nothing here touches the screen after its opener has been told.
  if (_closeCallback) _closeCallback();
}

void ShopFrameLayer::onClose() {}

// --- Trading ---

void ShopFrameLayer::tradeGoodsView(GoodsView* view, bool isBuy)
{
  GoodsData* goods = view ? view->getGoodsData() : nullptr;
  if (!goods) return;
  // Goods of kind 0 and single pieces trade at once; a stack of 5 of another kind asks for the
  // amount first.
  if (goods->getGoodsKind() != 0 && goods->getHaveNum() > 1) {
    // A sale is priced per unit at sell_price with the gold icon; for soul fire goods the dialog
    // puts in its own icon.
    const ShopOffer offer = isBuy ? offerFor(goods) : ShopOffer{ShopWallet::Kind::Gold, tradeMode(), goods->sell_price};
    // Indexed by the number of the offer's wallet kind, so the order must follow ShopWallet::Kind,
    // and a further kind needs its icon here.
    static const char* const kIcons[4] = {"symbol_gaming_money.png", "symbol_gaming_diamond.png",
                                          "symbol_gaming_dreamcrystal.png", "symbol_soulfire.png"};
    Node* parent = amountDialogParent();
    ShopDialogLayer* dialog = parent ? ShopDialogLayer::create(view, isBuy, ShopDialogLayer::kAmountDialog, this,
                                                               offer.unitPrice, kIcons[static_cast<int>(offer.wallet)])
                                     : nullptr;
    if (!dialog) {
      // With nowhere to ask, the trade is dropped and the view goes back.
      restoreHeldView();
      return;
    }
    CC_SAFE_RELEASE(_amountDialog);
    _amountDialog = dialog;
    // The extra reference lets getAmountDialog look at the dialog after it was answered and
    // removed itself.
    _amountDialog->retain();
    parent->addChild(dialog, amountDialogZ());
    // The view stays held and lifted off its place until the dialog's confirm or cancel deals with
    // it.
    return;
  }
  if (isBuy) {
    buyGoodsView(view, goods->getHaveNum());
  } else {
    sellGoodsView(view, goods->getHaveNum());
  }
}

int ShopFrameLayer::amountDialogZ() const { return kDialogZ; }

ShopDialogLayer* ShopFrameLayer::getAmountDialog() const
{
  // An answered dialog is still referenced but has no parent, which is how it is told from an open
  // one.
  return _amountDialog && _amountDialog->getParent() ? _amountDialog : nullptr;
}

void ShopFrameLayer::handleShopDialogCancel()
{
  SoundController::PlaySoundWithType(shop::kButtonSound);
  restoreHeldView();
}

void ShopFrameLayer::handleShopDialogConfirm(int count, bool isBuy)
{
  SoundController::PlaySoundWithType(shop::kButtonSound);
  // The view may have been let go while the dialog was open, for instance by scrolling the row;
  // there is then nothing to trade.
  if (!_heldView || count < 1) {
    restoreHeldView();
    return;
  }
  GoodsView* view = _heldView;
  // Buying or selling drops the frame's own hold, so the view is kept until the trade is done with
  // it.
  view->retain();
  if (isBuy) {
    buyGoodsView(view, count);
  } else {
    sellGoodsView(view, count);
  }
  view->release();
}

void ShopFrameLayer::handleShopDialogSellAll()
{
  SoundController::PlaySoundWithType(shop::kButtonSound);
  // The list is gathered afresh on confirmation, not taken over from the dialog. If it is empty,
  // the bag is still refreshed and the run saved.
  const std::vector<ShopTrade::Sale> sales = ShopTrade::rubbish();
  bool sold = false;
  if (!sales.empty()) {
    const TradeResult result = ShopTrade::sell(sales, tradeMode(), false);
    reportResult(result);
    sold = result == TradeResult::Done;
    if (sold) SoundController::PlaySoundWithType(shop::kTradeSound);
  }
  refreshBag();
  // A completed sale saved the run with its report; any other answer saves it here.
  if (!sold) HeroManager::getInstance()->saveRunProgress();
}

void ShopFrameLayer::buyGoodsView(GoodsView* view, int count)
{
  GoodsData* goods = view ? view->getGoodsData() : nullptr;
  if (!goods) {
    refreshBag();
    return;
  }
  // The goods are still read in afterPurchase, when the stock may have let go of them.
  goods->retain();
  const ShopOffer offer = offerFor(goods);
  const TradeResult result = ShopTrade::buy(goods, count, offer, tradeMode(), stockSide());
  // Must come before afterPurchase: for too little money it looks up the wallet through the held
  // view, which afterPurchase may release.
  reportResult(result);
  if (result == TradeResult::Done) {
    SoundController::PlaySoundWithType(shop::kTradeSound);
    onPurchased(goods, count, offer);
  }
  // Handled apart from the other refusals, as the bag is not refreshed here.
  if (result == TradeResult::BadAmount) {
    // A price or amount out of range ends the purchase at once; the view goes back as it was.
    restoreHeldView();
    goods->release();
    return;
  }
  // Without room (or without a save) the view goes back as it was. Too little money, and in
  // some shops a locked goods, end as a purchase does: the row shows the stock again.
  const bool putBack = result == TradeResult::BagFull || result == TradeResult::SaveFailed ||
                       (result == TradeResult::Locked && !lockedBuyRedrawsRow());
  if (putBack) {
    restoreHeldView();
  } else {
    afterPurchase(view, goods);
  }
  goods->release();
  refreshBag();
}

// A stack with units left keeps its view: buying 2 of 5 redraws it with 3 and puts it back.
// Otherwise the view goes and the row is rebuilt from the stock. A purchase refused for lack of
// money also passes through here, with its count unchanged.
void ShopFrameLayer::afterPurchase(GoodsView* view, GoodsData* goods)
{
  if (goods->getGoodsKind() != 0 && goods->getHaveNum() > 0) {
    view->refreshView();
    restoreHeldView();
    return;
  }
  // Drops the frame's reference, and the next line the parent's; the callers' own retain is what
  // keeps the view valid until they are finished.
  releaseHeld();
  view->removeFromParent();
  reloadRow(rowType());
  dismissSelectSpine();
  clearDetail();
}

void ShopFrameLayer::sellGoodsView(GoodsView* view, int count)
{
  GoodsData* goods = view ? view->getGoodsData() : nullptr;
  // Locked goods are not sold; the view returns, and the run is saved as after other refused
  // sales.
  if (!goods || goods->getLock()) {
    restoreHeldView();
    refreshBag();
    HeroManager::getInstance()->saveRunProgress();
    return;
  }
  // Read before the sale, because the hero has to be dressed again if a worn piece went.
  const bool worn = goods->isWorn();
  const TradeResult result = ShopTrade::sell({{goods, count}}, tradeMode(), soulFireTrade());
  reportResult(result);
  if (result == TradeResult::Done) {
    if (worn) dressHeroAgain();
    SoundController::PlaySoundWithType(shop::kTradeSound);
  }
  // Done after a refusal too. The view is put back before the hold ends, since restoring needs
  // _heldView.
  restoreHeldView();
  releaseHeld();
  refreshBag();
  if (result != TradeResult::Done) HeroManager::getInstance()->saveRunProgress();
}

// Brings the hero's look and attributes in line with what is still worn. It takes this screen's
// hero node, or the dungeon run's hero if there is none; with neither, the status display is still
// refreshed.
void ShopFrameLayer::dressHeroAgain()
{
  auto* hero = dynamic_cast<Hero*>(getHeroNode());
  if (!hero) hero = DungeonRun::get().heldHero();
  if (hero) {
    hero->updateEquipView(EquipmentManager::getInstance()->getGoodsVec(kWornList));
    const HeroManager* heroes = HeroManager::getInstance();
    hero->setAppearance(heroes->modelEye, heroes->modelMouth, heroes->modelHelm, heroes->equipSwitch);
    hero->updateAttributes(false);
  } else {
    log("shop: the hero to dress again not found");
  }
  if (GameStatusLayer* status = GameStatusLayer::getInstance()) status->refreshAll();
}

// Remembers the result, saves the run after a completed trade and shows the matching tip. Results
// without a case of their own, such as a locked goods, end without a message.
void ShopFrameLayer::reportResult(TradeResult result)
{
  _lastResult = result;
  // A trade inside a run also writes the run's progress (nothing outside the dungeon scene).
  if (result == TradeResult::Done) HeroManager::getInstance()->saveRunProgress();
  switch (result) {
    case TradeResult::BagFull: showTip(shop::kTextBagFull); break;
    case TradeResult::SaveFailed: showTip(shop::kTextSaveFailed); break;
    case TradeResult::NotEnough:
      // Each wallet has its own answer; the shop knows which one was asked.
      if (_heldView && _heldView->getGoodsData()) {
        // The wallet is read from the held view's offer, so a shortage reported with no view held
        // shows no tip.
        switch (offerFor(_heldView->getGoodsData()).wallet) {
          case ShopWallet::Kind::Diamond: offerPurchaseShop(); break;
          case ShopWallet::Kind::DreamScore: showTip(shop::kTextNoDreamCrystals); break;
          case ShopWallet::Kind::SoulFire: showTip(shop::kTextNoSoulFire); break;
          case ShopWallet::Kind::Gold: showTip(shop::kTextNoGold); break;
        }
      }
      break;
    default: break;
  }
}

void ShopFrameLayer::showTip(int textId)
{
  if (auto* tip = TipsLayer::createSingle(text(textId), "", nullptr, "CENTER")) tip->show();
}

void ShopFrameLayer::offerPurchaseShop()
{
  // Copied into the callback, as the tip can still be answered after this screen has been
  // destroyed.
  auto alive = _frameAlive;
  auto* tip = TipsLayer::createNormal(text(shop::kTextNoDiamonds), "", [this, alive] {
    // The purchase shop opens on this screen and goes with it.
    if (!*alive) return;
    if (IapShopLayer* purchase = IapShopLayer::create()) {
      addChild(purchase, shop::kPurchaseShopZ);
    } else {
      log("shop: the purchase shop could not be opened");
    }
  }, nullptr, "CENTER");
  if (tip) tip->show();
}
