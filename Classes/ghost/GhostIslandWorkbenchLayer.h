#pragma once

#include "items/BagBoxListener.h"
#include "items/GoodsDetailBox.h"
#include "ui/HelperLayer.h"
#include "ui/SlideInUILayer.h"

#include "cocos2d.h"

#include <string>
#include <vector>

class BagBox;
class GoodsData;
class GoodsView;

// Where the icon under the finger came from.
enum class ForgingUIDragStyle { None = 0, FromBag = 1, FromSlot = 2 };

// The frame the ghost island's three workbench screens share: the banner with its slots, cost and
// buttons slides in from the top, the bag from the bottom, the goods detail box from the right. A
// bag icon pressed, held 0.1 s and dragged onto the banner goes into a slot (the goods stays in the
// bag's owner; the slot only shows it); a slot icon dragged back takes it out. A tap that begins and
// ends outside the panels closes the screen.
class GhostIslandWorkbenchLayer : public SlideInUILayer, public BagBoxListener, public GoodsDetailBoxListener {
 public:
  static constexpr int kBagKind = 1005;
  static constexpr int kSoulMode = 1;
  static constexpr int kTapSound = 140;
  static constexpr int kSlotSound = 112;
  static constexpr int kHelpZ = 999;
  static constexpr int kDraggedZ = 999;
  static constexpr float kLongPressSeconds = 0.1f;
  static constexpr float kLift = 15;
  static constexpr float kSlotIconScale = 0.9f;
  static constexpr const char* kLongPressKey = "LongPressSchedule";
  static const cocos2d::Color3B kShortColour;
  static const cocos2d::Rect kDropArea;

  void hide() override;
  void onBagBoxPageChanged() override;
  void onGoodsStateChanged(GoodsData* goods) override;

  // --- Read back (screens' tests and the wiring) ---
  BagBox* getBagBox() const { return _bagBox; }
  GoodsDetailBox* getDetailBox() const { return _detailBox; }
  cocos2d::Sprite* getBanner() const { return _banner; }
  cocos2d::MenuItemSprite* getActionButton() const { return _button; }
  cocos2d::Label* getCostLabel() const { return _costLabel; }
  int getCost() const { return _cost; }
  int getSlotCount() const { return static_cast<int>(_slots.size()); }
  cocos2d::Sprite* getSlotFrame(int slot) const;
  GoodsView* getSlotIcon(int slot) const;
  GoodsData* getSlotGoods(int slot) const;
  const cocos2d::Vector<GoodsData*>& getBagGoods() const { return _bagGoods; }
  ForgingUIDragStyle getOrigin() const { return _origin; }
  bool hasBagSelection() const { return _selectionFlag; }
  // The bag icon showing a goods; null when the page does not show it.
  GoodsView* findBagViewOf(const GoodsData* goods) const;

 protected:
  // What each screen fixes of the frame.
  struct Look {
    int titleText = 0;
    const char* buttonFrame = "";
    const char* buttonGreyFrame = "";
    HELPER_LAYER_TYPE helpType = HELPER_GHOST_FORGE;
    int guideStep = 0;
    bool hasCost = true;
  };
  struct Slot {
    cocos2d::Sprite* frame = nullptr;
    GoodsView* icon = nullptr;
  };

  GhostIslandWorkbenchLayer() = default;
  ~GhostIslandWorkbenchLayer() override;
  bool initWithLook(const Look& look);

  // --- What each screen decides ---
  // Builds the slot frames (addSlot) and connectors on the banner.
  virtual void buildSlots(cocos2d::Sprite* banner) = 0;
  virtual bool isEligible(const GoodsData* goods) const = 0;
  // The screen's own drag condition, after the disabled test.
  virtual bool canDrag(const GoodsData* goods) const = 0;
  // Whether a touch on a filled slot may pick its icon up.
  virtual bool canPickUp(int slot) const = 0;
  // Whether a tap selection covers a filled slot.
  virtual bool tapSelects(int slot) const = 0;
  // The slot a goods dropped from the bag goes to; -1 when none takes it (the drag is cancelled).
  // onSlotFrame is the first slot frame the dropped icon touches, -1 for none or the drop area.
  virtual int slotForDrop(const GoodsData* goods, int onSlotFrame) const = 0;
  // The cost of the filled slots (0 while the action cannot run).
  virtual int currentCost() const { return 0; }
  virtual bool actionReady() const = 0;
  // The button's action; the frame plays the tap sound first and calls the action callback after.
  virtual void onActionPressed() = 0;
  // Redraws what hangs on the slots besides the icons (the forge's materials).
  virtual void onSlotsChanged() {}
  // Marks the eligible goods again after the detail box showed a goods.
  virtual bool remarksOnDetail() const { return true; }
  // The page the bag opens on: all goods on one page unless a screen pages them.
  virtual int firstBagPage() const;

  Slot& addSlot(cocos2d::Sprite* frame);
  // Empties one slot, or all of them with -1.
  void takeGoodsFromSlot(int slot);
  void refreshBagGoods();
  void markEligibleGoods();
  void updateActionButton();
  void refreshCost();
  void cancelDrag();
  void resetSlotFrames();
  void selectGoodsView(GoodsView* view, bool inBag);
  void clearBagSelection();
  // The action's end: the action callback, when one is set.
  void actionDone();
  static std::string text(int id);
  static void showTip(const std::string& words);

  Look _look;
  std::vector<Slot> _slots;
  cocos2d::Sprite* _banner = nullptr;
  cocos2d::MenuItemSprite* _button = nullptr;
  cocos2d::Label* _costLabel = nullptr;
  int _cost = 0;

 private:
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;
  void nodeDidShow() override;
  cocos2d::Node* createBanner();
  cocos2d::Node* createBagPanel();
  cocos2d::Node* createDetailPanel();

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void press(GoodsView* icon, UIDirection direction, ForgingUIDragStyle origin, int slot);
  void onLongPress(UIDirection direction);
  void dropPending();
  void putGoodsInSlot(int slot);
  void finishSlotChange();
  GoodsView* findBagViewAt(const cocos2d::Vec2& world) const;
  int slotFrameAt(const cocos2d::Vec2& world) const;
  int firstSlotFrameTouching(const cocos2d::Rect& rect) const;
  cocos2d::Rect pendingRect() const;
  bool inBagPanel(const cocos2d::Rect& rect) const;
  void setSlideFlag(bool on) { _sliding = on; }

  cocos2d::Vector<GoodsData*> _bagGoods;
  BagBox* _bagBox = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  GoodsView* _pending = nullptr;
  int _pendingSlot = -1;
  ForgingUIDragStyle _origin = ForgingUIDragStyle::None;
  cocos2d::Vec2 _savedPosition;
  int _savedZ = 0;
  bool _sliding = false;
};
