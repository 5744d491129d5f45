/*
 * Fills the shared shop frame with one of three shops, chosen by a kind that is set at
 * construction and that most hooks branch on. The camp and ghost kinds draw rows from the lists
 * VornShopManager holds, so a stock has to be loaded before its row is drawn. The potion counter
 * has no stock: it keeps its own views in the top panel and drinks the held one through
 * PotionCounter. For a purchase, offerFor gives the price, stockSide the storing, and
 * afterPurchase brings the views in line. Video rewards and time answers arrive late, so they must
 * not touch a screen that is gone.
 */
#include "shop/CampShopLayer.h"

#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/runtime/RewardVideoPort.h"
#include "ui/GuideHooks.h"

#include "items/EquipmentManager.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "services/EventAnalytics.h"
#include "shop/PotionCounter.h"
#include "shop/ShopIds.h"
#include "shop/ShopRefresh.h"
#include "shop/ShopRefreshPanel.h"
#include "shop/VornShopManager.h"
#include "web/WebRequestController.h"
#include "data/DataController.h"
#include "data/GameSettings.h"
#include "data/RandomSource.h"
#include "ui/FrameButton.h"
#include "ui/LocalString.h"
#include "ui/SoundController.h"
#include "ui/RewardTips.h"
#include "ui/TipsFlutterManager.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

USING_NS_CC;

namespace {

std::string text(int id) { return LocalString::getLocalString(std::to_string(id)); }

// Marks the node under each potion that holds its price. refreshPotionViews looks it up by this
// tag and uses it unchecked, so every view put in _potionViews needs one.
constexpr int kPriceNodeTag = 10000;
constexpr int kSaleDialogZ = 9990;

}  // namespace

int CampShopLayer::amountDialogZ() const { return kSaleDialogZ; }

// The potion counter takes only the scale from here; createPotionNode sets its title's height
// itself.
ShopFrameLayer::TitleLook CampShopLayer::titleLook(int language) const
{
  if (language == shop::kEnglish || language == shop::kGerman) return {0.8f, 235};
  if (language == shop::kRussian) return {0.7f, 235};
  return {};
}

ShopFrameLayer::EmptyNoteLook CampShopLayer::emptyNoteLook(int language) const
{
  // Only the camp stock runs out: the ghost stock is full on every load.
  if (_kind != kCampShop) return {};
  if (language == shop::kEnglish) return {true, 0.9f, 0};
  if (language == shop::kGerman || language == shop::kRussian) return {true, 0.9f, 500};
  return {true, 1, 0};
}

void CampShopLayer::onPurchased(GoodsData* /*goods*/, int count, const ShopOffer& offer)
{
  // Only diamond purchases are logged, with the total rather than the unit price: 3 pieces at 20
  // diamonds log 60.
  if (offer.wallet == ShopWallet::Kind::Diamond && count > 0) logPropBuy(shop::kDiamondPurchaseCode, 1, offer.unitPrice * count);
}

// Gives null for a kind outside 1 to 3 or when init fails. The layer is autoreleased, so the
// caller must add it to a parent or retain it.
CampShopLayer* CampShopLayer::create(int kind)
{
  if (kind < kPotionCounter || kind > kGhostShop) return nullptr;
  auto* layer = new (std::nothrow) CampShopLayer(kind);
  if (layer && layer->init()) {
    layer->_LAYER_ID = "CampShopLayer";
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

CampShopLayer::~CampShopLayer()
{
  // A time request may still be open when the screen goes, so the controller must forget this
  // listener before the object dies. The flag cleared next is shared with the video callback,
  // which outlives the layer.
  WebRequestController::getInstance()->removeTimeServerListener(this);
  *_alive = false;
}

bool CampShopLayer::init()
{
  if (!ShopFrameLayer::init()) return false;
  // The other kinds ask for the server's time too while the camp stock's four hours run, so the
  // stored network time follows the server's clock.
  if (_kind != kCampShop &&
      ShopRefresh(ShopRefresh::Stock::Camp, ShopRefresh::gameClock()).elapsed() < ShopRefresh::kIntervalSeconds()) {
    WebRequestController::getInstance()->httpRequestTimeServer(this);
  }
  return true;
}

// The answer stored the server's time; these kinds show no countdown to redraw, and a failed
// request changes nothing.
void CampShopLayer::httpRequestTimeServerCallback(bool /*succeeded*/) {}

CampShopLayer* CampShopLayer::open(int kind, Node* parent, std::function<void()> onClosed)
{
  // Without a parent or with an unknown kind nothing is built, and onClosed never runs. Otherwise
  // the parent holds the layer and the caller gets a borrowed pointer.
  CampShopLayer* layer = parent ? create(kind) : nullptr;
  if (!layer) return nullptr;
  layer->setRemoveOnHide(true);
  layer->setCloseCallback(std::move(onClosed));
  parent->addChild(layer, shop::kScreenZ);
  return layer;
}

Node* CampShopLayer::createTopPanel()
{
  if (_kind == kPotionCounter) return createPotionNode();
  if (_kind == kGhostShop) {
    Node* node = createStockPanel(shop::kTextGhostTitle, "ui_vornshop_banner.png");
    // The ghost branch of reloadGoodsList loads the stock itself, so no load is needed before it,
    // unlike the camp shop below.
    reloadGoodsList(false);
    return node;
  }
  Node* node = createStockPanel(shop::kTextCampTitle, "ui_vornshop_banner.png");
  node->setName("campTopNode");
  // Must precede the first reloadGoodsList, which for the camp only draws what the manager already
  // holds.
  VornShopManager::getInstance()->loadCampShop();
  // Runs when the panel has refreshed the stock: the selection effect goes first, since the views
  // it belongs to are about to be replaced, then the new row slides in.
  _refreshPanel = ShopRefreshPanel::create(ShopRefresh::Stock::Camp, [this] {
    dismissSelectSpine();
    reloadGoodsList(true);
  });
  _refreshPanel->setOnRequest([this] {
    if (_emptyLabel) _emptyLabel->setVisible(false);
  });
  _refreshPanel->setOfferPurchaseShop([this] { offerPurchaseShop(); });
  node->addChild(_refreshPanel, 7);
  _refreshPanel->placeWaitCover(node);
  reloadGoodsList(false);
  // The node is passed explicitly because it has not been returned yet, so _topPanel need not
  // point to it.
  decorateTopNode(node);
  return node;
}

// Null for the potion counter, so callers must check. The lists belong to the manager.
ShopStock* CampShopLayer::stock()
{
  VornShopManager* shops = VornShopManager::getInstance();
  if (_kind == kCampShop) return &shops->getCampGoodsList();
  if (_kind == kGhostShop) return &shops->getGhostGoodsList();
  return nullptr;
}

SHOP_REFRESH_TYPE CampShopLayer::rowType() const
{
  return _kind == kGhostShop ? SHOP_REFRESH_SOUL_FIRE : SHOP_REFRESH_GOLD_FIRST;
}

// The ghost stock is loaded anew on each call and ignores slide. The camp stock is only redrawn,
// so changes to it must be made before the call. The potion counter has no row and does nothing.
void CampShopLayer::reloadGoodsList(bool slide)
{
  if (_kind == kGhostShop) {
    VornShopManager::getInstance()->loadGhostShop();
    reloadRow(SHOP_REFRESH_SOUL_FIRE);
    return;
  }
  if (_kind != kCampShop) return;
  reloadRow(slide ? SHOP_REFRESH_GOLD_FIRST_SLIDE : SHOP_REFRESH_GOLD_FIRST);
  decorateTopNode();
}

// Rebuilds the sale button and banner from the current state. It may be called any number of
// times, because the old nodes are found by name and removed first.
void CampShopLayer::decorateTopNode(Node* top)
{
  Node* panel = top ? top : _topPanel;
  if (!panel) return;
  const Size win = Director::getInstance()->getWinSize();
  for (const char* name : {"adMU", "discountSprite"}) {
    if (Node* old = panel->getChildByName(name)) old->removeFromParent();
  }
  if (RewardVideoPort::get().canPlay(kSaleVideoAdType)) {
    auto* item = FrameButton::create("ui_shop_btn_free.png", [this](Ref*) { handleADRefresh(); });
    auto* menu = Menu::createWithItem(item);
    menu->setName("adMU");
    menu->setPosition(win.width / 2 + 161 + 96, 448 - 116 - 18 + 40 - 127);
    panel->addChild(menu, 99);
  }
  const ShopStock& camp = VornShopManager::getInstance()->getCampGoodsList();
  // The first goods' discount stands for the whole stock. An empty stock, a missing price or a
  // discount of 0 counts as full price and shows no banner.
  int discount = shop::kFullPrice;
  if (!camp.goods.empty()) {
    const ShopPrice* price = camp.findPrice(camp.goods.at(0));
    if (price && price->discount != 0) discount = price->discount;
  }
  if (discount >= shop::kFullPrice) return;
  auto* banner = Sprite::createWithSpriteFrameName("ui_shop_banner_sale.png");
  banner->setName("discountSprite");
  banner->setPosition(win.width / 2 - 161 - 60, 448 - 116 - 18 + 34 - 127);
  panel->addChild(banner, 99);
  // The discount is kept in tenths, so 7 reads "70%".
  auto* label = Label::createWithBMFont("font_text_content.fnt", std::to_string(discount * 10) + "%");
  label->setColor(Color3B(255, 246, 246));
  label->setPosition(banner->getContentSize().width / 2, banner->getContentSize().height / 2 + 9);
  banner->addChild(label);
}

// Asks for the rewarded video and, once it is earned, puts the camp stock on sale and redraws what
// depends on the prices.
void CampShopLayer::handleADRefresh()
{
  // The reward may come after the screen closed: it then reaches nobody.
  auto alive = _alive;
  RewardVideoPort::get().play(kSaleVideoAdType, kSaleVideoPlacement, [this, alive] {
    if (!*alive) return;
    // The work waits on the layer's own scheduler, which drops it when the layer is cleaned up, so
    // the inner callback needs no check of the flag.
    scheduleOnce(
        [this](float) {
          // The discount has to be applied before the reload, because the row and the banner read
          // their prices from the stock.
          VornShopManager::getInstance()->applyCampDiscount(RandomSource::getInstance()->getRandomNum(5, 9));
          reloadGoodsList(false);
          dismissSelectSpine();
          clearDetail();
          decorateTopNode();
        },
        0.1f, "campSale");
  });
}

void CampShopLayer::nodeDidShow()
{
  if (_kind == kGhostShop) {
    GuideHooks::showNoviceGuide(kGhostGuide, Vec2::ZERO, nullptr);
    return;
  }
  if (_kind == kCampShop) showFirstVisitGuides();
}

// Ghost prices come from the goods alone. Camp prices are looked up in the stock, and goods
// without an entry get a default ShopPrice.
ShopOffer CampShopLayer::offerFor(GoodsData* goods)
{
  if (_kind == kGhostShop) return ShopTrade::ghostOffer(goods);
  const ShopStock* shown = stock();
  const ShopPrice* price = shown ? shown->findPrice(goods) : nullptr;
  return ShopTrade::campOffer(goods, price ? *price : ShopPrice{});
}

// The pair holds the SQL that stores a sold row and the step that updates the list in memory.
// Ghost purchases store nothing, as that stock is refilled on each load. The callbacks capture the
// manager, not the layer.
StockSide CampShopLayer::stockSide()
{
  VornShopManager* shops = VornShopManager::getInstance();
  if (_kind == kGhostShop) return {nullptr, nullptr};
  return {[shops](GoodsData* goods) { return shops->campRowSql(goods); },
          [shops](GoodsData* goods) { shops->campGoodsSold(goods); }};
}

// Gives the currency's code: 5 is soul fire, 3 diamonds, 2 gold. In the camp shop a gold price of
// 0 gives 3, one of 150 gives 2.
int CampShopLayer::detailPriceKind(GoodsData* goods) const
{
  if (_kind == kGhostShop) return 5;
  if (_kind == kPotionCounter) return 3;
  // The currency the purchase charges: gold whenever the goods has a gold price.
  return goods && goods->price < 1 ? 3 : 2;
}

int CampShopLayer::shopPriceOf(GoodsData* goods, int priceKind)
{
  // The potions' prices are the counter's own.
  if (_kind == kPotionCounter) return goods ? PotionCounter::getPotionPrice(goods->getGoodsId()) : 0;
  return ShopFrameLayer::shopPriceOf(goods, priceKind);
}

// Decides whether the bought goods' view stays. In each branch that removes it, the hold is
// released first, so that the frame does not keep a view that is already gone.
void CampShopLayer::afterPurchase(GoodsView* view, GoodsData* goods)
{
  if (_kind == kGhostShop) {
    // Every purchase brings the ghost stock back to its full count.
    releaseHeld();
    view->removeFromParent();
    reloadGoodsList(false);
    dismissSelectSpine();
    clearDetail();
    return;
  }
  // Goods of a kind other than 0 stay while pieces are left: with 3 left the view is refreshed and
  // put back, with 0 it goes and the row is redrawn.
  if (goods->getGoodsKind() != 0 && goods->getHaveNum() > 0) {
    view->refreshView();
    restoreHeldView();
    return;
  }
  releaseHeld();
  view->removeFromParent();
  reloadGoodsList(false);
  dismissSelectSpine();
  clearDetail();
}

void CampShopLayer::onClose()
{
  // The layer stays in the tree for another half second, then removes itself, which drops the
  // parent's reference.
  runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
}

std::vector<GoodsView*> CampShopLayer::shopViews() const
{
  // The potions sit in the top panel and not in the goods row, so the frame has to get them from
  // here.
  if (_kind == kPotionCounter) return _potionViews;
  return ShopFrameLayer::shopViews();
}

void CampShopLayer::handleTopTouchBegan(Touch* touch)
{
  // Only the camp shop creates a refresh panel; for the other kinds the pointer stays null and the
  // touch is ignored.
  if (_refreshPanel) (void)_refreshPanel->pressBegan(touch->getLocation());
}

bool CampShopLayer::handleTopTouchEnded(Touch* touch)
{
  return _refreshPanel && _refreshPanel->pressEnded(touch->getLocation());
}

// --- Potion counter ---

Node* CampShopLayer::createPotionNode()
{
  const Size win = Director::getInstance()->getWinSize();
  auto* node = Node::create();
  node->setContentSize(Size(win.width, 448));
  node->setAnchorPoint(Vec2(0.5f, 0));
  node->setPosition(win.width / 2, win.height - 448);
  node->setName("potionPanel");
  auto* banner = Sprite::createWithSpriteFrameName("ui_shop_banner_potion.png");
  banner->setPosition(win.width / 2, 224);
  node->addChild(banner);
  auto* title = Label::createWithBMFont("font_title.fnt", text(shop::kTextPotionTitle));
  title->setColor(Color3B(248, 239, 205));
  title->setName("title");
  title->setScale(titleLook(GameSettings::language()).scale);
  title->setPosition(win.width / 2, 235);
  node->addChild(title, 5);
  _potionViews.clear();
  int i = 0;
  for (const PotionCounter::Potion& potion : PotionCounter::kPotions) {
    GoodsData* goods = EquipmentManager::getInstance()->createGoodsData(1, potion.goodsId, true, false);
    GoodsView* view = goods ? GoodsView::create(goods, nullptr) : nullptr;
    if (view) {
      // Slots are 81 apart from 225 left of the centre, so the third (i = 2) lies at -63. The
      // index also advances past a potion that could not be created, which keeps the others in
      // their places.
      view->setPosition(win.width / 2 - 225 + 81 * i, 135);
      auto* price = Node::create();
      price->setPosition(0, -50);
      view->addChild(price, 5, kPriceNodeTag);
      node->addChild(view, 2);
      _potionViews.push_back(view);
    }
    ++i;
  }
  _drinkButton = FrameButton::create("ui_shop_btn_drink.png", [this](Ref*) { clickDrinkMenu(); });
  _drinkButton->setDisabledImage(Sprite::createWithSpriteFrameName("ui_shop_btn_drink_disable.png"));
  _drinkButton->setName("drinkButton");
  // Starts disabled; the refresh below sets the real state, so it must come after the button and
  // the views exist.
  _drinkButton->setEnabled(false);
  auto* menu = Menu::createWithItem(_drinkButton);
  menu->setPosition(win.width / 2 + 204 - 3, 127);
  node->addChild(menu, 6);
  refreshPotionViews();
  return node;
}

// Redraws tint and price of each potion from what PotionCounter says now, then the button. Call it
// after anything that may change whether a potion is consumed.
void CampShopLayer::refreshPotionViews()
{
  for (GoodsView* view : _potionViews) {
    const bool consumed = PotionCounter::isConsumed(view->getGoodsData());
    const Color3B tint = consumed ? Color3B(101, 101, 101) : Color3B::WHITE;
    // The icon and the picture on it.
    if (Node* icon = view->getIcon()) {
      icon->setColor(tint);
      for (Node* part : icon->getChildren()) part->setColor(tint);
    }
    Node* price = view->getChildByTag(kPriceNodeTag);
    price->removeAllChildren();
    if (consumed) {
      price->addChild(Sprite::createWithSpriteFrameName("ui_shop_icon_consumed.png"));
      continue;
    }
    auto* icon = Sprite::createWithSpriteFrameName("symbol_gaming_diamond.png");
    icon->setScale(0.5f);
    auto* label = Label::createWithBMFont("font-gaming.fnt", std::to_string(PotionCounter::getPotionPrice(view->getGoodsData()->getGoodsId())));
    label->setScale(0.6f);
    label->setName("price");
    // Sets icon and price side by side around the centre. With a label 40 wide and an icon 60
    // wide, the icon sits at -12 and the label at 30; the icon, drawn at half size, ends at 3 and
    // the label begins at 18, which leaves a gap.
    icon->setPositionX(-(label->getContentSize().width * 0.6f) / 2);
    label->setPositionX(icon->getContentSize().width / 2);
    price->addChild(icon);
    price->addChild(label);
  }
  updateDrinkButton();
}

void CampShopLayer::updateDrinkButton()
{
  // A change of the held view can reach this in kinds that never create the button.
  if (!_drinkButton) return;
  GoodsView* held = getHeldView();
  _drinkButton->setEnabled(_kind == kPotionCounter && held && !_heldFromBag && PotionCounter::wouldWork(held->getGoodsData()));
}

void CampShopLayer::clickDrinkMenu()
{
  SoundController::PlaySoundWithType(shop::kButtonSound);
  GoodsView* held = getHeldView();
  if (!held || held->isDisable() || _heldFromBag) return;
  const int type = held->getGoodsData()->getItemType();
  // Potions that reset skills or runes ask first; 0 means no question, and the potion is drunk at
  // once.
  const int question = type == PotionCounter::kResetSkills ? shop::kTextResetSkillsQuestion
                       : type == PotionCounter::kResetRunes ? shop::kTextResetRunesQuestion
                                                            : 0;
  if (!question) {
    handleDrink();
    return;
  }
  // The player may let go of the view while the dialog is open, so it is kept alive until one of
  // the two answers gives the reference back.
  held->retain();
  auto* dialog = TipsLayer::createNormal(text(question), "", [this, held] {
    // The confirm acts on the potion chosen when it was asked.
    drinkPotion(held);
    held->release();
  }, [held] { held->release(); }, "CENTER");
  if (dialog) dialog->show();
}

void CampShopLayer::handleDrink()
{
  if (!_heldFromBag) drinkPotion(getHeldView());
}

// PotionCounter::drink does the charging and reports the outcome; only Drunk goes on to the sound,
// tip and effect. A null view is ignored, so handleDrink can pass on an empty hold.
void CampShopLayer::drinkPotion(GoodsView* held)
{
  if (!held) return;
  const PotionCounter::Outcome outcome = PotionCounter::drink(held->getGoodsData());
  switch (outcome.result) {
    case PotionCounter::Result::NotEnoughDiamonds: offerPurchaseShop(); return;
    // A buff already on, or a plus of its type in use: nothing charged, nothing said.
    case PotionCounter::Result::Useless: return;
    case PotionCounter::Result::SaveFailed: showTip(shop::kTextSaveFailed); return;
    case PotionCounter::Result::Drunk: break;
  }
  SoundController::PlaySoundWithType(shop::kDrinkSound);
  // A potion without a buff gives 0 here and skips both the tip and the skill reload.
  if (const int buff = PotionCounter::buffOf(held->getGoodsData()->getItemType())) {
    TipsFlutterManager::getInstance()->addNormal(TipsFlutterType::BUFF, buff, 0, "");
    // A hero on a floor takes the item skills of the pluses in use again.
    if (Hero* hero = GameLogic::getInstance()->getHero()) hero->reloadEquipSkills();
  }
  if (auto* effect = spine::SkeletonAnimation::createWithFile("fx_gaming_itemuse.json", "fx_gaming_itemuse.atlas", 1.0f)) {
    spine::spTrackEntry* entry = effect->setAnimation(1, "animation", false);
    // Gone once its animation has played.
    const float lasts = entry && entry->animation ? entry->animation->duration : 0.0f;
    effect->runAction(Sequence::create(DelayTime::create(lasts), RemoveSelf::create(), nullptr));
    held->addChild(effect, 30);
  }
  if (outcome.refund > 0) {
    // The refunded runes score in the reward dialog.
    std::array<int, 13> amounts{};
    // Only the runes slot is filled: a refund of 120 gives amounts[5] = 120 and leaves the other
    // twelve at 0.
    amounts[kRunesScoreSlot] = outcome.refund;
    showRewardTips(kRefundDialogName, {}, amounts);
  }
  // Greys out what is now consumed and sets the drink button again, as the held potion may no
  // longer work.
  refreshPotionViews();
}
