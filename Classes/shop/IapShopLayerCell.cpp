/*
 * Builds a coupon tile in two steps and starts its purchase. create lays out paper, icon and
 * coupon amount through init; initPrice then adds the price and, when bonusOf gives at least 1,
 * the ribbon. Price, amount and bonus are read from kPacks at tier - 1, while the first-purchase
 * flag is asked of GameController at the moment of the call. A tap hands the tile's callback to
 * IapShopDataManage and opens the pay status of the tier's product.
 */
#include "shop/IapShopLayerCell.h"

#include "data/GameSettings.h"
#include "shop/GiftPackActions.h"
#include "shop/IapShopDataManage.h"
#include "shop/ShopPackWidgets.h"
#include "state/GameController.h"

#include <cmath>
#include <cstdio>

USING_NS_CC;

namespace {

constexpr float kCellWidth = 237;
constexpr float kCellHeight = 282;
using Flag = bool (GameController::*)();
// Runs parallel to kPacks: entry tier - 1 holds the flag of that tier, so a new tier needs an
// entry in both tables and a higher kTiers.
constexpr std::array<Flag, IapShopLayerCell::kTiers> kFirstFlags = {
    &GameController::getIsFirstCouponPayOne,   &GameController::getIsFirstCouponPayTwo,  &GameController::getIsFirstCouponPayThree,
    &GameController::getIsFirstCouponPayFour,  &GameController::getIsFirstCouponPayFive, &GameController::getIsFirstCouponPaySix,
    &GameController::getIsFirstCouponPaySeven, &GameController::getIsFirstCouponPayEight,
};

}  // namespace

// Columns are yuan, dollars, coupons and standing bonus. Prices are whole units, because priceText
// appends the decimals.
const std::array<IapShopLayerCell::Pack, IapShopLayerCell::kTiers> IapShopLayerCell::kPacks = {{
    {6, 0, 60, 0}, {18, 2, 180, 0}, {30, 4, 300, 0}, {68, 9, 680, 0},
    {128, 19, 1280, 0}, {198, 29, 1980, 0}, {328, 49, 3280, 0}, {648, 99, 6480, 0},
}};

Sprite* addBonusRibbon(Node* cell, int bonus)
{
  Sprite* ribbon = Sprite::createWithSpriteFrameName("ui_iapshop_article_02.png");
  ribbon->setPosition(ribbon->getContentSize().width / 2 - 11, cell->getContentSize().height / 2 - 47);
  cell->addChild(ribbon, 11);
  char text[96];
  std::snprintf(text, sizeof text, "%s+%d", ShopPackWidgets::text(IapShopLayerCell::kBonusText).c_str(), bonus);
  Label* label = ShopPackWidgets::bmLabel("font_title.fnt", text);
  label->setAdditionalKerning(1);
  label->setColor(Color3B(217, 218, 193));
  const float width = label->getContentSize().width;
  // Shrinks only a text that would pass 170 units at scale 0.7: a width of 300 would take 210, so
  // the scale becomes 170 / 300, about 0.57.
  label->setScale(width * 0.7f > 170 ? 170 / width : 0.7f);
  label->setPosition(98, 31);
  // initPrice fetches the label back by this name, so the two must change together.
  label->setName("bonusLabel");
  ribbon->addChild(label);
  ribbon->setName("bonusRibbon");
  return ribbon;
}

IapShopLayerCell* IapShopLayerCell::create(int tier, bool, std::function<void()> purchaseCallback)
{
  auto* cell = new (std::nothrow) IapShopLayerCell();
  if (!cell) return nullptr;
  cell->init(tier);
  cell->purchaseCallback = std::move(purchaseCallback);
  cell->autorelease();
  return cell;
}

std::string IapShopLayerCell::priceText(int tier)
{
  if (tier < 1 || tier > kTiers) return "";
  const Pack& pack = kPacks[static_cast<size_t>(tier - 1)];
  const bool yuan = GameSettings::language() == 1;
  char text[32];
  // Tier 3 reads ￥30.00 in language 1 and $4.99 otherwise, since its dollar column holds 4.
  std::snprintf(text, sizeof text, "%s%d%s", yuan ? "￥" : "$", yuan ? pack.priceYuan : pack.priceDollars, yuan ? ".00" : ".99");
  return text;
}

int IapShopLayerCell::bonusOf(int tier)
{
  if (tier < 1 || tier > kTiers) return 0;
  const Pack& pack = kPacks[static_cast<size_t>(tier - 1)];
  GameController* game = GameController::getInstance();
  // With tier 2's flag set this gives 180 + 2 * 0 = 180; with the flag cleared only the standing
  // bonus of 0 remains and initPrice adds no ribbon.
  return (game->*kFirstFlags[static_cast<size_t>(tier - 1)])() ? pack.amount + 2 * pack.bonus : pack.bonus;
}

bool IapShopLayerCell::init(int shownTier)
{
  setContentSize(Size(kCellWidth, kCellHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  tier = shownTier;
  background = Sprite::createWithSpriteFrameName("ui_iapshop_paper_1.png");
  background->setPosition(kCellWidth / 2, kCellHeight / 2);
  addChild(background);
  char frame[48];
  std::snprintf(frame, sizeof frame, "ui_iapshop_icon_reel%02d.png", tier);
  iconSprite = Sprite::createWithSpriteFrameName(frame);
  const Size paper = background->getContentSize();
  iconSprite->setPosition(paper.width / 2, paper.height / 2 + 5);
  background->addChild(iconSprite, 2);
  const int amount = tier >= 1 && tier <= kTiers ? kPacks[static_cast<size_t>(tier - 1)].amount : 0;
  Label* label = ShopPackWidgets::bmLabel("font_text_content.fnt", std::to_string(amount) + ShopPackWidgets::text(kCouponText));
  label->setColor(Color3B(12, 12, 10));
  label->setScale(0.7f);
  label->setPosition(paper.width * 0.5f, 236);
  label->setName("CouponAmount");
  background->addChild(label);
  listenOn(iconSprite);
  return true;
}

// The index counts from 0 and the tier from 1, hence index + 1 for both the price and the bonus.
void IapShopLayerCell::initPrice(int index, int row)
{
  Label* price = ShopPackWidgets::bmLabel("font_title.fnt", priceText(index + 1));
  price->setAdditionalKerning(2);
  price->setColor(Color3B(246, 209, 190));
  price->setScale(0.85f);
  // With two tiles to a row the difference is 0 in the left column and 1 in the right: index 5 in
  // row 2 gives 5 - 4 = 1, which moves the price 2 units to the right.
  price->setPosition(kCellWidth / 2 + 2.0f * static_cast<float>(std::abs(index - 2 * row)), kCellHeight / 4 - 23);
  price->setName("priceLabel");
  addChild(price, 2);
  const int bonus = bonusOf(index + 1);
  if (bonus >= 1) bonusLabel = static_cast<Label*>(addBonusRibbon(this, bonus)->getChildByName("bonusLabel"));
}

void IapShopLayerCell::pressed(bool down) { iconSprite->setScale(down ? 1.1f : 1.0f); }

void IapShopLayerCell::tap()
{
  // Registered before the dialog opens, so the callback is in place by the time a purchase can
  // start from it.
  IapShopDataManage::getInstance()->setPurchaseCallback(purchaseCallback);
  if (tier >= 1 && tier <= kTiers) GiftPackActions::openPayStatus(kFirstProduct + tier);
}
