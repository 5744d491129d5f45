/*
 * Fits the common shop frame to the dungeon shopkeeper. The frame calls these overrides for the
 * stock, the offers, the trade's database side and the look, while the goods and prices themselves
 * live in VornShopManager. The current mode from GameController picks the price rule and the
 * table, and it is read anew at each call. A diamond purchase also logs its analytics and saves
 * the run shortly after, and closing refreshes the dungeon views behind the shop.
 */
#include "shop/VornShopLayer.h"

#include "actors/Hero.h"
#include "dungeon/runtime/GameLogic.h"
#include "dungeon/views/GameItemLayer.h"
#include "dungeon/views/GameLayer.h"
#include "dungeon/runtime/FloorNpc.h"
#include "dungeon/views/GameStatusLayer.h"
#include "items/GoodsData.h"
#include "items/GoodsView.h"
#include "services/EventAnalytics.h"
#include "shop/ShopIds.h"
#include "shop/VornShopManager.h"
#include "state/GameController.h"

#include <utility>

USING_NS_CC;

namespace {

// A diamond purchase writes the run's data (every manager but the floor) this long after it.
constexpr int kRunSave = 2;
constexpr float kRunSaveDelay = 0.01f;
const char* const kRunSaveKey = "dddd";

// The diamond purchase's own code, and the potions' codes by goods id.
constexpr std::pair<int, int> kPotionCodes[] = {{90030, 12}, {90040, 13}, {90050, 14}, {90060, 15}, {90070, 16},
                                                {90080, 17}, {90110, 18}, {90120, 19}, {90130, 20}};

}  // namespace

// A plain search through the pairs: 90070 gives 16, while 90100, which is not listed, gives 0.
// Callers take 0 as "no code", so a new potion must not be given that number.
int VornShopLayer::potionPurchaseCode(int goodsId)
{
  for (const auto& [id, code] : kPotionCodes) {
    if (id == goodsId) return code;
  }
  return 0;
}

void VornShopLayer::onPurchased(GoodsData* goods, int count, const ShopOffer& offer)
{
  // Purchases in another currency are neither logged nor followed by a save here. The check on
  // count also keeps the division below from dividing by zero.
  if (offer.wallet != ShopWallet::Kind::Diamond || count < 1) return;
  const int total = offer.unitPrice * count;
  // Potions get a record of their own with the price of one piece: two at 30 make a total of 60,
  // logged as count 2 and price 30.
  if (const int code = potionPurchaseCode(goods->getGoodsId())) logPropBuy(code, count, static_cast<double>(total) / count);
  // The diamonds were taken with the goods; the run is written a moment later, as after a floor change.
  scheduleOnce(
      [total](float) {
        // The total is captured by value because the offer is a reference that may be gone when
        // the timer fires. This record covers the whole purchase as one, whatever the goods were.
        logPropBuy(shop::kDiamondPurchaseCode, 1, total);
        if (!GameLogic::getInstance()->reloadAllData(kRunSave)) log("VornShopLayer: the run was not saved after a diamond purchase");
      },
      kRunSaveDelay, kRunSaveKey);
}

VornShopLayer* VornShopLayer::create()
{
  auto* layer = new (std::nothrow) VornShopLayer();
  if (layer && layer->init()) {
    layer->_LAYER_ID = "VornShopLayer";
    layer->autorelease();
    return layer;
  }
  // Before autorelease nobody else owns the layer, so a failed init is cleaned up by hand;
  // deleting null does nothing.
  delete layer;
  return nullptr;
}

ShopFrameLayer::TitleLook VornShopLayer::titleLook(int language) const
{
  if (language == shop::kGerman) return {0.8f, 235};
  if (language == shop::kRussian) return {0.7f, 235};
  if (language == shop::kEnglish) return {1, 237};
  return {};
}

Node* VornShopLayer::amountDialogParent() { return Director::getInstance()->getRunningScene(); }

Node* VornShopLayer::createTopPanel()
{
  Node* node = createStockPanel(shop::kTextDungeonTitle, "ui_vornshop_banner.png");
  const Size win = Director::getInstance()->getWinSize();
  // One arrow picture serves both sides, turned by 180 degrees on the right. In a window 640 wide
  // the two stand at x 609 and 31.
  for (const bool right : {true, false}) {
    auto* arrow = Sprite::createWithSpriteFrameName("ui_vornshop_arrow.png");
    if (right) arrow->setRotation(180);
    arrow->setPosition(win.width / 2 + (right ? 289 : -289), 128);
    node->addChild(arrow, 5);
  }
  reloadRow(rowType());
  return node;
}

// Hands out the manager's own stock and not a copy, so what the frame changes in it is what
// saveShop later writes.
ShopStock* VornShopLayer::stock() { return &VornShopManager::getInstance()->getGoodsList(); }

int VornShopLayer::tradeMode() const { return GameController::getInstance()->getChooseVornMode(); }

ShopOffer VornShopLayer::offerFor(GoodsData* goods)
{
  // findPrice is used because it adds nothing to the stock; priceOf would leave an empty price
  // behind for goods that aren't sold here. Goods without a price get an offer from a blank one.
  const ShopPrice* price = stock()->findPrice(goods);
  return ShopTrade::dungeonOffer(goods, price ? *price : ShopPrice{}, tradeMode());
}

StockSide VornShopLayer::stockSide()
{
  VornShopManager* shops = VornShopManager::getInstance();
  // The first function only builds the SQL of a trade, the second changes the stock in memory.
  // Both use the same test, sold out or kind 0, and must go on doing so, or the table and the list
  // drift apart.
  return {[shops](GoodsData* goods) {
            // A sold-out goods leaves its row too, so a reload of the floor cannot bring it back.
            if (goods->getHaveNum() > 0 && goods->getGoodsKind() != 0) return shops->updateGoodsSql(goods);
            // Read when the trade runs, not when the functions are made, so the table name fits
            // the mode of that moment.
            const int mode = GameController::getInstance()->getChooseVornMode();
            return SqlBatch{{"delete from " + VornShopManager::getShopTableName("vorn_shop", mode) + " where id = ?",
                             {static_cast<long long>(goods->getHaveId())}}};
          },
          [shops](GoodsData* goods) {
            if (goods->getGoodsKind() == 0 || goods->getHaveNum() <= 0) shops->removeGoods(goods);
          }};
}

int VornShopLayer::detailPriceKind(GoodsData* goods) const
{
  // Goes to the manager directly because stock() is not const. A diamond price of 1 or more gives
  // 3; a price of 0 or no price at all gives 2.
  const ShopPrice* price = VornShopManager::getInstance()->getGoodsList().findPrice(goods);
  return price && price->diamond >= 1 ? 3 : 2;
}

void VornShopLayer::updateDropHints()
{
  // The keeper waits for a sale, the hero for a purchase.
  auto* keeper = dynamic_cast<FloorNpc*>(getNpcNode());
  // A missing node is accepted in silence, but a node of the wrong class is logged below; in both
  // cases the pointer is null and the hint is skipped.
  auto* hero = dynamic_cast<Hero*>(getHeroNode());
  if (getNpcNode() && !keeper) log("VornShopLayer: the shopkeeper node not found as an NPC");
  if (getHeroNode() && !hero) log("VornShopLayer: the hero node not found as a hero");
  GoodsView* held = getHeldView();
  // Runs when the goods are let go too, so both hints are ended here whichever side they came
  // from.
  if (!held) {
    if (keeper) keeper->playTouchableEnd();
    if (hero) hero->playTouchableEnd();
    return;
  }
  if (_heldFromBag) {
    // Goods from the bag can only be sold, so the keeper reacts; goods from the stock concern the
    // hero. The hint lasts while the view is raised.
    if (keeper) held->raised ? keeper->playTouchable() : keeper->playTouchableEnd();
  } else if (hero) {
    held->raised ? hero->playTouchable() : hero->playTouchableEnd();
  }
}

void VornShopLayer::onClose()
{
  // Trading changes what these views show. Either may be absent, so each is checked before use.
  if (GameStatusLayer* status = GameStatusLayer::getInstance()) status->refreshAll();
  if (GameLayer* dungeon = GameLayer::getInstance()) {
    if (GameItemLayer* items = dungeon->getGameItemLayer()) items->reloadItems();
  }
}
