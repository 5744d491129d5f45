/*
 * Draws the paged warehouse grid and runs the sale of its next block. init builds the fixed parts
 * once; after that, setCurrentPage is the common way to refresh, enabling the buttons and having
 * showPage rebuild the goods views and lock overlays. New goods, a page click and a purchase all
 * end there. The number of blocks owned is read from GameController at each rebuild, so the grid
 * keeps no copy of it.
 */
#include "town/WareHouseBox.h"

#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "state/GameController.h"
#include "town/WarehouseSlots.h"
#include "ui/IapShopPresenter.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/base/String.h"

USING_NS_CC;

namespace {

const Color3B kBuyTextColour(138, 123, 98);

// Builds a menu item from three sprite frames, or returns null if one is missing, which the
// callers treat as "leave this button out".
MenuItemSprite* threeSprites(const std::string& normal, const std::string& selected, const std::string& disabled,
                             float scale, const ccMenuCallback& onClick)
{
  auto* up = Sprite::createWithSpriteFrameName(normal);
  auto* down = Sprite::createWithSpriteFrameName(selected);
  auto* off = Sprite::createWithSpriteFrameName(disabled);
  if (!up || !down || !off) return nullptr;
  for (Sprite* sprite : {up, down, off}) sprite->setScale(scale);
  // Centres the pressed picture on the normal one. With widths 100 and 80 at scale 0.9 it moves
  // right by 20 * 0.9 / 2 = 9 points; equal sizes give 0.
  down->setPosition((up->getContentSize().width - down->getContentSize().width) * scale / 2,
                    (up->getContentSize().height - down->getContentSize().height) * scale / 2);
  return MenuItemSprite::create(up, down, off, onClick);
}

}  // namespace

WareHouseBox* WareHouseBox::create(WareHouseBoxListener* listener)
{
  auto* box = new (std::nothrow) WareHouseBox();
  if (box && box->init(listener)) {
    box->autorelease();
    return box;
  }
  delete box;
  return nullptr;
}

bool WareHouseBox::init(WareHouseBoxListener* listener)
{
  if (!Node::init()) return false;
  _listener = listener;
  for (const char* sheet : {"ui_camp_warehouse.plist", "game_general_bag.plist", "general_ui_unknownItemPanel.plist",
                            "general_ui_symbol.plist"}) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
  }
  // The lock layer must exist before setCurrentPage, because showPage empties it without a null
  // test. At 99 it covers the goods, which are added at 0, and stays under the page buttons at
  // 100.
  _lockLayer = Node::create();
  _lockLayer->setName("LockLayer");
  addChild(_lockLayer, 99);
  initBackground();
  initPageButtons();
  setCurrentPage(1);
  return true;
}

// Reports the background's size instead of the node's own, so the owner can place the grid by its
// picture. The static zero is there because a reference is returned.
const Size& WareHouseBox::getContentSize() const
{
  static const Size kNone = Size::ZERO;
  return _background ? _background->getContentSize() : kNone;
}

// Slots are numbered within one page, left to right and then downwards. With the background at (0,
// 0) and a slot 90 points square, slot 0 is centred at (-190, 185) and slot 1, one pitch on, at
// (-92, 185).
Vec2 WareHouseBox::slotCentre(int slot) const
{
  const Vec2 origin = _background ? _background->getPosition() : Vec2::ZERO;
  const float x0 = origin.x - 235;
  const float y0 = origin.y + 230;
  const int column = slot % WarehouseSlots::kColumns;
  const int row = slot / WarehouseSlots::kColumns;
  return Vec2(x0 + _slotSize.width / 2 + kSlotPitch * column, y0 - _slotSize.height / 2 - kSlotPitch * row);
}

// One block is 196 points high, two rows of kSlotPitch. With the background at (0, 0), blocks 0, 1
// and 2 start at y 238, 42 and -154.
Vec2 WareHouseBox::blockTopLeft(int block) const
{
  const Vec2 origin = _background ? _background->getPosition() : Vec2::ZERO;
  return Vec2(origin.x - 235 - 11, origin.y + 230 + 8 - 196 * block);
}

void WareHouseBox::initBackground()
{
  _background = Sprite::createWithSpriteFrameName("ui_warehouse_bg.png");
  if (!_background) return;
  addChild(_background);
  // The slot size has to be known before the loop, since slotCentre uses it to place each frame.
  if (auto* probe = Sprite::createWithSpriteFrameName("ui_warehouse_box.png")) _slotSize = probe->getContentSize();
  for (int slot = 0; slot < WarehouseSlots::kSlotsPerPage; ++slot) {
    auto* frame = Sprite::createWithSpriteFrameName("ui_warehouse_box.png");
    if (!frame) continue;
    frame->setPosition(slotCentre(slot));
    addChild(frame);
  }
}

// Rebuilds the whole row, because a purchase can change the number of pages. The new buttons all
// start enabled, so setCurrentPage must follow to mark the open page.
void WareHouseBox::initPageButtons()
{
  for (Menu* menu : _pageButtons) menu->removeFromParentAndCleanup(true);
  _pageButtons.clear();
  if (!_background) return;
  const int pages = WarehouseSlots::shownPages(GameController::getInstance()->getWarehousePageCount());
  auto* probe = Sprite::createWithSpriteFrameName("ui_btn_equipment_page1_2.png");
  const Size button = probe ? probe->getContentSize() : Size(60, 60);
  // Example: three buttons 60 wide with gaps of 5 make a row of 190, so their centres lie at -65,
  // 0 and 65 from the background's centre.
  const float row = button.width * pages + 5 * (pages - 1);
  const Vec2 centre = _background->getPosition();
  const Size background = _background->getContentSize();
  for (int i = 0; i < pages; ++i) {
    const std::string normal = StringUtils::format("ui_btn_equipment_page%d_0.png", i + 1);
    const std::string disabled = StringUtils::format("ui_btn_equipment_page%d_2.png", i + 1);
    MenuItemSprite* item = threeSprites(normal, normal, disabled, 0.9f, [this](Ref* sender) { clickPage(sender); });
    if (!item) continue;
    // The tag counts from 0 while pages count from 1; clickPage adds the 1 back and setCurrentPage
    // takes it off.
    item->setTag(i);
    auto* menu = Menu::createWithItem(item);
    menu->setName(StringUtils::format("WarehousePage%d", i + 1));
    menu->setPosition(centre.x - row / 2 + button.width / 2 + (button.width + 5) * i,
                      centre.y - background.height / 2 + button.height / 2 + 45);
    addChild(menu, 100);
    _pageButtons.pushBack(menu);
  }
}

// The open page's button is disabled, which also gives it its third picture. The page is rebuilt
// even when the number is unchanged, so callers use this as a refresh. The listener is not told
// here, only in clickPage.
void WareHouseBox::setCurrentPage(int page)
{
  _currentPage = page;
  for (Menu* menu : _pageButtons) {
    auto* item = static_cast<MenuItem*>(menu->getChildren().at(0));
    item->setEnabled(item->getTag() != page - 1);
  }
  showPage(page);
}

void WareHouseBox::showPage(int page)
{
  for (GoodsView* view : _adapter) view->removeFromParentAndCleanup(true);
  _lockLayer->removeAllChildren();
  _adapter.clear();
  // Both pointers refer to children of the lock layer that were just removed, so they must not
  // outlive this point. They stay null when the page has no block for sale.
  _buyItem = nullptr;
  _priceLabel = nullptr;
  const int first = WarehouseSlots::kSlotsPerPage * (page - 1);
  // Example: with 42 goods, page 2 runs from 30 to 41 and fills slots 0 to 11. On a page past the
  // last goods the loop does not run at all.
  const int last = std::min(WarehouseSlots::kSlotsPerPage * page, static_cast<int>(_goods.size()));
  for (int k = first; k < last; ++k) {
    GoodsView* view = GoodsView::create(_goods.at(k), nullptr);
    if (!view) continue;
    view->registerTouchListener();
    view->setPanelMode(true);
    view->setScale(0.9f);
    view->setPosition(slotCentre(k % WarehouseSlots::kSlotsPerPage));
    addChild(view);
    _adapter.pushBack(view);
  }
  // Despite the getter's name this is a count of blocks, not of grid pages; initPageButtons turns
  // it into pages through shownPages.
  const int blocks = GameController::getInstance()->getWarehousePageCount();
  for (int block = 0; block < WarehouseSlots::kBlocksPerPage; ++block) {
    const WarehouseSlots::Block state = WarehouseSlots::blockState(page, block, blocks);
    if (state == WarehouseSlots::Block::Bought) continue;
    const Vec2 topLeft = blockTopLeft(block);
    if (state == WarehouseSlots::Block::Locked) {
      auto* cover = Sprite::createWithSpriteFrameName("ui_warehouse_occlude.png");
      if (!cover) continue;
      cover->setName(StringUtils::format("LockedBlock%d", block));
      // Anchored at its top left corner, so the cover can take the block's corner directly. The
      // buy item below is placed by its centre instead.
      cover->setAnchorPoint(Vec2(0, 1));
      cover->setPosition(topLeft);
      _lockLayer->addChild(cover);
      continue;
    }
    _buyItem = threeSprites("ui_warehouse_occlude.png", "ui_warehouse_occlude.png", "ui_warehouse_occlude.png", 1,
                            [this](Ref*) { clickBuyBagPage(); });
    if (!_buyItem) continue;
    _buyItem->setTag(block);
    const Size cover = _buyItem->getContentSize();
    auto* menu = Menu::createWithItem(_buyItem);
    menu->setName("BuyBlock");
    const Vec2 centre(topLeft.x + cover.width / 2, topLeft.y - cover.height / 2);
    menu->setPosition(centre);
    _lockLayer->addChild(menu);
    if (auto* lock = Sprite::createWithSpriteFrameName("ui_general_lock.png")) {
      lock->setPosition(topLeft.x + cover.width - 7, topLeft.y - 10);
      _lockLayer->addChild(lock, 1);
    }
    auto* buy = Label::createWithBMFont("font_text_content.fnt", LocalString::getLocalString(std::to_string(kBuyText)));
    buy->setAnchorPoint(Vec2(1, 0.5f));
    buy->setColor(kBuyTextColour);
    buy->setScale(0.7f);
    // The line is built outwards from the block's centre: the text ends 2 points left of it, the
    // diamond starts 2 points right, and the price follows after a gap of 5. With a diamond 30
    // wide the price starts at +37, without one at +2.
    buy->setPosition(centre.x - 2, centre.y);
    _lockLayer->addChild(buy, 1);
    auto* diamond = Sprite::createWithSpriteFrameName("symbol_gaming_diamond.png");
    float priceX = centre.x + 2;
    if (diamond) {
      diamond->setAnchorPoint(Vec2(0, 0.5f));
      diamond->setPosition(centre.x + 2, centre.y);
      _lockLayer->addChild(diamond, 1);
      priceX += diamond->getContentSize().width + 5;
    }
    _priceLabel = Label::createWithBMFont("font_text_content.fnt", "x" + std::to_string(WarehouseSlots::nextBlockPrice(blocks)));
    _priceLabel->setName("BlockPrice");
    _priceLabel->setAnchorPoint(Vec2(0, 0.5f));
    _priceLabel->setScale(0.6f);
    _priceLabel->setPosition(priceX, centre.y);
    _lockLayer->addChild(_priceLabel, 1);
  }
}

void WareHouseBox::setGoodsList(const Vector<GoodsData*>& goods)
{
  _goods.clear();
  _setAside.clear();
  // Worn goods are held apart, so they take no slot and do not shift the page arithmetic.
  for (GoodsData* each : goods) (each->isWorn() ? _setAside : _goods).pushBack(each);
  setCurrentPage(_currentPage);
}

void WareHouseBox::clickPage(Ref* sender)
{
  SoundController::PlaySoundWithType(kClickSound);
  setCurrentPage(static_cast<Node*>(sender)->getTag() + 1);
  // Told last, so the listener finds the new page's views in getAdapter().
  if (_listener) _listener->onWareHousePageChanged();
}

void WareHouseBox::clickBuyBagPage()
{
  SoundController::PlaySoundWithType(kClickSound);
  const int price = WarehouseSlots::nextBlockPrice(GameController::getInstance()->getWarehousePageCount());
  const std::string ask = StringUtils::format(LocalString::getLocalString(std::to_string(kAskText)).c_str(), price);
  // Paired with the release in the exit callback: the dialog's lambdas hold a plain pointer to
  // this grid, so neither half can be dropped alone.
  retain();
  // The price is captured by value, so the purchase is tried at the amount the player was shown.
  TipsLayer* dialog = TipsLayer::createNormal(ask, "", [this, price] { confirmPurchase(price); }, nullptr, "CENTER");
  // The grid stays alive until the dialog has gone.
  dialog->setOnExitCallback([this] { release(); });
  dialog->show();
}

void WareHouseBox::confirmPurchase(int price)
{
  if (WarehouseSlots::buyNextBlock(price) == WarehouseSlots::Purchase::NotEnoughDiamonds) {
    TipsLayer::createNormal(LocalString::getLocalString(std::to_string(kNoDiamondsText)), "",
                            [] { IapShopPresenter::open(nullptr); }, nullptr, "CENTER")
        ->show();
  }
  // Runs after every outcome. A sold block may bring a new page button, and the page itself must
  // show the next block and its price.
  initPageButtons();
  setCurrentPage(_currentPage);
}
