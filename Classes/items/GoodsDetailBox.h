#pragma once

#include "cocos2d.h"
#include "cocos2d/extension/ScrollView.h"
#include "cocos2d/extension/ScrollViewDelegate.h"

#include <functional>
#include <string>
#include <vector>

class GoodsData;

// Told when the shown goods changed state (its new mark cleared, its lock toggled).
class GoodsDetailBoxListener {
 public:
  virtual ~GoodsDetailBoxListener() = default;
  virtual void onGoodsStateChanged(GoodsData* goods) = 0;
};

// The panel that shows one goods item in full: banner with name, icon and score, the header
// values of equipment compared with their base record, a scrolling list of attribute, enchant,
// quality, skill and suit lines, the price in shops, the description and a lock button.
// Modes: 0 bags, 1 smithy screens, 2 shops (with a price), any other like 0 with the lock in the corner.
class GoodsDetailBox : public cocos2d::Node, public cocos2d::extension::ScrollViewDelegate {
 public:
  static constexpr int kLockSound = 140;
  // The box's art is drawn larger than the screens beside it leave room for: they show it at this scale.
  static constexpr float kArtScale = 0.75f;
  static constexpr int kWornList = 1001;
  static constexpr int kGuestWornList = 1008;

  // Colours of the box's texts.
  static const cocos2d::Color3B kTitleColour;
  static const cocos2d::Color3B kHigherColour;
  static const cocos2d::Color3B kAttributeColour;
  static const cocos2d::Color3B kEnchantColour;
  static const cocos2d::Color3B kSuitColour;
  static const cocos2d::Color3B kSkillColour;
  static const cocos2d::Color3B kLaterSuitColour;
  static const cocos2d::Color3B kDescriptionColour;

  static GoodsDetailBox* create(GoodsDetailBoxListener* listener, int mode);
  // The right panel of a slide-in screen: a box of that mode for the listener, at that scale, filling a
  // panel of its size that rests on the screen's right edge; the box is handed back through box.
  static cocos2d::Node* createRightPanel(GoodsDetailBoxListener* listener, int mode, GoodsDetailBox** box,
                                         float scale = kArtScale);
  ~GoodsDetailBox() override;
  bool init(GoodsDetailBoxListener* listener, int mode);

  // Shows the box at that scale. Below the art scale, text in Han, kana or hangul keeps the size it
  // has at the art scale: those scripts need more height than letters to stay readable.
  void showAtScale(float scale);
  void showGoods(GoodsData* goods, int priceKind);
  // The diamond (price kind 3) and dream-crystal (kind 4) prices belong to a shop's stock, not to the
  // goods: a shop that shows them answers here. Without one they read 0.
  using ShopPriceLookup = std::function<int(GoodsData* goods, int priceKind)>;
  void setShopPriceLookup(ShopPriceLookup lookup) { _shopPrice = std::move(lookup); }
  void buildDetail(GoodsData* goods, const cocos2d::Vector<GoodsData*>& worn, int priceKind);
  void createLock(GoodsData* goods);
  void setClickEnabled(bool enabled);
  void setLockVisible(bool visible);
  // The grade word of a rate: slow up to 0.75, normal up to 1.2, fast above (and for NaN).
  static std::string getRateGradeText(float rate);
  void scrollViewDidScroll(cocos2d::extension::ScrollView* view) override;
  const cocos2d::Size& getContentSize() const override;

  // --- Read back ---
  int getMode() const { return _mode; }
  bool isClickEnabled() const { return _clickEnabled; }
  float getContentHeight() const { return _contentHeight; }
  cocos2d::Sprite* getBanner() const { return _banner; }
  cocos2d::Menu* getLockMenu() const { return _lockMenu; }
  cocos2d::MenuItemSprite* getLockItem() const { return _lockItem; }
  cocos2d::Sprite* getUpArrow() const { return _upArrow; }
  cocos2d::Sprite* getDownArrow() const { return _downArrow; }
  cocos2d::extension::ScrollView* getScrollView() const { return _scrollView; }
  // The header value labels by name ("hp", "defence", "atk_min", "atk_max"), or null.
  cocos2d::Label* headerValue(const std::string& name) const;
  // Texts of the scrolling lines, top to bottom.
  std::vector<cocos2d::Label*> lineLabels() const;
  // The codex mark of a quality line, or null.
  cocos2d::Sprite* codexMark() const;

 private:
  GoodsDetailBox() = default;
  void createBanner();

  cocos2d::extension::ScrollView* _scrollView = nullptr;
  float _contentHeight = 0.0f;
  int _mode = 0;
  float _textLift = 1.0f;  // of the text's scales, from showAtScale
  bool _clickEnabled = true;
  GoodsDetailBoxListener* _listener = nullptr;
  cocos2d::Menu* _lockMenu = nullptr;
  cocos2d::MenuItemSprite* _lockItem = nullptr;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Sprite* _upArrow = nullptr;
  cocos2d::Sprite* _downArrow = nullptr;
  cocos2d::Node* _content = nullptr;
  // The goods of the lock button's handler, retained.
  GoodsData* _lockGoods = nullptr;
  ShopPriceLookup _shopPrice;
};
