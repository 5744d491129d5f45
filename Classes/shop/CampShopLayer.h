#pragma once

#include "shop/ShopFrameLayer.h"
#include "web/HttpRequestTimeServerListener.h"

#include <functional>
#include <memory>

class ShopRefreshPanel;

// The town's shop building's screen in three kinds: 1 the potion counter (five potions drunk on the
// spot), 2 the camp shop (a drawn stock with timed, paid and advertised refreshes), 3 the
// ghost-island merchant's shop (paid in soul fire).
class CampShopLayer : public ShopFrameLayer, public HttpRequestTimeServerListener {
 public:
  static constexpr int kPotionCounter = 1;
  static constexpr int kCampShop = 2;
  static constexpr int kGhostShop = 3;
  // The rune potion's refund: the reward dialog's runes score slot, and the dialog's name.
  static constexpr int kRunesScoreSlot = 5;
  static constexpr const char* kRefundDialogName = "PotionRefund";

  static CampShopLayer* create(int kind);
  // The screen on parent (the town's root layer) at the screens' z-order; onClosed runs when the
  // player closes it.
  static CampShopLayer* open(int kind, cocos2d::Node* parent, std::function<void()> onClosed);

  // The rewarded video that puts the camp stock on sale: its ad type and placement.
  static constexpr int kSaleVideoAdType = 2;
  static constexpr const char* kSaleVideoPlacement = "ad_video_shop";
  // The first-visit guides: the camp shop's two, the ghost-island shop's one.
  static constexpr int kCampGuide = kFirstVisitGuide;
  static constexpr int kGhostGuide = 1000079;

  int getKind() const { return _kind; }
  const std::vector<GoodsView*>& getPotionViews() const { return _potionViews; }
  cocos2d::MenuItemSprite* getDrinkButton() const { return _drinkButton; }
  ShopRefreshPanel* getRefreshPanel() const { return _refreshPanel; }
  void clickDrinkMenu();
  void handleDrink();
  void handleADRefresh();
  void updateDrinkButton();
  void refreshPotionViews();
  // The answer to the time request of the opening (the camp shop's refresh panel asks its own).
  void httpRequestTimeServerCallback(bool succeeded) override;

 protected:
  bool init() override;
  cocos2d::Node* createTopPanel() override;
  void nodeDidShow() override;
  ShopStock* stock() override;
  ShopOffer offerFor(GoodsData* goods) override;
  StockSide stockSide() override;
  bool soulFireTrade() const override { return _kind == kGhostShop; }
  bool marksUnsellable() const override { return _kind != kGhostShop; }
  SHOP_REFRESH_TYPE rowType() const override;
  int detailPriceKind(GoodsData* goods) const override;
  int shopPriceOf(GoodsData* goods, int priceKind) override;
  bool canLiftGoods() const override { return _kind != kPotionCounter; }
  bool liftsOnlyInStock() const override { return true; }
  std::vector<GoodsView*> shopViews() const override;
  void afterPurchase(GoodsView* view, GoodsData* goods) override;
  bool lockedBuyRedrawsRow() const override { return true; }
  void onClose() override;
  void onHeldChanged() override { updateDrinkButton(); }
  void onPurchased(GoodsData* goods, int count, const ShopOffer& offer) override;
  int amountDialogZ() const override;
  TitleLook titleLook(int language) const override;
  EmptyNoteLook emptyNoteLook(int language) const override;
  void handleTopTouchBegan(cocos2d::Touch* touch) override;
  bool handleTopTouchEnded(cocos2d::Touch* touch) override;

 private:
  explicit CampShopLayer(int kind) : _kind(kind) {}
  ~CampShopLayer() override;
  cocos2d::Node* createPotionNode();
  void reloadGoodsList(bool slide);
  // The free sale button and the sale banner on the camp's top panel (the shown one by default).
  void decorateTopNode(cocos2d::Node* top = nullptr);
  void drinkPotion(GoodsView* view);

  int _kind;
  std::vector<GoodsView*> _potionViews;
  cocos2d::MenuItemSprite* _drinkButton = nullptr;
  ShopRefreshPanel* _refreshPanel = nullptr;
  // Cleared when the screen goes: late video rewards and guide ends then reach nobody.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
