/*
 * Shows one tier of the diamonds sold for coupons and sells it. init picks the artwork and the
 * offer by tier and adds any running activity's bonus, and buy later uses the very amounts the
 * tile shows. The purchase runs in GiftPackPurchase::buyDiamonds, and a lack of coupons leads to a
 * dialog that offers the shop's coupon tab.
 */
#include "shop/IapCrystalCell.h"

#include "shop/GiftPackActions.h"
#include "shop/GiftPackPurchase.h"
#include "shop/IapShopDataManage.h"
#include "shop/IapShopLayerCell.h"
#include "shop/PurchaseDelivery.h"
#include "shop/ShopPackWidgets.h"
#include "ui/SoundController.h"
#include "ui/TipsLayer.h"

#include "cocos2d/spine/SkeletonAnimation.h"

#include <cmath>
#include <cstdio>

USING_NS_CC;

namespace {

constexpr float kCellWidth = 237;
constexpr float kCellHeight = 282;
constexpr int kGrantSound = 148;

}  // namespace

const std::array<IapCrystalCell::Offer, IapCrystalCell::kTiers> IapCrystalCell::kOffers = {{
    {250, 50, 0, 10}, {500, 100, 0, 8}, {1500, 300, 0, 6}, {2500, 500, 250, 4}, {5000, 1000, 750, 2}, {10000, 2000, 2000, 0},
}};

IapCrystalCell* IapCrystalCell::create(int tier)
{
  auto* cell = new (std::nothrow) IapCrystalCell();
  if (!cell) return nullptr;
  cell->init(tier);
  // The cell is autoreleased, so the caller must add it to a parent or retain it before the
  // current frame ends.
  cell->autorelease();
  return cell;
}

bool IapCrystalCell::init(int shownTier)
{
  setContentSize(Size(kCellWidth, kCellHeight));
  setAnchorPoint(Vec2(0.5f, 0.5f));
  tier = shownTier;
  background = Sprite::createWithSpriteFrameName("ui_iapshop_paper_1.png");
  background->setPosition(kCellWidth / 2, kCellHeight / 2);
  addChild(background);
  const Size paper = background->getContentSize();
  // Only the artwork is clamped: tier 0 shows crystal 1, and a tier above kTiers shows the last
  // one. The offer below is taken only for a tier in range.
  const int shown = std::min(std::max(tier, 1), kTiers);
  // If the animation cannot be created, a still picture takes its place. Either one is kept in
  // skeleton, so the code below may use it only as a plain node.
  if (auto* animation = spine::SkeletonAnimation::createWithFile("fx_crystal.json", "fx_crystal_iapshop.atlas", 1.0f)) {
    animation->setAnimation(1, "idle", true);
    animation->setAttachment("fx-crystal-crystal", "fx-crystal-crystal-" + std::to_string(shown));
    skeleton = animation;
  } else {
    char frame[48];
    std::snprintf(frame, sizeof frame, "ui_iapshop_crystal_%d.png", shown);
    skeleton = Sprite::createWithSpriteFrameName(frame);
  }
  skeleton->setName("crystal");
  skeleton->setScale(0.7f);
  skeleton->setPosition(paper.width / 2, paper.height / 2 + 20);
  background->addChild(skeleton, 2);
  int nudge = 0;
  if (tier >= 1 && tier <= kTiers) {
    // Tiers count from 1 and rows from 0, so the order of kOffers is the order of the tiers.
    const Offer& offer = kOffers[static_cast<size_t>(tier - 1)];
    crystalAmount = offer.crystals;
    couponPrice = offer.coupons;
    bonusAmount = offer.bonus;
    nudge = offer.nudge;
  }
  amountLabel = ShopPackWidgets::bmLabel("font_text_content.fnt", std::to_string(crystalAmount) + ShopPackWidgets::text(kDiamondText));
  amountLabel->setColor(Color3B(12, 12, 10));
  amountLabel->setScale(0.7f);
  amountLabel->setPosition(paper.width * 0.5f, 236);
  amountLabel->setName("DiamondAmount");
  background->addChild(amountLabel);
  // The activity bonus is looked up by the base amount and added to the tier's own bonus. This has
  // to come before the ribbon, which shows the sum.
  bonusAmount += IapShopDataManage::getInstance()->activityBonusFor(crystalAmount);
  if (bonusAmount > 0) addBonusRibbon(this, bonusAmount);
  auto* price = Node::create();
  price->setPosition(kCellWidth / 2, kCellHeight / 4 - 23);
  price->setScale(0.85f);
  price->setName("priceRow");
  addChild(price, 2);
  Sprite* symbol = Sprite::createWithSpriteFrameName("symbol_gaming_reel.png");
  Label* label = ShopPackWidgets::bmLabel("font_title.fnt", std::to_string(couponPrice));
  label->setAdditionalKerning(2);
  label->setColor(Color3B(246, 209, 190));
  const float s = symbol->getContentSize().width;
  const float l = label->getContentSize().width;
  // The row's full width with a gap of 3. Shifting by half of it centres the row on its node: a
  // symbol 40 wide and a label 57 wide give 100, so the symbol sits at 20 - 50 = -30 with its left
  // edge at -50.
  const float t = s + 3 + l;
  symbol->setPosition(s / 2 - t / 2, 2);
  label->setPosition(l - (t - s / 2 - 1.5f) / 2 + static_cast<float>(nudge), 0);
  price->addChild(symbol);
  price->addChild(label);
  listenOn(skeleton);
  return true;
}

void IapCrystalCell::buy()
{
  const int diamonds = crystalAmount + bonusAmount;
  // The callback captures nothing of the cell, because the tab may be rebuilt and the cell gone
  // before the coupons are taken and the goods granted.
  const auto result = GiftPackPurchase::buyDiamonds(couponPrice, diamonds, [](bool granted) {
    if (granted) SoundController::PlaySoundWithType(kGrantSound);
  });
  if (result != GiftPackPurchase::Result::NotEnoughCoupons) return;
  if (auto* dialog = TipsLayer::createNormal(ShopPackWidgets::text(GiftPackPurchase::kNotEnoughCouponsText), "",
                                             [] { GiftPackActions::dispatch(PurchaseDelivery::kRefreshLayerEvent, 1); }, nullptr,
                                             "CENTER")) {
    dialog->show();
  }
}
