/*
 * Draws the bag as a grid of cells with a row of page buttons, and sells further pages. Goods
 * arrive through setGoodsList, which splits them into worn and unworn lists; showPage then picks
 * from the lists and lays goods views over the fixed cells. selectPage updates only the buttons
 * and the current page number, so a page change calls both. The background's position and size
 * anchor the grid and the buttons, which is why it is made before them. Buying a page goes through
 * a confirm dialog to buyPage, which charges, rebuilds the buttons and restores the selection.
 */
#include "items/BagBox.h"
#include "services/EventAnalytics.h"

#include "data/HeaderStringConstants.h"
#include "data/SaveAction.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "net/ScreenKind.h"
#include "state/GameController.h"
#include "ui/FrameButton.h"
#include "ui/GuideHooks.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

// The analytics code of a bought bag page.
constexpr int kBagPageLogCode = 7;
constexpr int kDestroyEffectZOrder = 999;
constexpr float kGridTopInset = 85.0f;
constexpr float kTabletScaleX = 1.15f;
constexpr float kPressedScale = 1.1f;

}  // namespace

BagBox* BagBox::create(BagBoxListener* listener, int style, int firstPage)
{
  auto* box = new (std::nothrow) BagBox();
  if (box && box->myInit(listener, style, firstPage)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

BagBox::~BagBox() = default;

bool BagBox::myInit(BagBoxListener* listener, int style, int firstPage)
{
  if (!Node::init()) return false;
  _listener = listener;
  _style = style;
  setName("BagBox");
  auto* frames = SpriteFrameCache::getInstance();
  frames->addSpriteFramesWithFile("game_general_bag.plist");
  frames->addSpriteFramesWithFile("card_ui.plist");
  createBackground();
  createPageButtons();
  // No goods are set yet, so the grid starts empty; setGoodsList later fills the page remembered
  // here.
  selectPage(firstPage);
  showPage(firstPage);
  return true;
}

void BagBox::createBackground()
{
  _background = Sprite::createWithSpriteFrameName(_style == 1 ? "ui_banner_itemlist_back.png" : "ui_banner_itemlist.png");
  Sprite* front = nullptr;
  if (_style == 1) {
    front = Sprite::createWithSpriteFrameName("ui_banner_itemlist_front.png");
    front->setName(kFrontName);
    auto* back = Sprite::createWithSpriteFrameName("ui_banner_itemlist_back1.png");
    back->setAnchorPoint(Vec2(0.5f, 1.0f));
    back->setPosition(front->getContentSize().width / 2, 0);
    front->addChild(back, -1);
  }
  // A tablet widens the list; the cells keep their size.
  if (isIPadScreen()) {
    _background->setScaleX(kTabletScaleX);
    if (front) front->setScaleX(kTabletScaleX);
  }
  // Siblings of equal z order draw in the order they are added: background, highlight, front, then
  // the cells. Moving one of these calls changes what covers what.
  addChild(_background);
  _highlight = Sprite::createWithSpriteFrameName("ui_banner_itemlist_highlight.png");
  _highlight->setPosition(_background->getPosition());
  _highlight->setScaleX(_background->getScaleX());
  _highlight->setVisible(false);
  addChild(_highlight);
  if (front) {
    front->setPosition(_background->getPosition());
    addChild(front);
  }
  _cellSize = SpriteFrameCache::getInstance()->getSpriteFrameByName("banner_itemlist_item.png")->getOriginalSize();
  for (int k = 0; k < kPerPage; ++k) {
    auto* cell = Sprite::createWithSpriteFrameName("banner_itemlist_item.png");
    cell->setPosition(cellPosition(k));
    addChild(cell);
  }
}

Vec2 BagBox::cellPosition(int indexOnPage) const
{
  const Size backgroundSize = _background->getContentSize();
  const float x0 = _background->getPositionX() - _cellSize.width * kColumns / 2;
  const float y0 = _background->getPositionY() + backgroundSize.height / 2 - kGridTopInset;
  // Index kColumns + 1 is row 1, column 1: with cells 100 wide and high, its centre lies 150 right
  // of x0 and 150 below y0. Nothing caps the row, which showPage relies on for the worn page.
  const int row = indexOnPage / kColumns;
  const int column = indexOnPage % kColumns;
  return Vec2(x0 + _cellSize.width / 2 + column * _cellSize.width, y0 - _cellSize.height / 2 - row * _cellSize.height);
}

const Size& BagBox::getContentSize() const
{
  // The bounding box includes the background's scale, so a background 1000 wide counts as 1150 on
  // a tablet. The result is stored in a member because the function returns a reference.
  _boxSize = _background ? _background->getBoundingBox().size : Size::ZERO;
  return _boxSize;
}

void BagBox::createPageButtons()
{
  // buyPage calls this again, so the former menus go first. The worn button is not in this list
  // and is made just once.
  for (Menu* menu : _pageButtons) menu->removeFromParentAndCleanup(true);
  _pageButtons.clear();
  const int owned = GameController::getInstance()->getBagPageCount();
  const Size box = getContentSize();
  const Vec2 origin = _background->getPosition();
  Node* previous = nullptr;
  if (_style == 1 && !_wornButton) {
    _wornButton = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_btn_equipment_pageequipped_0.png"),
                                         Sprite::createWithSpriteFrameName("ui_btn_equipment_pageequipped_0.png"),
                                         Sprite::createWithSpriteFrameName("ui_btn_equipment_pageequipped_1.png"),
                                         [this](Ref*) { clickEquippedPage(); });
    FrameButton::scaleCentred(_wornButton->getSelectedImage(), kPressedScale);
    auto* menu = Menu::create(_wornButton, nullptr);
    const Size size = _wornButton->getContentSize();
    menu->setPosition(origin.x - box.width / 2 + size.width / 2 + 86, origin.y + box.height / 2 - size.height / 2 - 17);
    addChild(menu);
  }
  if (_wornButton) previous = _wornButton->getParent();
  for (int i = 0; i < kMaxPages; ++i) {
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    if (i < owned) {
      const std::string page = std::to_string(i + 1);
      // The third image, the disabled one, marks the page being shown, since selectPage disables
      // that page's button.
      item = MenuItemSprite::create(Sprite::createWithSpriteFrameName("ui_btn_equipment_page" + page + "_0.png"),
                                    Sprite::createWithSpriteFrameName("ui_btn_equipment_page" + page + "_0.png"),
                                    Sprite::createWithSpriteFrameName("ui_btn_equipment_page" + page + "_2.png"),
                                    [this](Ref* sender) { clickPage(sender); });
      FrameButton::scaleCentred(item->getSelectedImage(), kPressedScale);
      item->setTag(i);
      menu = Menu::create(item, nullptr);
    } else {
      item = FrameButton::create("ui_btn_equipment_pagelock_0.png", [this](Ref*) { clickBuyBagPage(); });
      menu = Menu::create(item, nullptr);
      // Locks are numbered on the menu: with 2 pages owned, the third button gets 1 and the fourth
      // 2. showBuyPageGuide looks for the 1; menus of owned pages keep the default tag, which is
      // not 1.
      menu->setTag(i - owned + 1);
    }
    item->setName("BagPage" + std::to_string(i + 1));
    const Size size = item->getContentSize();
    if (!previous) {
      menu->setPosition(origin.x - box.width / 2 + size.width / 2 + 30, origin.y + box.height / 2 - size.height / 2 - 17);
    } else {
      // Positions are centres, so with buttons 80 wide the next one lies 85 further right, a gap
      // of 5.
      menu->setPosition(previous->getPositionX() + size.width + 5, previous->getPositionY());
    }
    addChild(menu);
    _pageButtons.pushBack(menu);
    previous = menu;
  }
}

void BagBox::showBuyPageGuide()
{
  if (GameController::getInstance()->getBagPageCount() >= 2) return;
  for (Menu* menu : _pageButtons) {
    if (menu->getTag() != 1) continue;
    GuideHooks::showNoviceGuide(kBuyPageGuide, menu->getParent()->convertToWorldSpace(menu->getPosition()));
    return;
  }
}

void BagBox::selectPage(int page)
{
  _currentPage = page;
  const int owned = GameController::getInstance()->getBagPageCount();
  for (ssize_t i = 0; i < _pageButtons.size(); ++i) {
    auto* item = static_cast<MenuItem*>(_pageButtons.at(i)->getChildren().front());
    // Owned pages and the first lock are enabled, so pages are bought in order: with 2 owned,
    // indexes 0 to 2 react and later locks do not.
    item->setEnabled(i <= owned);
  }
  if (page == kWornPage) {
    if (_wornButton) _wornButton->setEnabled(false);
    return;
  }
  if (_wornButton) _wornButton->setEnabled(true);
  if (page >= 1 && page <= static_cast<int>(_pageButtons.size())) {
    static_cast<MenuItem*>(_pageButtons.at(page - 1)->getChildren().front())->setEnabled(false);
  }
}

void BagBox::showPage(int page)
{
  for (GoodsView* view : _adapter) view->removeFromParentAndCleanup(true);
  _adapter.clear();
  std::vector<GoodsData*> shown;
  if (_style == 1 && page == kWornPage) {
    for (GoodsData* goods : _wornGoods) shown.push_back(goods);
  } else if (page == kAllGoodsPage) {
    // More than the grid would run below the screen; those goods are on the numbered pages.
    const ssize_t end = std::min<ssize_t>(kPerPage, _allGoods.size());
    for (ssize_t k = 0; k < end; ++k) shown.push_back(_allGoods.at(k));
  } else if (page >= 1) {
    // Page 1 covers indexes 0 to kPerPage - 1, page 2 the next kPerPage. For a page past the last
    // goods, first is not below end and the loop adds nothing.
    const ssize_t first = static_cast<ssize_t>(kPerPage) * (page - 1);
    const ssize_t end = std::min<ssize_t>(static_cast<ssize_t>(kPerPage) * page, _bagGoods.size());
    for (ssize_t k = first; k < end; ++k) shown.push_back(_bagGoods.at(k));
  }
  for (size_t k = 0; k < shown.size(); ++k) {
    GoodsView* view = GoodsView::create(shown[k], nullptr);
    // A view that cannot be made leaves its cell empty; the goods after it keep their places.
    if (!view) continue;
    view->setScale(kViewScale);
    // The worn page may hold more than a page of cells; the rows simply go on below.
    view->setPosition(cellPosition(static_cast<int>(k)));
    addChild(view);
    _adapter.pushBack(view);
  }
}

void BagBox::setGoodsList(const Vector<GoodsData*>& goods)
{
  _allGoods = goods;
  _bagGoods.clear();
  _wornGoods.clear();
  for (GoodsData* each : goods) {
    if (each->isWorn()) _wornGoods.pushBack(each);
    else _bagGoods.pushBack(each);
  }
  // The current page is drawn again rather than reset, so the player stays on it when the goods
  // change.
  selectPage(_currentPage);
  showPage(_currentPage);
}

void BagBox::setHighlightVisible(bool visible) { _highlight->setVisible(visible); }

void BagBox::showDestroyEffect()
{
  // At most one effect exists at a time; without this a second call would lose the pointer to a
  // looping animation.
  removeDestroyEffect();
  _destroyEffect = spine::SkeletonAnimation::createWithFile("fx_itemdestroy_line.json", "fx_itemdestroy_line.atlas", 1.0f);
  if (!_destroyEffect) return;
  _destroyEffect->setAnimation(0, "fx_itemdestroy_line", true);
  _destroyEffect->setPosition(_background->getPosition());
  _destroyEffect->setTimeScale(2.0f);
  _destroyEffect->setScaleX(_background->getScaleX());
  addChild(_destroyEffect, kDestroyEffectZOrder);
}

void BagBox::removeDestroyEffect()
{
  if (!_destroyEffect) return;
  _destroyEffect->removeFromParentAndCleanup(true);
  _destroyEffect = nullptr;
}

void BagBox::clickPage(Ref* sender)
{
  SoundController::PlaySoundWithType(kClickSound);
  // The tag set in createPageButtons counts from 0, page numbers from 1.
  const int page = static_cast<Node*>(sender)->getTag() + 1;
  selectPage(page);
  showPage(page);
  if (_listener) _listener->onBagBoxPageChanged();
}

void BagBox::clickEquippedPage()
{
  SoundController::PlaySoundWithType(kClickSound);
  selectPage(kWornPage);
  showPage(kWornPage);
  if (_listener) _listener->onBagBoxPageChanged();
}

int BagBox::pagePrice(int ownedPages)
{
  // The argument is the number of pages owned and the price is for the next one: 500 with 1 owned,
  // which buyPage takes in gold, then 1000 with 2 and 3000 with 3 or 4, taken in diamonds.
  switch (ownedPages) {
    case 1: return 500;
    case 2: return 1000;
    case 3:
    case 4: return 3000;
    default: return 1000;
  }
}

const char* BagBox::pageQuestionId(int ownedPages) { return ownedPages == 1 ? "700054" : "700020"; }

int BagBox::goldMode()
{
  const int mode = GameController::getInstance()->getChooseVornMode();
  // Mode 2 applies only in a dungeon; elsewhere it is read as 1. buyPage uses this one result for
  // both the balance check and the charge.
  return (mode == 2 && !EquipmentManager::inDungeon()) ? 1 : mode;
}

void BagBox::clickBuyBagPage()
{
  SoundController::PlaySoundWithType(kClickSound);
  const int owned = GameController::getInstance()->getBagPageCount();
  const int price = pagePrice(owned);
  const std::string question = SafeFormat::fill(LocalString::getLocalString(pageQuestionId(owned)), {std::to_string(price)});
  retain();
  auto* dialog = TipsLayer::createNormal(
      question, "", [this, owned, price] { buyPage(owned, price); }, nullptr, "CENTER");
  dialog->setName("BagBuyPageDialog");
  // The box stays alive for the dialog's confirm.
  dialog->setOnExitCallback([this] { release(); });
  dialog->show();
}

bool BagBox::buyPage(int ownedPages, int price)
{
  if (ownedPages >= kMaxPages) return false;
  GameController* state = GameController::getInstance();
  SaveAction purchase;  // the page and its price: one commit
  if (ownedPages == 1) {
    const int mode = goldMode();
    // A price of 0 or less is refused like a lack of gold. The check comes before any change, so a
    // refusal leaves pages and balance as they were.
    if (price <= 0 || state->getGold(mode) < price) {
      TipsLayer::createSingle(LocalString::getLocalString("700019"), "", nullptr, "CENTER")->show();
      return false;
    }
    state->setBagPageCount(ownedPages + 1);
    state->addGold(mode, -price);
  } else {
    if (price <= 0 || state->getDiamond(kSaveDatabaseName) < price) {
      // Confirming this dialog only opens the shop; the page is not bought and has to be asked for
      // again.
      TipsLayer::createNormal(
          LocalString::getLocalString("700028"), "", [] { IapShopPresenter::open(nullptr); }, nullptr, "CENTER")
          ->show();
      return false;
    }
    state->setBagPageCount(ownedPages + 1);
    state->addDiamond(-price);
  }
  logPropBuy(kBagPageLogCode, 1, price);
  // A lock has become a page button, so the row is rebuilt. The new buttons start enabled, and
  // selectPage must follow to switch off the further locks and mark the current page.
  createPageButtons();
  selectPage(_currentPage);
  return true;
}
