#pragma once

#include "web/CouponRefund.h"

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <functional>
#include <string>
#include <vector>

class GoodsData;
class RelicCell;
class UnknownItemPanelLayer;
namespace spine {
class SkeletonAnimation;
}

// A relic's offer: the goods of the "relic.plist" entry its key names, of which the player
// chooses up to three and buys them for the offer's coupon price. The bag's room is checked before
// the coupons are asked for; the goods become due with the confirmed payment and are granted from
// there (when they cannot be saved so, the coupons are given back). A tap outside the panel band
// closes the screen unbought.
class RelicLayer : public cocos2d::Layer, public cocos2d::extension::ScrollViewDelegate {
 public:
  using CloseCallback = std::function<void(bool bought)>;
  struct Offer {
    std::string rewards;  // "id,count;id,count"
    int price = kDefaultPrice;
  };

  static constexpr int kDefaultPrice = 100;
  static constexpr int kMaxChosen = 3;
  static constexpr int kTitleText = 521248;
  static constexpr int kSubtitleText = 521249;
  static constexpr int kCountText = 521250;
  static constexpr int kPicksLeftText = 521251;
  static constexpr int kBagFullText = 700162;
  static constexpr int kSaveFailedText = CouponRefund::kReturnedText;
  static constexpr int kNotReturnedText = CouponRefund::kNotReturnedText;
  static constexpr int kTapSound = 140;
  static constexpr float kCellStep = 94;
  static constexpr float kListWidth = 190;
  static constexpr float kListHeight = 288;
  static constexpr float kBandWidth = 550;
  static constexpr float kBandInset = 120;
  static constexpr float kTapTravel = 10;

  static RelicLayer* create(const std::string& relicKey, CloseCallback onClose);
  // The offer a relic key ("mode;layer limit;..." of exactly three pieces) names in the table.
  static Offer findOffer(const cocos2d::ValueMap& table, const std::string& relicKey);
  // Height of the list's content for n cells: at least the view's height.
  static float contentHeight(int cells);

  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

  // --- Read back ---
  const Offer& getOffer() const { return _offer; }
  const cocos2d::Vector<RelicCell*>& getCells() const { return _cells; }
  cocos2d::MenuItemSprite* getBuyButton() const { return _buyButton; }
  cocos2d::MenuItemSprite* getChooseButton() const { return _chooseButton; }
  cocos2d::MenuItemSprite* getUnchooseButton() const { return _unchooseButton; }
  cocos2d::Menu* getChooseMenu() const { return _chooseMenu; }
  cocos2d::Menu* getUnchooseMenu() const { return _unchooseMenu; }
  cocos2d::Label* getCountLabel() const { return _countLabel; }
  UnknownItemPanelLayer* getDetailPanel() const { return _detailPanel; }
  cocos2d::Sprite* getBackground() const { return _background; }
  cocos2d::extension::ScrollView* getListView() const { return _listView; }
  // The purchase text of the chosen cells in list order.
  std::string purchaseText() const;
  int chosenCount() const;
  cocos2d::Rect panelBand() const;
  void buy();

 private:
  RelicLayer();
  ~RelicLayer() override;
  bool init(const std::string& relicKey, CloseCallback onClose);
  void refreshView();
  void showEquipView(GoodsData* goods);
  void pay();
  // The goods could not be saved after the coupons were taken: gives the coupons back and tells
  // the player; the screen stays open unbought.
  void returnCoupons();
  void close(bool bought);
  GoodsData* makeGoods(int goodsId, int count) const;

  cocos2d::Sprite* _background = nullptr;
  bool _outside = false;
  cocos2d::Vec2 _touchStart;
  CloseCallback _onClose;
  cocos2d::ValueMap _relicTable;
  Offer _offer;
  cocos2d::extension::ScrollView* _listView = nullptr;
  spine::SkeletonAnimation* _selectEffect = nullptr;
  cocos2d::Vector<RelicCell*> _cells;
  cocos2d::Vector<GoodsData*> _goodsKept;
  cocos2d::Sprite* _placeholder = nullptr;
  UnknownItemPanelLayer* _detailPanel = nullptr;
  cocos2d::Label* _countLabel = nullptr;
  cocos2d::Menu* _chooseMenu = nullptr;
  cocos2d::Menu* _unchooseMenu = nullptr;
  cocos2d::MenuItemSprite* _chooseButton = nullptr;
  cocos2d::MenuItemSprite* _unchooseButton = nullptr;
  cocos2d::MenuItemSprite* _buyButton = nullptr;
  bool _paying = false;
};
