/*
 * Turns one catalogue pack into a tile and hands its purchase to GiftPackActions. The create call
 * runs init first and then stores the purchase callback; init copies the pack's table entry and
 * picks the large first-purchase layout or the small one. The countdown or limit line, the badge
 * and the price row then go on top of either layout. A tap leads to a details dialog whose action
 * carries the pack id and a copy of the callback, so the sale does not depend on this tile.
 */
#include "shop/IapGiftPackageLayerCell.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "shop/GiftPackActions.h"
#include "shop/GiftPackPurchase.h"
#include "shop/IapShopDataManage.h"
#include "shop/IapShopPacksTipsLayer.h"
#include "shop/PurchaseDelivery.h"
#include "shop/ShopPackWidgets.h"
#include "state/GameController.h"

#include "cocos2d/spine/SkeletonAnimation.h"
#include "ui/LabelFit.h"

USING_NS_CC;

namespace {

using Shop = IapShopDataManage;
using ShopPackWidgets::PriceKind;
// A countdown pack ends this long after the list's renewal.
constexpr int kCountdownPackSeconds = 75600;
constexpr float kTitleLineHeight = 30.0f;

// PRICE_NONE is 0, which is also what intOf gives for an entry without "price_type", so such a
// pack gets the first-purchase row. A value outside the enum gets PriceKind::None.
PriceKind kindOf(int priceType)
{
  switch (priceType) {
    case Shop::PRICE_DIAMOND: return PriceKind::Diamond;
    case Shop::PRICE_MONEY: return PriceKind::Money;
    case Shop::PRICE_VIDEO: return PriceKind::Video;
    case Shop::PRICE_FREE: return PriceKind::Free;
    case Shop::PRICE_COUPON: return PriceKind::Coupon;
    case Shop::PRICE_NONE: return PriceKind::FirstPurchase;
    default: return PriceKind::None;
  }
}

}  // namespace

IapGiftPackageLayerCell* IapGiftPackageLayerCell::create(int packId, std::function<void()> purchaseCallback)
{
  auto* cell = new (std::nothrow) IapGiftPackageLayerCell();
  if (!cell) return nullptr;
  (void)cell->init(packId);
  cell->purchaseCallback = std::move(purchaseCallback);
  cell->autorelease();
  return cell;
}

bool IapGiftPackageLayerCell::init(int id)
{
  packData = Shop::getInstance()->getPackById(std::to_string(id));
  // Leaves before packId is set and before this method adds anything. The create call ignores the
  // result and still returns the cell, so the caller gets a tile with packId 0.
  if (packData.empty()) return false;
  packId = id;
  const int packType = Shop::intOf(packData, "pack_type");
  const int priceType = Shop::intOf(packData, "price_type");
  const int limit = Shop::intOf(packData, "limit_num");
  // A limit of 3 with 1 bought leaves 2; a count above the limit is held at 0 instead of going
  // negative.
  const int remaining = std::max(0, limit - Shop::getInstance()->getPackPurchasedCount(std::to_string(id)));
  // A limit of 0 means unlimited: remaining is 0 then as well, so the limit has to be tested too.
  const bool soldOut = remaining < 1 && limit != 0;
  const bool large = packType == Shop::FIRST_PAY_PACK;
  addBackground(large ? "ui_iapshop_paper_2.png" : "ui_iapshop_paper_1.png");
  const Size size = background->getContentSize();
  const std::string name = ShopPackWidgets::text(Shop::intOf(packData, "name"));
  if (large) {
    // When the animation cannot be created the tile is built without it; the pictures below do not
    // depend on it.
    if (auto* effect = spine::SkeletonAnimation::createWithFile("effect_store_01.json", "effect_store_01.atlas", 1.0f)) {
      effect->setPosition(127, 78);
      effect->setAnimation(0, "idle", true);
      effect->setName("StoreEffect");
      background->addChild(effect);
    }
    Sprite* role = Sprite::createWithSpriteFrameName("ui_iapshop_role.png");
    role->setPosition(120, 165);
    background->addChild(role);
    Sprite* paper = Sprite::createWithSpriteFrameName("ui_iapshop_paper_3.png");
    paper->setPosition(size.width - 156, size.height / 2);
    background->addChild(paper);
    Sprite* article = Sprite::createWithSpriteFrameName("ui_iapshop_article_01.png");
    article->setPosition(135, 42);
    background->addChild(article);
    Label* title = ShopPackWidgets::bmLabel("font_title.fnt", name);
    title->setColor(Color3B(224, 217, 191));
    title->setLineHeight(kTitleLineHeight);
    title->setName("packTitle");
    LabelFit::fitInSize(title, Size(200, 28), 0.8f);
    title->setPosition(article->getContentSize().width / 2, article->getContentSize().height / 2);
    article->addChild(title);
    auto* grid = Node::create();
    grid->setAnchorPoint(Vec2(0, 1));
    grid->setPosition(34, 168);
    grid->setScale(0.76f);
    paper->addChild(grid);
    // Nine goods at most: three rows of three.
    std::string text = Shop::rewardTextOf(packData);
    // The ninth semicolon stands between the ninth and tenth goods, so cutting there keeps nine
    // entries and drops the separator too. Nine goods have only eight semicolons and stay whole.
    // The loop reads the size again on each pass, so it ends right after the cut.
    for (int i = 0, cut = 0; i < static_cast<int>(text.size()); ++i) {
      if (text[static_cast<size_t>(i)] == ';' && ++cut == 9) text.resize(static_cast<size_t>(i));
    }
    ShopPackWidgets::addGoodsGrid(grid, text, 3, 80, 68, 1.0f);
  } else {
    Label* title = ShopPackWidgets::bmLabel("font_text_content.fnt", name);
    title->setColor(Color3B(12, 12, 10));
    title->setLineHeight(kTitleLineHeight);
    title->setName("packTitle");
    // Wrapped at its words: a long German name keeps its words whole at 0.7 or a little smaller.
    LabelFit::wrapInto(title, Size(size.width - 44, 40), 0.7f);
    title->setPosition(size.width / 2, 238);
    background->addChild(title);
    iconSprite = Sprite::createWithSpriteFrameName(packData["icon"].asString() + ".png");
    iconSprite->setPosition(size.width / 2, size.height / 2);
    background->addChild(iconSprite);
  }
  if (packType == Shop::COUNTDOWN_PACK) {
    // A list renewed 3600 seconds ago gives 75600 - 3600 = 72000 seconds left. The value turns
    // negative once more than 75600 seconds have passed since the renewal.
    const long long left = DataController::getPackRenewTime() - DataController::getNetworkTime() + kCountdownPackSeconds;
    // The countdown takes the place of the limit line, so a countdown pack shows no remaining
    // count even when it has a limit.
    addCountdown(static_cast<int>(left), 205, 0.6f);
  } else if (packType != Shop::UNLIMITED_LINE_PACK && limit > 1) {
    addLimitLine(remaining, GameSettings::language() == 1 ? 205 : 190);
  }
  GameController* game = GameController::getInstance();
  const bool claimLike = priceType == Shop::PRICE_NONE || priceType == Shop::PRICE_FREE;
  // The badge needs a pack priced as none or free, and both first-pay flags still unset; the flags
  // are read once here, so a tile already built keeps its badge until it is rebuilt.
  if (claimLike && !game->getIsGivenIsFirstPayGift() && !game->getIsFirstPay()) {
    Sprite* badge = Sprite::create("fx-firstchargeget-hint2.png");
    badge->setName("firstPurchaseBadge");
    badge->setPosition(size.width - 33, size.height - 33);
    background->addChild(badge);
  }
  // A first-purchase pack keeps its normal price row even when its count has reached the limit;
  // other price types switch to the sold-out row.
  const bool rowSoldOut = priceType == Shop::PRICE_NONE ? false : soldOut;
  Node* row = ShopPackWidgets::priceRow(kindOf(priceType), Shop::intOf(packData, "price"),
                                        Shop::intOf(packData, "original_price"), rowSoldOut);
  row->setName("priceRow");
  // A sold-out large tile moves its row to the foot but keeps its size.
  if (large && !rowSoldOut) {
    row->setPosition(size.width - 144, size.height - 51);
  } else {
    // Small tiles have their row here whether sold out or not; a large tile comes here only when
    // sold out.
    row->setPosition(size.width / 2, 47);
  }
  if (!large) row->setScale(0.8f);
  background->addChild(row);
  return true;
}

void IapGiftPackageLayerCell::sendRewardEvent(int id)
{
  GiftPackActions::dispatch(PurchaseDelivery::kSentRewardEvent, id);
}

void IapGiftPackageLayerCell::buy() { GiftPackActions::buyPack(std::to_string(packId), purchaseCallback); }

void IapGiftPackageLayerCell::openDetails()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  // Without a running scene there is nothing to hold the dialog, so the tap has no effect.
  if (!scene) return;
  // The action keeps its own copy of what it needs: the tile may be rebuilt before it runs.
  const std::string id = std::to_string(packId);
  const std::function<void()> callback = purchaseCallback;
  // The lambda captures the id and the callback by value and not this tile, which keeps it usable
  // after the shop list is rebuilt.
  if (auto* dialog = IapShopPacksTipsLayer::create(id, [id, callback] { GiftPackActions::buyPack(id, callback); })) {
    scene->addChild(dialog, kDetailsZ);
  }
}
