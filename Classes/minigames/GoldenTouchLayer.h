#pragma once

#include "items/BagBoxListener.h"
#include "items/GoodsDetailBox.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d.h"

#include <functional>
#include <map>

class BagBox;
class GoodsData;
class GoodsView;

// The golden-touch NPC's panel: one low-rarity goods (an equipment, or one unit of a stackable
// item) dragged from the bag onto the banner's slot becomes a gold-point goods at the button, once
// per panel. The slot only reserves the goods: it stays owned and saved in the bag the whole time,
// and the touch itself is one write (one transaction for a unit split off a stack), so closing the
// panel, leaving the app or a kill never loses a unit.
class GoldenTouchLayer : public SlideInUILayer, public BagBoxListener, public GoodsDetailBoxListener {
 public:
  static constexpr int kBagKind = 1000;
  static constexpr int kMaxRarity = 2;
  static constexpr int kBagFullText = 911007;
  static constexpr int kGuideStep = 1000020;
  static constexpr int kTapSound = 140;
  static constexpr int kSlotSound = 112;
  static constexpr int kTouchSound = 144;
  static constexpr int kResultSound = 145;
  static constexpr float kLongPressSeconds = 0.1f;
  static constexpr const char* kEffectFile = "fx_goldenfinger";
  static constexpr const char* kResultEvent = "showresult";

  // What the touch counts for (achievements 220, the task event of kind 1, analytics); either
  // may be empty.
  struct Hooks {
    std::function<void()> goldPointMade;
    std::function<void()> touchStarted;
  };

  static GoldenTouchLayer* create(Hooks hooks = {});

  // Eligible: an equipment or a stackable item (goods kinds 0 and 2) of rarity 2 or less.
  static bool isEligible(const GoodsData* goods);

  void doGoldenTouch();
  void hide() override;
  void onBagBoxPageChanged() override;
  void onGoodsStateChanged(GoodsData* goods) override;

  BagBox* getBagBox() const { return _bagBox; }
  GoodsDetailBox* getDetailBox() const { return _detailBox; }
  cocos2d::Sprite* getBanner() const { return _banner; }
  cocos2d::Sprite* getSlot() const { return _slot; }
  cocos2d::MenuItemSprite* getTouchButton() const { return _button; }
  GoodsView* getSlotView() const { return _slotView; }
  // The owned goods the slot stands for (an equipment, or the stack a unit is reserved from).
  GoodsData* getSlotSource() const { return _slotSource; }
  bool isUsed() const { return _used; }
  // The goods the bag box shows: owned goods, a stack less the unit in the slot.
  const cocos2d::Vector<GoodsData*>& getBagGoods() const { return _bagGoods; }
  GoodsData* ownedGoodsOf(GoodsData* shown) const;

 protected:
  GoldenTouchLayer() = default;
  ~GoldenTouchLayer() override;
  bool initWithHooks(Hooks hooks);
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;
  void nodeDidShow() override;

 private:
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onLongPress(float);
  void setSlideFlag(bool on);

  cocos2d::Node* createBanner();
  void refreshBagGoods();
  void markIneligibleGoods();
  GoodsView* getGoodsViewAtPoint(const cocos2d::Vec2& world) const;
  bool inSlot(const cocos2d::Vec2& world) const;
  bool inPanel(UIDirection direction, const cocos2d::Rect& rect) const;
  cocos2d::Rect draggedRect() const;
  void showSelection(GoodsView* view, bool inBag);
  void clearSelection();
  GoodsView* findGoodsViewForGoods(int goodsId, bool goldPoint) const;
  void putGoodsIntoSlot();
  void cancelDrag();
  void takeGoodsOutOfSlot(bool forget);
  void laySlotView(GoodsData* source);
  void refreshButton();
  bool makeGoldPoint();
  void onResultShown();
  void remember(GoodsData* goods);

  Hooks _hooks;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Sprite* _slot = nullptr;
  cocos2d::MenuItemSprite* _button = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  BagBox* _bagBox = nullptr;
  GoodsView* _draggedView = nullptr;
  GoodsView* _slotView = nullptr;
  GoodsData* _slotSource = nullptr;  // retained
  // The goods id and mark last placed, put back on returning to the foreground.
  int _rememberedId = 0;
  bool _rememberedGoldPoint = false;
  bool _used = false;
  bool _effectRunning = false;
  cocos2d::Vector<GoodsData*> _bagGoods;
  std::map<GoodsData*, GoodsData*> _shownToOwned;
  cocos2d::Map<int, GoodsData*> _reservedCopies;
  cocos2d::Vec2 _savedPosition;
  int _savedZ = 0;
  GoodsView* _selectedView = nullptr;
  cocos2d::EventListenerCustom* _backgroundListener = nullptr;
  cocos2d::EventListenerCustom* _foregroundListener = nullptr;
};
