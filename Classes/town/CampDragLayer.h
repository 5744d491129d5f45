#pragma once

#include "items/BagBoxListener.h"
#include "items/GoodsDetailBox.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d.h"

class BagBox;
class GoodsData;
class GoodsView;

// The camp screens where goods are dragged between the bag and a second panel (smelting, analysis,
// the warehouse): a press picks the view under the finger, a hold of 0.2 s or more than 12 points
// of vertical travel lifts it, the lifted view follows the finger and is dropped or put back from
// the position and z-order saved in it. A tap that begins and ends outside every panel closes.
class CampDragLayer : public SlideInUILayer, public BagBoxListener, public GoodsDetailBoxListener {
 public:
  static constexpr float kLongPressSeconds = 0.2f;
  static constexpr float kLiftTravel = 12;
  static constexpr float kLiftOffset = 15;
  static constexpr int kLiftedZ = 999;
  static constexpr int kDraggedZ = 1000;
  static constexpr int kSmithyBagList = 1005;
  static constexpr float kTopRaise = 127;
  static constexpr float kDropBand = 321;

  BagBox* getBagBox() const { return _bagBox; }
  GoodsDetailBox* getDetailBox() const { return _detailBox; }
  // The first view whose icon, centred on the view's world position, contains the point.
  static GoodsView* viewAt(const cocos2d::Vector<GoodsView*>& views, const cocos2d::Vec2& world, bool wholePoints);
  static cocos2d::Rect worldBox(cocos2d::Node* node);
  // The bottom panel: the smithy's bag box (kind 1, opened on the given page) for the listener with
  // a wealth bar of that type; the box is handed back through box.
  static cocos2d::Node* makeBagPanel(BagBoxListener* listener, int wealthType, BagBox** box, int firstPage = 1);
  // A swallowing one-by-one listener bound to the layer's own four touch handlers.
  static void listenTouches(cocos2d::Layer* layer);
  // The top panel's raise over its base offset: 127 points, less the strip above the visible area.
  static cocos2d::Vec2 topPanelOffset();
  // The town smithy's workshop wall, hung under a top panel's bottom edge and behind the other
  // panels, so the screen shows the workshop down to the bag instead of the darkened town.
  static constexpr const char* kWorkshopFrame = "ui_smithy_workshop.png";
  static constexpr float kWorkshopScale = 2;
  static cocos2d::Sprite* hangWorkshop(cocos2d::Node* topPanel);

 protected:
  CampDragLayer() = default;
  ~CampDragLayer() override;
  void installTouches();
  // The bottom panel with the smithy's bag box and a wealth bar of that type.
  cocos2d::Node* createBagPanel(int wealthType);
  cocos2d::Node* createDetailPanel(int mode);
  // The top panel rests 127 points higher, less the strip above the visible area.
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;
  bool inPanel(UIDirection direction, const cocos2d::Vec2& world) const;
  // The bag panel is the bag box's parent.
  bool inBagPanel(const cocos2d::Vec2& world) const;
  // The top band of the window where the top panel rests.
  static bool inDropBand(const cocos2d::Vec2& world);

  // --- What each screen decides ---
  // The bag page's view at a point, or null.
  GoodsView* findBagViewAt(const cocos2d::Vec2& world) const;
  // The second panel's view at a point, or null.
  virtual GoodsView* findOtherViewAt(const cocos2d::Vec2& world) = 0;
  // Whether a press on this view may lift it (the view is not disabled).
  virtual bool canLift(GoodsView* view) const;
  virtual void onLifted() {}
  // Whether the lifted view's drop at the end point counts.
  virtual bool dropCounts(const cocos2d::Vec2& end) const;
  // A counted drop of the touched view.
  virtual void dropTouchedView(const cocos2d::Vec2& end) = 0;
  // Where a view of the second panel goes back to.
  virtual cocos2d::Node* otherHome() const = 0;
  virtual void showTouchedDetail();
  virtual void onTouchFinished() {}
  virtual void closeScreen();

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void handleTouchEnd(cocos2d::Touch* touch);
  void onLongPress(float);
  void cancelLongPress();
  void lift(bool byHold);
  void returnTouchedView();
  void forgetTouchedView();
  void updateDragReaction();
  // The view under the finger after a tap: the selection effect, then its details.
  void selectTouched();

  void onBagBoxPageChanged() override;
  void onGoodsStateChanged(GoodsData* goods) override;
  virtual void markBagGoods() {}

  BagBox* _bagBox = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  cocos2d::Vec2 _touchStart;
  cocos2d::Vec2 _touchCurrent;
  bool _fromBag = false;
  bool _lifted = false;
  GoodsView* _touchedView = nullptr;
};
