#pragma once

#include "bag/BagBoxListener.h"
#include "bag/DestroySelection.h"
#include "bag/EquipLayerListener.h"
#include "items/GoodsDetailBox.h"

#include "cocos2d.h"

#include <map>
#include <string>

class BagBox;
class GoodsData;
class GoodsView;
class Hero;
class HeroData;
class HeroPanel;
namespace spine {
class SkeletonAnimation;
}

// Tab 0 of the bag: the hero's attribute row, the hero panel with the eight worn slots, the bag
// grid and the detail box of the chosen goods. Taps select and inspect goods, a drag wears or takes
// off equipment, a double tap uses an item, and the destroy mode marks goods to discard at once.
// Every change goes through the equipment manager and is saved before the page shows it.
class BagEquipLayer : public cocos2d::Layer,
                      public BagBoxListener,
                      public GoodsDetailBoxListener,
                      public EquipLayerListener {
 public:
  static constexpr int kWornList = 1001;
  static constexpr int kExclusiveList = 1008;
  static constexpr int kBagList = 1000;
  static constexpr int kClickSound = 140;
  static constexpr int kEffectZOrder = 999;
  static constexpr const char* kBagUpdateEvent = "BAG_UPDATE_EVENT";
  // The guide at the destroy button, shown once when the page opens on a full bag.
  static constexpr int kFullBagGuide = 1000018;
  // Destroy button states.
  static constexpr int kDestroyOff = DestroySelection::kOff;
  static constexpr int kDestroyEmpty = DestroySelection::kEmpty;
  static constexpr int kDestroyMarked = DestroySelection::kMarked;

  static BagEquipLayer* create();
  ~BagEquipLayer() override;
  bool init() override;
  void onEnterTransitionDidFinish() override;

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;

  void onFaceliftChanged() override;
  void onBagBoxPageChanged() override;
  void onGoodsStateChanged(GoodsData* goods) override;

  void refreshEquipments();
  void refreshBag();
  void refreshBagDisabled();
  void previewGoodsAttributes(GoodsView* view);
  void showAttributes(HeroData* shown);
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
  HeroPanel* getHeroPanel() const { return _heroPanel; }
  cocos2d::Menu* getDestroyMenu() const { return _destroy.menu(); }
  int getDestroyState() const { return _destroy.state(); }
  const cocos2d::Vector<GoodsData*>& getDestroySelection() const { return _destroy.choice(); }
  const cocos2d::Vector<cocos2d::Node*>& getDestroyMarks() const { return _destroy.marks(); }
  // Attribute labels by field name ("atk_min", "defence", "crit", ...).
  cocos2d::Label* attributeLabel(const std::string& name) const;
  HeroData* getShownData() const { return _shownData; }
  bool isRestricted() const { return _restricted; }
  cocos2d::Sprite* getEquipHighlight() const { return _equipHighlight; }
  cocos2d::Node* getSelectEffect() const { return _selectEffect; }
  GoodsView* findBagViewAt(const cocos2d::Vec2& point) const;
  GoodsView* findPanelViewAt(const cocos2d::Vec2& point) const;
  // The goblin's exclusive row (null for other races) and its goods views.
  cocos2d::Node* getExclusivePanel() const { return _exclusivePanel; }
  const cocos2d::Vector<GoodsView*>& getExclusiveViews() const { return _exclusiveViews; }
  void toggleExclusivePanel();

 private:
  BagEquipLayer() = default;
  void createView();
  // The race of the hero in use: sign, name and talents, with the buttons of the race's screens.
  void createRaceView();
  void setLastClickView(GoodsView* view);
  void setTouchedView(GoodsView* view);
  void onLongPress(float dt);
  void showDragHint();
  void showPointArrow(const cocos2d::Vec2& point);
  void removePointArrow();
  void showSelectEffect(const cocos2d::Vec2& point);
  void removeSelectEffect();
  void endDrag(cocos2d::Touch* touch);
  void handleTap(const cocos2d::Vec2& point);
  void useTapped(GoodsView* view);
  void useTappedItem(GoodsView* view);
  void playUseEffect(GoodsView* view, bool refreshAfter);
  void saveWorn();
  void showDetail(GoodsData* goods);
  HeroData* currentRecord() const;
  cocos2d::Rect iconRect(GoodsView* view) const;
  cocos2d::Rect heroPanelRect() const;
  cocos2d::Rect bagBoxRect() const;
  void closeBag();
  void createExclusivePanel();
  void refreshExclusiveSlots();
  void createRuneBlockButton();
  cocos2d::Rect exclusiveRect() const;
  float bagGridTop() const;

  cocos2d::EventListenerCustom* _bagUpdateListener = nullptr;
  HeroData* _shownData = nullptr;
  HeroPanel* _heroPanel = nullptr;
  BagBox* _bagBox = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  Hero* _displayHero = nullptr;
  std::map<std::string, cocos2d::Label*> _labels;
  cocos2d::Label* _attackDash = nullptr;
  cocos2d::Sprite* _equipHighlight = nullptr;
  cocos2d::Node* _exclusivePanel = nullptr;
  cocos2d::Sprite* _exclusiveHighlight = nullptr;
  cocos2d::Vector<GoodsView*> _exclusiveViews;
  cocos2d::Menu* _runeBlockMenu = nullptr;
  cocos2d::Node* _selectEffect = nullptr;
  cocos2d::Node* _pointArrow = nullptr;
  DestroySelection _destroy{"BagDestroyButton", kEffectZOrder};
  cocos2d::Vec2 _touchStart;
  cocos2d::Vec2 _touchMove;
  float _largestVertical = 0.0f;
  bool _firstMove = false;
  bool _touchFromBag = false;
  // Retained views of the touch, the last tap and the one before it.
  GoodsView* _touchedView = nullptr;
  GoodsView* _lastClickView = nullptr;
  bool _dragging = false;
  bool _destroyMode = false;
  bool _restricted = false;
  bool _entered = false;
  int _tapCount = 0;
};
