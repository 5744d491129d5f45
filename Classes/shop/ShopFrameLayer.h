#pragma once

#include "items/BagBoxListener.h"
#include "items/GoodsDetailBox.h"
#include "shop/ShopDialogListener.h"
#include "shop/ShopScrollLayer.h"
#include "shop/ShopTrade.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d/extension/ScrollView.h"

#include <functional>
#include <memory>
#include <vector>

class BagBox;
class GoodsData;
class GoodsView;
class ShopDialogLayer;
class ShopScrollLayer;
class ShopScrollView;
struct ShopStock;

// The frame the shop screens share: the stock on top, the bag with multi-sell at the bottom and the
// goods detail on the right. Goods are dragged from the stock onto the bag to buy them and from the
// bag onto the stock to sell them; stacks go through the amount dialog; a tap outside the panels
// closes the screen. Each shop says where its stock comes from and how it is paid.
class ShopFrameLayer : public SlideInUILayer,
                       public cocos2d::extension::ScrollViewDelegate,
                       public BagBoxListener,
                       public GoodsDetailBoxListener,
                       public ShopDialogListener {
 public:
  static constexpr float kLongPressSeconds = 0.2f;
  static constexpr float kPickTravel = 12.0f;
  // The first visit's guides: the shop's, then the multi-sell button's.
  static constexpr int kFirstVisitGuide = 1000002;
  static constexpr int kMultiSellGuide = 1000003;
  // The stock panel rests this much higher than a top panel of the slide base, less what the
  // screen hides above its visible area.
  static constexpr float kTopLift = 127.0f;
  // The sheets of a shop screen: its frame, its goods and its refresh panel.
  static void loadSheets();

  bool init() override;
  void onExit() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;

  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  void scrollViewDidZoom(cocos2d::extension::ScrollView* view) override;
  void onBagBoxPageChanged() override;
  void onGoodsStateChanged(GoodsData* goods) override;
  void handleShopDialogSellAll() override;
  void handleShopDialogCancel() override;
  void handleShopDialogConfirm(int count, bool isBuy) override;

  // Buys or sells the goods of a view; the frame's trade of a drop calls them.
  void buyGoodsView(GoodsView* view, int count);
  void sellGoodsView(GoodsView* view, int count);
  void tradeGoodsView(GoodsView* view, bool isBuy);
  void refreshBag();

  // --- Read back ---
  BagBox* getBagBox() const { return _bagBox; }
  ShopScrollLayer* getGoodsList() const { return _goodsList; }
  ShopScrollView* getGoodsScrollView() const { return _goodsScrollView; }
  GoodsDetailBox* getDetailBox() const { return _detailBox; }
  bool isMultiSelect() const { return _isMultiSelect; }
  int getMultiSellState() const { return _multiSellState; }
  cocos2d::Menu* getMultiSellMenu() const { return _multiSellMenu; }
  const std::vector<GoodsData*>& getSelectedGoods() const { return _selectedGoods; }
  GoodsView* getHeldView() const { return _heldView; }
  void clickMultiSell();
  // The bag views of the shown page and the stock's views.
  std::vector<GoodsView*> stockViews() const;
  // The last trade's outcome (Done after a completed one).
  TradeResult getLastResult() const { return _lastResult; }
  // The amount dialog of the trade in progress, or null.
  ShopDialogLayer* getAmountDialog() const;

 protected:
  ShopFrameLayer();
  ~ShopFrameLayer() override;

  // --- What each shop supplies ---
  virtual cocos2d::Node* createTopPanel() = 0;
  virtual ShopStock* stock() = 0;
  virtual ShopOffer offerFor(GoodsData* goods) = 0;
  virtual StockSide stockSide() = 0;
  // The mode the bag's goods and the sale's gold belong to.
  virtual int tradeMode() const { return 1; }
  virtual bool soulFireTrade() const { return false; }
  virtual SHOP_REFRESH_TYPE rowType() const = 0;
  virtual int detailPriceKind(GoodsData* goods) const;
  // The diamond (detail kind 3) or dream-crystal (kind 4) price the shop asks for a goods.
  virtual int shopPriceOf(GoodsData* goods, int priceKind);
  virtual bool hasSellRubbish() const { return false; }
  // Whether goods can be lifted at all: nothing is at the potion counter, which drinks instead.
  virtual bool canLiftGoods() const { return true; }
  // Whether a stock goods must have a count left to be lifted; the dungeon's lifts any.
  virtual bool liftsOnlyInStock() const { return false; }
  // Whether only a lifted view goes back to its place: a drop then keeps it lifted until it is put
  // back or traded, and a tap leaves it where it stands. Otherwise any held view goes back.
  virtual bool putsBackOnlyLifted() const { return false; }
  virtual std::vector<GoodsView*> shopViews() const;
  virtual void afterPurchase(GoodsView* view, GoodsData* goods);
  // A locked stock goods dropped on the bag: true goes on to afterPurchase, false puts it back.
  virtual bool lockedBuyRedrawsRow() const { return false; }
  virtual void onClose();
  virtual void onHeldChanged() {}
  // The figures beside the screen react while goods are carried.
  virtual void updateDropHints() {}
  // After a completed purchase of count goods at the offer's price.
  virtual void onPurchased(GoodsData* /*goods*/, int /*count*/, const ShopOffer& /*offer*/) {}
  // Where the amount dialog of a trade stands: this screen by default, at amountDialogZ.
  virtual cocos2d::Node* amountDialogParent() { return this; }
  virtual int amountDialogZ() const;
  // A button of the top panel: its press comes on top of the frame's own touch handling, and a
  // release on it ends the touch there (true); a release off it is an ordinary touch end.
  virtual void handleTopTouchBegan(cocos2d::Touch* /*touch*/) {}
  virtual bool handleTopTouchEnded(cocos2d::Touch* /*touch*/) { return false; }
  // Bag goods the shop will not take are shown greyed.
  virtual bool marksUnsellable() const { return true; }

  // The stock title's scale and height in a language (GameSettings' language codes).
  struct TitleLook {
    float scale = 1;
    float y = 235;
  };
  virtual TitleLook titleLook(int /*language*/) const { return {}; }
  // The note under an empty stock row: only shops whose stock can run out have one.
  struct EmptyNoteLook {
    bool shown = false;
    float scale = 1;
    float width = 0;  // 0: one line as long as the text
  };
  virtual EmptyNoteLook emptyNoteLook(int /*language*/) const { return {}; }
  // The top panel's shared parts: the node, its banner, title and stock row.
  cocos2d::Node* createStockPanel(int titleText, const char* bannerFrame);
  void reloadRow(SHOP_REFRESH_TYPE type);
  void showTip(int textId);
  void offerPurchaseShop();
  void clearDetail();
  void showDetail(GoodsData* goods, int priceKind);
  void restoreHeldView();
  // After a worn piece was sold: the hero wears what is left, and the HUD shows it.
  void dressHeroAgain();
  void closeByTap();
  void reportResult(TradeResult result);
  void releaseHeld();
  // The first-visit guide rings the stock's top row; the row then waits hidden under the
  // multi-sell button's guide.
  void showFirstVisitGuides();
  // The world centre of the stock's top row of goods; the origin without goods.
  cocos2d::Vec2 stockTopRowCentre() const;

  GoodsDetailBox* _detailBox = nullptr;
  BagBox* _bagBox = nullptr;
  ShopScrollLayer* _goodsList = nullptr;
  ShopScrollView* _goodsScrollView = nullptr;
  cocos2d::Node* _topPanel = nullptr;
  cocos2d::Label* _emptyLabel = nullptr;
  GoodsView* _heldView = nullptr;
  bool _heldFromBag = false;
  TradeResult _lastResult = TradeResult::Done;

 private:
  GoodsView* findBagGoodsView(const cocos2d::Vec2& worldPoint) const;
  GoodsView* findShopGoodsView(const cocos2d::Vec2& worldPoint) const;
  void holdView(GoodsView* view);
  void pickUp();
  void onLongPress(float dt);
  void endHandle(cocos2d::Touch* touch);
  void onItemSelected(const cocos2d::Vec2& worldPoint);
  void markUnsellableGoods();
  void createMultiSellButton(int state);
  void selectGoodsView(GoodsView* view);
  void deselectGoods(GoodsData* goods);
  void exitMultiSelect();
  void rebuildMarks();
  bool isGoodsSelected(const GoodsData* goods) const;
  cocos2d::Rect bagPanelBox() const;
  bool inShownPanels(const cocos2d::Vec2& point) const;

  cocos2d::Vec2 _touchBeganPos;
  bool _isDragging = false;
  bool _isMultiSelect = false;
  int _multiSellState = 0;
  cocos2d::Menu* _multiSellMenu = nullptr;
  std::vector<GoodsData*> _selectedGoods;
  std::vector<cocos2d::Node*> _selectMarks;
  // Retained: a dialog off this screen is taken down with it.
  ShopDialogLayer* _amountDialog = nullptr;
  std::shared_ptr<bool> _frameAlive = std::make_shared<bool>(true);
};
