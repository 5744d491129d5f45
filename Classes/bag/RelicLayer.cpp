/*
 * Runs the relic purchase screen, from looking up the offer to granting the goods. init() finds
 * the offer and refreshView() turns its rewards into cells; tapping a cell opens a detail panel,
 * whose button flips that cell's check mark and rebuilds the panel. The check marks are the shared
 * state from which the count, the buttons and the purchase text are derived. buy() confirms an
 * incomplete choice, then pay() checks the bag, spends coupons, records the goods as due and
 * grants them. While _paying is set, further buying and closing by an outside tap are blocked.
 */
#include "bag/RelicLayer.h"

#include "bag/RelicCell.h"
#include "bag/UnknownItemPanelLayer.h"
#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/MultifunctionControlManager.h"
#include "state/GameController.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"
#include "ui/SoundController.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"
#include "web/CouponRefund.h"
#include "web/WebRequestController.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <cstdlib>
#include <ctime>

USING_NS_CC;

namespace {

constexpr const char* kSheets[] = {"vorn_relic.plist", "vorn_relic_btn.plist", "general_equip_detail.plist",
                                   "general_ui_unknownItemPanel.plist", "ui_mainScene_sheet.plist"};
constexpr const char* kFont = "font_text_content.fnt";
constexpr const char* kNumberFont = "font-gaming.fnt";
const Color3B kTextColour(57, 42, 4);
constexpr int kGoodsMode = 1;
// The centre of the list's column, left of the detail panel.
constexpr float kColumnX = 182;

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// A button image with the price written on it.
Sprite* priceImage(const char* frame, int price, const Color3B& colour)
{
  auto* image = Sprite::createWithSpriteFrameName(frame);
  auto* label = Label::createWithBMFont(kNumberFont, std::to_string(price));
  label->setColor(colour);
  label->setPosition(95, image->getContentSize().height / 2 - 4);
  image->addChild(label);
  return image;
}

MenuItemSprite* scaledButton(const char* normal, const char* disabled, const ccMenuCallback& callback)
{
  auto* pressed = Sprite::createWithSpriteFrameName(normal);
  pressed->setScale(1.1f);
  // The pressed image grows by 10% from its lower left corner, so moving it back 5% keeps it
  // centred: a width of 100 becomes 110, starting at -5.
  pressed->setPosition(-pressed->getContentSize().width * 0.05f, -pressed->getContentSize().height * 0.05f);
  return MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal), pressed, Sprite::createWithSpriteFrameName(disabled),
                                callback);
}

}  // namespace

RelicLayer* RelicLayer::create(const std::string& relicKey, CloseCallback onClose)
{
  auto* layer = new (std::nothrow) RelicLayer();
  if (layer && layer->init(relicKey, std::move(onClose))) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

RelicLayer::RelicLayer()
{
  // Table and sheets are loaded here because init() needs both, for the offer and for its sprites.
  _relicTable = FileUtils::getInstance()->getValueMapFromFile("relic.plist");
  for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

RelicLayer::~RelicLayer() = default;

// Compares the key's first two pieces as text with an entry's mode and layerLimit; the third piece
// just has to exist. For "2;5;x" the entry with mode 2 and layerLimit 5 is taken. A malformed or
// unmatched key returns empty rewards and the default price of 100, while a matched entry without
// Coupon costs 0.
RelicLayer::Offer RelicLayer::findOffer(const ValueMap& table, const std::string& relicKey)
{
  Offer offer;
  const std::vector<std::string> pieces = GameController::split(relicKey, ";");
  if (pieces.size() != 3) return offer;
  for (const auto& [key, value] : table) {
    // Values that are not maps are skipped, since asValueMap() needs a map.
    if (value.getType() != Value::Type::MAP) continue;
    const ValueMap& entry = value.asValueMap();
    const auto mode = entry.find("mode");
    const auto limit = entry.find("layerLimit");
    if (mode == entry.end() || limit == entry.end()) continue;
    if (mode->second.asString() != pieces[0] || limit->second.asString() != pieces[1]) continue;
    const auto rewards = entry.find("Rewards");
    const auto coupon = entry.find("Coupon");
    offer.rewards = rewards == entry.end() ? std::string() : rewards->second.asString();
    offer.price = coupon == entry.end() ? 0 : coupon->second.asInt();
    return offer;
  }
  return offer;
}

float RelicLayer::contentHeight(int cells)
{
  // Integer division plus one gives the rows allowed for: 5 cells give 94 * 3 + 14 = 296, while 2
  // cells give 202 and are raised to the view's 288.
  const float height = cells > 0 ? kCellStep * static_cast<float>(cells / 2 + 1) + 14 : 10;
  return std::max(height, kListHeight);
}

bool RelicLayer::init(const std::string& relicKey, CloseCallback onClose)
{
  if (!Layer::init()) return false;
  _onClose = std::move(onClose);
  auto* listener = EventListenerTouchOneByOne::create();
  // Claiming and swallowing touches makes the screen modal; the cells and menus are above it in
  // the scene graph and get their touches first.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
  listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
  listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
  _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);

  const Size win = Director::getInstance()->getWinSize();
  addChild(LayerColor::create(Color4B(0, 0, 0, 150), win.width, win.height));
  _background = Sprite::createWithSpriteFrameName("ui_relic_bg_01.png");
  // RelicCell climbs its parents to this name to place the list window; without it every cell
  // refuses touches.
  _background->setName(RelicCell::kBackgroundName);
  _background->setPosition(win.width / 2, win.height / 2);
  addChild(_background);
  // The offer must be known before the buy button writes its price and refreshView() reads its
  // rewards.
  _offer = findOffer(_relicTable, relicKey);

  const Size bg = _background->getContentSize();
  auto* title = Label::createWithBMFont(kFont, text(kTitleText), TextHAlignment::CENTER, 278);
  title->setName("relicTitle");
  title->setScale(0.88f);
  title->setColor(kTextColour);
  // Over the list's column, with the subtitle and the count: the detail panel takes the right half.
  title->setPosition(kColumnX, 790);
  _background->addChild(title, 1);
  auto* subtitle = Label::createWithBMFont(kFont, "(" + text(kSubtitleText) + ")", TextHAlignment::CENTER, 196);
  subtitle->setName("relicSubtitle");
  subtitle->setScale(0.6f);
  subtitle->setColor(kTextColour);
  subtitle->setAnchorPoint(Vec2(0.5f, 0));
  subtitle->setPosition(kColumnX, 736);
  _background->addChild(subtitle, 1);
  _countLabel = Label::createWithBMFont(kFont, "");
  _countLabel->setName("relicCount");
  _countLabel->setScale(0.7f);
  _countLabel->setColor(kTextColour);
  _countLabel->setPosition(kColumnX, 397);
  _background->addChild(_countLabel, 1);
  _countLabel->setString(SafeFormat::fill("%s %d/%d", {text(kCountText), "0", std::to_string(kMaxChosen)}));
  auto* box = Sprite::createWithSpriteFrameName("ui_relic_box.png");
  box->setPosition(bg.width / 2, 577);
  _background->addChild(box);

  // Each state needs its own image, because a node can have just one parent.
  _buyButton = MenuItemSprite::create(priceImage("ui_btn_relic_buy.png", _offer.price, Color3B(247, 254, 226)),
                                      priceImage("ui_btn_relic_buy.png", _offer.price, Color3B(247, 254, 226)),
                                      priceImage("ui_btn_relic_buy_gray.png", _offer.price, Color3B(232, 232, 232)),
                                      [this](Ref*) { buy(); });
  _buyButton->setName("relicBuy");
  // Nothing is chosen yet; showEquipView() enables the button as soon as a cell is marked.
  _buyButton->setEnabled(false);
  auto* buyMenu = Menu::createWithItem(_buyButton);
  buyMenu->setPosition(bg.width / 2, 222);
  _background->addChild(buyMenu, 1);
  refreshView();
  return true;
}

// Returns null when the manager makes no goods, and the caller skips that entry. The count stored
// here is read back by purchaseText(), so it is also the amount bought.
GoodsData* RelicLayer::makeGoods(int goodsId, int count) const
{
  GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(kGoodsMode, goodsId, false, true);
  if (!goods) return nullptr;
  goods->changeHaveNum(count);
  goods->setGoldPoint(true);
  return goods;
}

void RelicLayer::refreshView()
{
  // Fills the detail panel's place until the first cell is tapped.
  if (!_placeholder) {
    _placeholder = Sprite::createWithSpriteFrameName("ui_generalpanel_bg_01.png");
    _placeholder->setAnchorPoint(Vec2::ZERO);
    _placeholder->setPosition(_background->getContentSize().width / 2 - 31, 373);
    _background->addChild(_placeholder, 2);
  }
  if (_listView) _listView->removeFromParent();
  auto* container = Node::create();
  container->setAnchorPoint(Vec2(0, 1));
  _listView = extension::ScrollView::create(Size(kListWidth, kListHeight), container);
  _listView->setDirection(extension::ScrollView::Direction::VERTICAL);
  _listView->setDelegate(this);
  _listView->setPosition(82, 433);
  _background->addChild(_listView, 1);
  // Looked up by name so that rebuilding the list does not stack a second cover.
  if (!_background->getChildByName("relicListCover")) {
    auto* cover = Sprite::create("ui_relic_up.png");
    cover->setName("relicListCover");
    cover->setAnchorPoint(Vec2::ZERO);
    cover->setPosition(84, 432);
    _background->addChild(cover, 1);
  }
  const std::vector<std::string> entries = GameController::split(_offer.rewards, ";");
  if (!entries.empty()) {
    _selectEffect = spine::SkeletonAnimation::createWithFile("fx_itemlist_itemselect.json", "fx_itemlist_itemselect.atlas", 1);
    if (_selectEffect) {
      _selectEffect->setVisible(false);
      container->addChild(_selectEffect, 10);
    }
    _cells.clear();
  }
  for (const std::string& entry : entries) {
    const std::vector<std::string> pair = GameController::split(entry, ",");
    // An entry needs both id and count; anything shorter gets no cell.
    if (pair.size() < 2) continue;
    const int goodsId = std::atoi(pair[0].c_str());
    const int count = std::atoi(pair[1].c_str());
    GoodsData* goods = makeGoods(goodsId, count);
    if (!goods) continue;
    _goodsKept.pushBack(goods);
    // The cell's place is known once every cell is made: the tap reads it then.
    RelicCell* cell = RelicCell::create(goods, [this, goodsId, count, index = _cells.size()] {
      SoundController::PlaySoundWithType(kTapSound);
      // The index was captured before the cell was added, so it equals the cell's slot. Entries
      // skipped earlier take no slot and do not shift it.
      if (_selectEffect && index < _cells.size()) {
        _selectEffect->setVisible(true);
        _selectEffect->setPosition(_cells.at(index)->getPosition());
        _selectEffect->setAnimation(0, "equipmentchange", false);
      }
      if (GoodsData* shown = EquipmentManager::getInstance()->createGoodsData(kGoodsMode, goodsId, false, false)) {
        shown->changeHaveNum(count);
        shown->setGoldPoint(true);
        // The panel's button callbacks capture this pointer without owning it; the vector's
        // reference keeps the goods alive for them.
        _goodsKept.pushBack(shown);
        showEquipView(shown);
      }
    });
    if (!cell) continue;
    container->addChild(cell);
    _cells.pushBack(cell);
  }
  // The list is as tall as the cells made, two to a row from the container's top.
  const float height = contentHeight(static_cast<int>(_cells.size()));
  // Placement waits until the final height is known, because rows count down from the top. With
  // five cells the height is 296, so index 3 sits in column 1, row 1, at (144, 152).
  for (ssize_t index = 0; index < _cells.size(); ++index) {
    _cells.at(index)->setPosition(50 + kCellStep * static_cast<float>(index % 2), height - 50 - kCellStep * static_cast<float>(index / 2));
  }
  container->setContentSize(Size(kListWidth, height));
  _listView->setContentSize(Size(kListWidth, height));
  // The first row shows: the container's top at the view's top.
  _listView->setContentOffset(Vec2(0, kListHeight - height));
}

// Replaces the whole detail panel for the given goods and brings count and buttons up to date.
// Both buttons use the same callback, which flips the cell's mark and calls this method again, so
// the new panel is built from the changed state.
void RelicLayer::showEquipView(GoodsData* goods)
{
  if (_placeholder) {
    _placeholder->removeFromParent();
    // Cleared because removal may free the sprite, and later calls test this pointer.
    _placeholder = nullptr;
  }
  if (_detailPanel) _detailPanel->removeFromParent();
  _detailPanel = UnknownItemPanelLayer::create(goods, false);
  if (!_detailPanel) return;
  _detailPanel->setPosition(_background->getContentSize().width / 2 - 31, 373);
  _background->addChild(_detailPanel, 2);
  RelicCell* own = nullptr;
  for (RelicCell* cell : _cells) {
    // Matched by id, since the panel shows a separate goods object rather than the cell's own.
    if (cell->getGoods()->getGoodsId() == goods->getGoodsId()) own = cell;
  }
  const int chosen = chosenCount();
  Sprite* frame = _detailPanel->getBackground();
  const auto flip = [this, own, goods](Ref*) {
    SoundController::PlaySoundWithType(kTapSound);
    if (own) own->switchSelected();
    showEquipView(goods);
  };
  _chooseButton = scaledButton("ui_btn_relic_select.png", "ui_btn_relic_select_gray.png", flip);
  _chooseButton->setName("relicChoose");
  _unchooseButton = scaledButton("ui_btn_relic_cancel.png", "ui_btn_relic_cancel.png", flip);
  _unchooseButton->setName("relicUnchoose");
  _chooseMenu = Menu::createWithItem(_chooseButton);
  _unchooseMenu = Menu::createWithItem(_unchooseButton);
  for (Menu* menu : {_chooseMenu, _unchooseMenu}) {
    menu->setPosition(frame ? Vec2(frame->getContentSize().width / 2, 54) : Vec2::ZERO);
    if (frame) {
      frame->addChild(menu, 5);
    } else {
      _detailPanel->addChild(menu, 5);
    }
  }
  const bool ownChosen = own && own->isSelected();
  // Both menus share one position, so exactly one of them is visible.
  _unchooseMenu->setVisible(ownChosen);
  _chooseMenu->setVisible(!ownChosen);
  _countLabel->setString(SafeFormat::fill("%s %d/%d", {text(kCountText), std::to_string(chosen), std::to_string(kMaxChosen)}));
  // At three chosen no more can be added, but an already chosen cell still offers its cancel
  // button.
  _chooseButton->setEnabled(chosen < kMaxChosen);
  _buyButton->setEnabled(chosen > 0);
}

int RelicLayer::chosenCount() const
{
  int chosen = 0;
  for (RelicCell* cell : _cells) chosen += cell->isSelected() ? 1 : 0;
  return chosen;
}

// Writes the chosen cells in the same form as the offer's rewards: two of goods 101 and one of 205
// give "101,2;205,1". An empty result means nothing is chosen.
std::string RelicLayer::purchaseText() const
{
  std::string purchase;
  for (RelicCell* cell : _cells) {
    if (!cell->isSelected()) continue;
    if (!purchase.empty()) purchase += ";";
    purchase += std::to_string(cell->getGoods()->getGoodsId()) + "," + std::to_string(cell->getGoods()->getHaveNum());
  }
  return purchase;
}

void RelicLayer::buy()
{
  SoundController::PlaySoundWithType(kTapSound);
  const int chosen = chosenCount();
  if (chosen == 0 || _paying) return;
  // A full choice goes straight to payment; with one chosen, the question first names the 2 picks
  // left.
  if (chosen >= kMaxChosen) {
    pay();
    return;
  }
  const std::string question = SafeFormat::fill(text(kPicksLeftText), {std::to_string(kMaxChosen - chosen)});
  if (TipsLayer* tip = TipsLayer::createNormal(question, "", [this] { pay(); }, nullptr, "CENTER")) tip->show();
}

// The bag's room first: coupons are asked for only when every chosen goods fits.
void RelicLayer::pay()
{
  const std::string purchase = purchaseText();
  Vector<GoodsData*> chosen;
  for (RelicCell* cell : _cells) {
    if (cell->isSelected()) chosen.pushBack(cell->getGoods());
  }
  // The confirmation can arrive after buy() has returned, so the choice is read and tested again
  // here.
  if (purchase.empty()) return;
  if (!EquipmentManager::getInstance()->hasBagSpaceFor(chosen)) {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::TEXT, 0, 0, text(kBagFullText));
    return;
  }
  _paying = true;
  // Keeps the layer alive until the reply, even if it leaves the scene. Each way out of the
  // callbacks below has to balance this with one release().
  retain();
  WebRequestController::getInstance()->addCoupon(
      -std::abs(_offer.price), "",
      [this, purchase](bool spent) {
        _paying = false;
        if (!spent) {
          release();
          return;
        }
        // Paid: the goods are due before anything is granted, so a kill keeps them owed.
        static int serial = 0;
        // The serial keeps two purchases within one second apart, ending in ":1" and ":2" for
        // example.
        const std::string source = "relic:" + std::to_string(static_cast<long long>(std::time(nullptr))) + ":" + std::to_string(++serial);
        MultifunctionControlManager* grants = MultifunctionControlManager::getInstance();
        if (!grants->addDueReward(source, purchase)) {
          cocos2d::log("relic: the paid goods could not be saved as due");
          // The reference taken above is passed on: returnCoupons() releases it in its own
          // callback.
          returnCoupons();
          return;
        }
        grants->grantDue(source, [this](bool) {
          // Closing detaches the layer from its parent, so release() must come last.
          close(true);
          release();
        }, MultifunctionControlManager::kGrantAndView, false);
      },
      [this] {
        // The screen stays open here with its choice intact, and buying is possible again.
        _paying = false;
        release();
      });
}

void RelicLayer::returnCoupons()
{
  // The payment callback has already cleared the flag, so it is set again to block buying and
  // closing until the refund has ended.
  _paying = true;
  CouponRefund::giveBack(std::abs(_offer.price), [this] {
    _paying = false;
    release();
  });
}

void RelicLayer::close(bool bought)
{
  if (_onClose) _onClose(bought);
  // Clearing the callback means the owner is told at most once.
  _onClose = nullptr;
  removeFromParent();
}

Rect RelicLayer::panelBand() const
{
  const Size win = Director::getInstance()->getWinSize();
  const Rect bg = _background->getBoundingBox();
  const float bottom = bg.getMinY() + kBandInset;
  const float top = bg.getMaxY() - kBandInset;
  // The band is centred in the window and leaves out the top and bottom 120 points of the
  // background. In a window 640 wide it spans x from 45 to 595.
  return Rect(win.width / 2 - kBandWidth / 2, bottom, kBandWidth, top - bottom);
}

void RelicLayer::scrollViewDidScroll(extension::ScrollView*) {}

bool RelicLayer::onTouchBegan(Touch* touch, Event*)
{
  _touchStart = touch->getLocation();
  if (!panelBand().containsPoint(convertToNodeSpace(_touchStart))) _outside = true;
  return true;
}

void RelicLayer::onTouchMoved(Touch* touch, Event*)
{
  // A drag of 10 points or more no longer counts as a closing tap.
  if (touch->getLocation().distance(_touchStart) >= kTapTravel) _outside = false;
}

void RelicLayer::onTouchEnded(Touch* touch, Event*)
{
  // The release must lie outside the band as well, and a running payment keeps the screen open.
  if (!_outside || _paying || panelBand().containsPoint(convertToNodeSpace(touch->getLocation()))) return;
  close(false);
}
