/*
 * Builds the gift tab's tile from a web package and opens its details on a tap. init copies only
 * the package id and draws the rest at once; openDetails asks GiftPackageManager for the package
 * again by that id, so the tile holds no pointer to data that may be reloaded meanwhile.
 */
#include "shop/IapWebGiftPackageLayerCell.h"

#include "data/DataController.h"
#include "data/GameSettings.h"
#include "shop/GiftPackActions.h"
#include "shop/IapShopWebPacksTipsLayer.h"
#include "shop/PurchaseDelivery.h"
#include "shop/ShopPackWidgets.h"
#include "web/GiftPackageManager.h"

#include <cstdio>
#include <cstdlib>

USING_NS_CC;

IapWebGiftPackageLayerCell* IapWebGiftPackageLayerCell::create(const GiftPackageData* data, std::function<void()> purchaseCallback)
{
  auto* cell = new (std::nothrow) IapWebGiftPackageLayerCell();
  if (!cell) return nullptr;
  (void)cell->init(data);
  cell->purchaseCallback = std::move(purchaseCallback);
  cell->autorelease();
  return cell;
}

bool IapWebGiftPackageLayerCell::init(const GiftPackageData* data)
{
  // Stops before the background exists; create ignores the result and still returns the cell, then
  // an empty one with id 0.
  if (!data) return false;
  packageId = data->id;
  addBackground("ui_iapshop_paper_1.png");
  const Size size = background->getContentSize();
  if (!data->names.empty()) {
    const GiftPackageFontData& piece = data->names.front();
    Label* title = ShopPackWidgets::styledLabel(piece);
    title->setPosition(size.width / 2, 238);
    background->addChild(title);
  }
  // Checked first because a sprite cannot be made from a frame that is not loaded; the tile then
  // goes without a picture.
  if (SpriteFrameCache::getInstance()->getSpriteFrameByName(data->icon)) {
    iconSprite = Sprite::createWithSpriteFrameName(data->icon);
    iconSprite->setPosition(size.width / 2, size.height / 2);
    background->addChild(iconSprite);
  }
  const int remaining = std::max(0, data->limitnum - GiftPackageManager::getInstance()->getPackagePurchasedNumberById(packageId));
  // A package sold once shows no limit line, yet its remaining count still decides soldOut below.
  if (data->limitnum > 1) addLimitLine(remaining, GameSettings::language() == 1 ? 205 : 190);
  const long long end = std::atoll(data->endTime.c_str());
  // Missing or non-numeric text reads as 0 and gives no countdown. An end of 1000 at network time
  // 940 starts it at 60 seconds.
  if (end > 0) {
    const int language = GameSettings::language();
    addCountdown(static_cast<int>(end - DataController::getNetworkTime()), 85, language == 5 || language == 8 ? 0.5f : 0.6f);
  }
  using ShopPackWidgets::PriceKind;
  const std::string& sold = data->soldtype;
  const bool soldOut = remaining < 1 && data->limitnum != 0;
  Node* row = nullptr;
  if (sold == "diamond") {
    row = ShopPackWidgets::priceRow(PriceKind::Diamond, data->price, data->originalprice, soldOut);
  } else if (sold == "coupon") {
    row = ShopPackWidgets::priceRow(PriceKind::Coupon, data->price, data->originalprice, soldOut);
  } else if (sold == GiftPackageData::kDirect) {
    row = ShopPackWidgets::priceRow(PriceKind::Money, data->grade, data->originalgrade, soldOut);
  } else if (sold == "advert") {
    row = ShopPackWidgets::priceRow(PriceKind::Video, 0, 0, soldOut);
  } else if (sold == "free") {
    // Free packages ignore the limit test in soldOut: with limit 0 remaining is 0, and the row
    // shows as sold out.
    row = ShopPackWidgets::priceRow(PriceKind::Free, 0, 0, remaining < 1);
  } else {
    // An unknown sold type gets an empty node, so the shared placement below needs no null test.
    row = Node::create();
  }
  row->setName("priceRow");
  row->setPosition(size.width / 2, 47);
  row->setScale(0.8f);
  background->addChild(row);
  return true;
}

void IapWebGiftPackageLayerCell::sendRewardEvent(int id)
{
  GiftPackActions::dispatch(PurchaseDelivery::kWebPackageSentEvent, id);
}

void IapWebGiftPackageLayerCell::openDetails()
{
  Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  const int id = packageId;
  const std::function<void()> callback = purchaseCallback;
  const GiftPackageData* data = GiftPackageManager::getInstance()->getPackageDataById(id);
  // The lambda captures copies of id and callback instead of the cell, because the dialog hangs on
  // the scene and can outlive the tile.
  if (auto* dialog = IapShopWebPacksTipsLayer::create(data, [id, callback] { GiftPackActions::buyWebPackage(id, callback); })) {
    scene->addChild(dialog, kDetailsZ);
  }
}
