/*
 * Fills the shared shop frame with the point stock, which VornShopManager holds and the refresh
 * panel renews. Prices, storing and sold counts all go through that one list, so it has to be
 * loaded before the row is first drawn. Touches on the top panel are handed to the refresh panel.
 */
#include "shop/DLShopLayer.h"

#include "items/GoodsData.h"
#include "shop/ShopIds.h"
#include "shop/ShopRefreshPanel.h"
#include "shop/VornShopManager.h"

USING_NS_CC;

// Gives null when init fails; otherwise the layer is autoreleased and needs a parent to stay
// alive.
DLShopLayer* DLShopLayer::create()
{
  auto* layer = new (std::nothrow) DLShopLayer();
  if (layer && layer->init()) {
    layer->_LAYER_ID = "DLShopLayer";
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

ShopFrameLayer::TitleLook DLShopLayer::titleLook(int language) const
{
  if (language == shop::kGerman) return {0.9f, 235};
  if (language == shop::kRussian || language == shop::kEnglish) return {0.8f, 235};
  return {};
}

ShopFrameLayer::EmptyNoteLook DLShopLayer::emptyNoteLook(int language) const
{
  if (language == shop::kEnglish) return {true, 0.9f, 0};
  if (language == shop::kGerman || language == shop::kRussian) return {true, 1, 500};
  return {true, 1, 0};
}

Node* DLShopLayer::createTopPanel()
{
  Node* node = createStockPanel(shop::kTextDreamTitle, "ui_vornshop_banner.png");
  // Has to come before reloadRow below, which draws from the loaded list.
  VornShopManager::getInstance()->loadPointShop();
  // After a refresh the selection effect is dropped before the views are replaced by the sliding
  // row.
  _refreshPanel = ShopRefreshPanel::create(ShopRefresh::Stock::Dream, [this] {
    dismissSelectSpine();
    reloadRow(SHOP_REFRESH_POINT_SLIDE);
  });
  // The note makes way for the cover while the time server is asked.
  _refreshPanel->setOnRequest([this] {
    if (_emptyLabel) _emptyLabel->setVisible(false);
  });
  _refreshPanel->setOfferPurchaseShop([this] { offerPurchaseShop(); });
  node->addChild(_refreshPanel, 7);
  _refreshPanel->placeWaitCover(node);
  reloadRow(SHOP_REFRESH_POINT);
  return node;
}

ShopStock* DLShopLayer::stock() { return &VornShopManager::getInstance()->getPointGoodsList(); }

ShopOffer DLShopLayer::offerFor(GoodsData* goods)
{
  // Goods without an entry in the list get a default ShopPrice.
  const ShopPrice* price = stock()->findPrice(goods);
  return ShopTrade::pointOffer(price ? *price : ShopPrice{});
}

StockSide DLShopLayer::stockSide()
{
  VornShopManager* shops = VornShopManager::getInstance();
  // The bought count is stored too, so a reload shows what is left.
  return {[shops](GoodsData* goods) { return shops->pointRowSql(goods); },
          [shops](GoodsData* goods) { shops->pointGoodsSold(goods); }};
}

int DLShopLayer::detailPriceKind(GoodsData* /*goods*/) const { return 4; }

void DLShopLayer::onClose()
{
  // Removal waits half a second, so the layer still exists just after closing.
  runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
}

void DLShopLayer::handleTopTouchBegan(Touch* touch)
{
  if (_refreshPanel) (void)_refreshPanel->pressBegan(touch->getLocation());
}

bool DLShopLayer::handleTopTouchEnded(Touch* touch)
{
  // Tells the frame whether the panel took the touch; without a panel it did not.
  return _refreshPanel && _refreshPanel->pressEnded(touch->getLocation());
}
