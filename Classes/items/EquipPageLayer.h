#pragma once

#include "items/BagBoxListener.h"
#include "items/BagTouchRules.h"
#include "items/DestroySelection.h"
#include "items/GoodsDetailBox.h"

#include "cocos2d.h"

#include <string>

class BagBox;
class EquipmentData;
class GoodsData;
class GoodsView;

// An equipment page: a panel of worn slots, the bag grid below it and the detail box of the chosen
// goods. Taps select and inspect goods, a long press or a vertical move lifts one, a drop wears it
// on the panel or takes it off into the grid, and the destroy mode marks grid goods to discard at
// once. A page names its nodes by its prefix and says what its panel is and how a drop lands.
class EquipPageLayer : public cocos2d::Layer, public BagBoxListener, public GoodsDetailBoxListener {
 public:
  // The detail box's scale on a phone.
  static constexpr float kDetailScale = GoodsDetailBox::kArtScale;
  static constexpr int kBagList = 1000;
  static constexpr int kClickSound = 140;
  static constexpr int kEffectZOrder = 999;
  // The guide at the destroy button, shown once when the page opens on a full bag.
  static constexpr int kFullBagGuide = 1000018;
  // Destroy button states.
  static constexpr int kDestroyOff = DestroySelection::kOff;
  static constexpr int kDestroyEmpty = DestroySelection::kEmpty;
  static constexpr int kDestroyMarked = DestroySelection::kMarked;

  ~EquipPageLayer() override;
  void onEnterTransitionDidFinish() override;

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onBagBoxPageChanged() override;
  void onGoodsStateChanged(GoodsData* goods) override;

  // Rebuilds the grid from the bag list (worn goods left out).
  void refreshBag();
  // Colour of a shown value against the current one.
  static cocos2d::Color3B getCompareColor(float current, float shown);

  // --- Destroy mode ---
  bool isDestroyMode() const { return _destroyMode; }
  void enterDestroyMode();
  void exitDestroyMode();
  void onDestroyClicked();
  bool isGoodsSelected(GoodsData* goods) const { return _destroy.contains(goods); }
  void selectGoods(GoodsView* view) { _destroy.add(view); }
  void unselectGoods(GoodsView* view) { _destroy.remove(view); }
  void markSelectedOnPage() { _destroy.markPage(); }

  // --- Read back ---
  BagBox* getBagBox() const { return _bagBox; }
  cocos2d::Menu* getDestroyMenu() const { return _destroy.menu(); }
  int getDestroyState() const { return _destroy.state(); }
  const cocos2d::Vector<GoodsData*>& getDestroySelection() const { return _destroy.choice(); }
  const cocos2d::Vector<cocos2d::Node*>& getDestroyMarks() const { return _destroy.marks(); }
  cocos2d::Node* getSelectEffect() const { return _selectEffect; }
  cocos2d::Node* getPointArrow() const { return _pointArrow; }
  GoodsView* findBagViewAt(const cocos2d::Vec2& point) const;
  virtual GoodsView* findPanelViewAt(const cocos2d::Vec2& point) const;

  // The attribute scale of a language: 0.7, in German (5) and Russian (8) 0.7 x 0.85 on an iPad
  // screen and 0.7 x 0.8 elsewhere.
  static float valueScale(int language, bool iPad);

 protected:
  // What differs between pages: the prefix of node and timer names ("Bag", "Pet"), the log's
  // area, the text of the full-bag refusal and whether a grid rebuilt in destroy mode enables
  // every icon again.
  struct Style {
    std::string prefix;
    std::string logArea;
    std::string bagFullText;
    bool enableAllWhenDestroying = false;
  };
  explicit EquipPageLayer(Style style);

  // --- What a page is ---
  virtual cocos2d::Node* panel() const = 0;
  virtual const cocos2d::Vector<GoodsView*>& panelViews() const = 0;
  // The panel slot a bag goods is worn in, or null.
  virtual cocos2d::Sprite* slotFrameFor(const GoodsData* goods) const = 0;
  // The panel's drop area in world space.
  virtual cocos2d::Rect panelRect() const = 0;
  virtual void previewGoods(GoodsView* view) = 0;
  virtual void refreshWorn() = 0;
  virtual void refreshBagDisabled() = 0;
  // Sets the greyed mark: selector 0 the panel and the bag icons, 1 the panel, 2 the bag icons.
  virtual void setViewsDisable(bool greyed, int selector);
  // Where a drop lands, given the rule's case filled with what every page knows.
  virtual bagtouch::Drop decideDrop(GoodsData* goods, bagtouch::DropCase at) const = 0;
  virtual void wear(EquipmentData* equipment, bagtouch::Drop drop) = 0;
  // The views that show a piece worn by a drop of this kind.
  virtual const cocos2d::Vector<GoodsView*>& wornViewsOf(bagtouch::Drop /*drop*/) const { return panelViews(); }
  virtual void takeOff(EquipmentData* equipment) = 0;
  // The drop targets a lifted bag piece lights over (the panel's own highlight is lit here).
  virtual void showMoreDropTargets(const cocos2d::Rect& /*icon*/, const GoodsData* /*goods*/) {}
  virtual void hideMoreDropTargets() {}
  // A tap on a goods outside the destroy mode after it is inspected; true when the page closes.
  virtual bool onInspected(GoodsView* /*tapped*/) { return false; }
  virtual void showGuides();

  // --- Building blocks for the pages ---
  // The attribute scale of the language in use.
  static float valueScale();
  static cocos2d::Label* makeValueText(const std::string& words, float scale);
  // The highlight frame over the panel while a bag piece is dragged over it.
  void createDropHighlight();
  void placeDropHighlight(const cocos2d::Vec2& position, float scale);
  // The detail box at the right, level with the panel.
  void createDetailBox();
  // The detail box at this scale, inset.x from the right edge and inset.y above the panel.
  void createDetailBox(float scale, const cocos2d::Vec2& inset);
  void listenToTouches();
  // How far the bag box's bottom stands above the bottom banner (set before the first refreshBag).
  void setBagLift(float lift) { _bagLift = lift; }
  void setLocked(bool locked) { _locked = locked; }
  bool locked() const { return _locked; }
  void saveWorn();
  void showDetail(GoodsData* goods);
  void showSelectEffect(const cocos2d::Vec2& point);
  void removeSelectEffect();
  cocos2d::Rect iconRect(GoodsView* view) const;
  cocos2d::Rect bagBoxRect() const;
  GoodsView* lastClickView() const { return _lastClickView; }
  cocos2d::Sprite* dropHighlight() const { return _dropHighlight; }
  GoodsDetailBox* detailBox() const { return _detailBox; }
  const Style& style() const { return _style; }

 private:
  void setTouchedView(GoodsView* view);
  void setLastClickView(GoodsView* view);
  void onLongPress(float dt);
  void showDragHint();
  void showPointArrow(const cocos2d::Vec2& point);
  void removePointArrow();
  void endDrag();
  void handleTap(const cocos2d::Vec2& point);

  Style _style;
  BagBox* _bagBox = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  DestroySelection _destroy;
  cocos2d::Sprite* _dropHighlight = nullptr;
  cocos2d::Node* _selectEffect = nullptr;
  cocos2d::Node* _pointArrow = nullptr;
  cocos2d::Vec2 _touchStart;
  cocos2d::Vec2 _touchMove;
  float _largestVertical = 0.0f;
  bool _firstMove = false;
  bool _touchFromBag = false;
  // Retained views of the touch and the last tap.
  GoodsView* _touchedView = nullptr;
  GoodsView* _lastClickView = nullptr;
  bool _dragging = false;
  bool _destroyMode = false;
  bool _locked = false;
  float _bagLift = 10.0f;
  bool _entered = false;
};
