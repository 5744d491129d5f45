/*
 * Declares a slide-in screen that keeps target, material and blessing slots beside a bag and shows
 * a cost and a success rate. A press on a goods view stores it in _dragView with its origin in
 * _dragSource, a short timer then sets _lifted, and the release ends as a tap, a placement, a
 * return, a swap or a cancel. Those endings go through the slot methods, which let go of the drag
 * view and refresh what depends on the slots. The smith type decides whether a drop may reach the
 * material and blessing slots or a tap may reach the reform lines.
 */
#pragma once

#include "items/BagBoxListener.h"
#include "items/GoodsDetailBox.h"
#include "town/SmithRules.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d.h"

#include <functional>
#include <string>

class BagBox;
class EquipmentData;
class GoodsData;
class GoodsView;

// The order matters: pressView tests the three slot sources as one range, from DRAG_FROM_TARGET to
// DRAG_FROM_BLESSING, so a new source put between them would be treated as a slot.
enum UIDragStyle { DRAG_NONE = 0, DRAG_FROM_BAG = 1, DRAG_FROM_TARGET = 2, DRAG_FROM_MATERIAL = 3, DRAG_FROM_BLESSING = 4 };

// The camp smith's screen: reforming one attribute line of a piece (with lines unlocked by
// hammers), or strengthening it with a second piece as material and blessing items for a better
// chance. Goods move between the bag and the slots by long press and drag; every action pays and
// changes the goods in one commit.
class CampSmithLayer : public SlideInUILayer, public GoodsDetailBoxListener, public BagBoxListener {
 public:
  // What the game counts around a strengthen; either may be empty.
  struct Hooks {
    std::function<void(int newLevel)> strengthened;  // a strengthen succeeded (saved)
  };
  static void setHooks(Hooks hooks);
  static const Hooks& installedHooks();

  static constexpr int kShownLines = 3;
  static constexpr int kSmithyBagList = 1005;
  static constexpr int kPlaceSound = 112;
  static constexpr int kButtonSound = 140;
  static constexpr int kEffectSound = 143;
  static constexpr int kSuccessSound = 145;
  static constexpr int kFailSound = 146;
  static constexpr int kEffectZ = 1000;
  // A release before this delay counts as a tap; from then on the view is lifted and the release
  // counts as a drop.
  static constexpr float kLongPressSeconds = 0.1f;
  static constexpr float kLiftPoints = 15;
  // Added to the width of a reform line's banner for hit testing only. The origin stays put, so
  // the extra area lies to the right of the banner.
  static constexpr float kLineWidening = 88;
  // Scheduling and unscheduling must use the same key, or a release could not stop the pending
  // lift.
  static constexpr const char* kLongPressKey = "LongPressSchedule";

  static CampSmithLayer* create(SmithType type);

  // --- Rules ---
  int getPrice(bool* inGold) const;
  int getMaterialItemCount() const;
  bool isPaidWithStones() const;
  int getBaseSuccessRate() const;
  int getSuccessRate() const;
  int countReformLines() const;
  int lastReformLine() const;
  bool isLineLocked(int line) const;
  int getUnlockReformNum() const;
  int getUnlockCost() const;
  void doAction(bool unlockOnly, int line);
  void unlockAttributeLine(int line);
  // A tap on reform line i: select it, or ask for the hammers that unlock it.
  void tapAttributeLine(int line);

  // --- Screen ---
  void refreshInfo();
  void refreshCostIcon(bool gold);
  void refreshActionButton();
  void refreshBagGoods();
  void markDisabledGoods();
  void refreshAttributeEntries(bool reset);
  void updateAttributeEntryAtIndex(int line);
  void selectAttributeLine(int line);
  void showStrengthenResult(bool success);
  void playResultEffect(cocos2d::Sprite* slot, bool success);
  // The effect's animation by language, a filled blessing slot and the outcome.
  static std::string resultAnimation(bool simplifiedChinese, bool blessed, bool success);
  void selectGoodsView(GoodsView* view, bool inBag);
  void clearSelection();
  void hide() override;
  void setSlideFlag(bool dragging);

  // --- Slots (CampSmithLayerTouches.cpp) ---
  GoodsView* bagViewAtPoint(const cocos2d::Vec2& world) const;
  // A blessingCount of 1 or more fills the blessing slot and makes toTarget irrelevant. With 0 the
  // goods go to the target or the material slot, and blessing items are turned away.
  void placeGoods(bool toTarget, int blessingCount);
  // With both flags false the material slot is emptied. The blessing slot is emptied in every
  // case.
  void returnGoods(bool fromTarget, bool fromBlessing);
  void swapSlots(int blessingCount);
  void cancelDrag();
  void resetSlotOrder();
  void putInBlessing();

  // --- Read back ---
  SmithType getSmithType() const { return _smithType; }
  GoodsView* getTargetView() const { return _targetView; }
  GoodsView* getMaterialView() const { return _materialView; }
  GoodsView* getBlessingView() const { return _blessingView; }
  cocos2d::Sprite* getTargetSlot() const { return _targetSlot; }
  cocos2d::Sprite* getMaterialSlot() const { return _materialSlot; }
  cocos2d::Sprite* getBlessingSlot() const { return _blessingSlot; }
  cocos2d::Sprite* getBanner() const { return _banner; }
  cocos2d::Label* getHintLabel() const { return _hintLabel; }
  cocos2d::Label* getCostLabel() const { return _costLabel; }
  cocos2d::Label* getRateLabel() const { return _rateLabel; }
  cocos2d::MenuItemSprite* getActionButton() const { return _actionButton; }
  BagBox* getBagBox() const { return _bagBox; }
  GoodsDetailBox* getDetailBox() const { return _detailBox; }
  const cocos2d::Vector<cocos2d::Sprite*>& getAttributeBanners() const { return _attributeBanners; }
  const cocos2d::Vector<GoodsData*>& getBagGoods() const { return _bagGoods; }
  int getSelectedLine() const { return _selectedLine; }
  int getShownSuccessRate() const { return _successRate; }
  bool isEffectPlaying() const { return _effectPlaying; }
  // Fixed area in world coordinates, from x 10 to 310 and y 400 to 750, that accepts drops before
  // the slots are looked at.
  static cocos2d::Rect dropZone();
  cocos2d::Rect slotWorldRect(cocos2d::Sprite* slot) const;
  cocos2d::Rect viewWorldRect(GoodsView* view) const;

  void onBagBoxPageChanged() override;
  void onGoodsStateChanged(GoodsData* goods) override;

 protected:
  CampSmithLayer();
  ~CampSmithLayer() override;
  bool init(SmithType type);
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;
  void nodeDidShow() override;

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;

 private:
  cocos2d::Node* createBannerPanel();
  void pressView(GoodsView* view, UIDirection side, UIDragStyle source);
  void onLongPress(float);
  void dropDragView(const cocos2d::Vec2& end);
  bool inBagPanel(const cocos2d::Vec2& world) const;
  void tapLinesAt(const cocos2d::Vec2& end);
  GoodsData* targetGoods() const;
  GoodsData* materialGoods() const;
  int blessingCount() const;
  EquipmentData* targetEquipment() const;
  void commitStrengthen(bool success);
  bool payPrice(int price, bool gold, int stones, int analyticsDiamondCode);
  // Takes the pointer by reference so that the member itself becomes null together with the view's
  // removal from its slot.
  void clearSlotView(GoodsView*& view);
  void finishSlotChange();

  SmithType _smithType = SMITH_STRENGTHEN;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::Node* _rateRow = nullptr;
  cocos2d::Label* _rateLabel = nullptr;
  cocos2d::Node* _costRow = nullptr;
  cocos2d::Sprite* _costIcon = nullptr;
  cocos2d::Label* _costLabel = nullptr;
  cocos2d::Label* _hintLabel = nullptr;
  cocos2d::Sprite* _targetSlot = nullptr;
  // Not retained here: the slot sprite owns the view as its child, so the pointer must be cleared
  // when the view is removed. The material and blessing views follow the same rule.
  GoodsView* _targetView = nullptr;
  cocos2d::Sprite* _materialSlot = nullptr;
  GoodsView* _materialView = nullptr;
  cocos2d::Vector<cocos2d::Sprite*> _attributeBanners;
  cocos2d::Vector<cocos2d::Label*> _attributeLabels;
  cocos2d::Sprite* _blessingSlot = nullptr;
  GoodsView* _blessingView = nullptr;
  cocos2d::MenuItemSprite* _actionButton = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  BagBox* _bagBox = nullptr;
  // Retained from the press until the drag ends, unlike the slot views; whoever ends a drag has to
  // release it and set it to null.
  GoodsView* _dragView = nullptr;
  cocos2d::Vector<GoodsData*> _bagGoods;
  int _selectedLine = -1;
  int _lastLine = -1;
  int _price = 0;
  int _successRate = 0;
  bool _priceInGold = false;
  UIDragStyle _dragSource = DRAG_NONE;
  bool _effectPlaying = false;
  // Tells a tap from a drop on release: false from the press on, true once the long press timer
  // has fired.
  bool _lifted = false;
};
