#pragma once

#include "bag/BagBoxListener.h"
#include "bag/DestroySelection.h"
#include "items/GoodsDetailBox.h"

#include "cocos2d.h"

#include <array>

class BagBox;
class GoodsData;
class GoodsView;
class Pet;
class PetData;
class PetPanel;

// The equipment tab of the pet screen: the battle pet in its panel with its worn pet equipment,
// its fighting values, the bag grid and the detail box. Dragging pet equipment onto the panel puts
// it on, dragging a worn piece into the bag takes it off, a tap inspects and previews, and the
// destroy mode marks any number of bag goods and destroys them at once.
class PetEquipLayer : public cocos2d::Layer, public BagBoxListener, public GoodsDetailBoxListener {
 public:
  static constexpr int kBagList = 1000;
  static constexpr int kClickSound = 140;
  static constexpr int kEffectZOrder = 999;
  static constexpr const char* kRefreshEvent = "REFRESH_PET_EQUIPMENT_LAYER";
  static constexpr int kDestroyOff = DestroySelection::kOff;
  static constexpr int kDestroyEmpty = DestroySelection::kEmpty;
  static constexpr int kDestroyMarked = DestroySelection::kMarked;
  static constexpr int kDestroyGuide = 1000018;
  static constexpr int kCherubGuide = 1000073;
  // The value labels, in the order they are written.
  enum Value { Crit, Penetrate, AtkMin, AtkMax, Defence, AtkFire, AtkWater, AtkWood, AtkLight, AtkDark,
               DefFire, DefWater, DefWood, DefLight, DefDark, ValueCount };

  static PetEquipLayer* create();
  ~PetEquipLayer() override;
  bool init() override;
  void onEnterTransitionDidFinish() override;

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onBagBoxPageChanged() override;
  void onGoodsStateChanged(GoodsData* goods) override;

  void refreshPetEquipment();
  void refreshBag();
  void refreshBagDisable();
  void showPetAttributes(GoodsView* view);
  void updateAttributeLabels(PetData* shown);
  static cocos2d::Color3B getCompareColor(int current, int shown);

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
  PetPanel* getPetPanel() const { return _petPanel; }
  int getDestroyState() const { return _destroy.state(); }
  cocos2d::Menu* getDestroyMenu() const { return _destroy.menu(); }
  cocos2d::Menu* getCherubMenu() const { return _cherubMenu; }
  const cocos2d::Vector<GoodsData*>& getDestroySelection() const { return _destroy.choice(); }
  const cocos2d::Vector<cocos2d::Node*>& getDestroyMarks() const { return _destroy.marks(); }
  cocos2d::Label* valueLabel(Value value) const { return _values[value]; }
  bool isPetLocked() const { return _petLocked; }
  cocos2d::Sprite* getDropHighlight() const { return _dropHighlight; }
  cocos2d::Node* getSelectEffect() const { return _selectEffect; }
  cocos2d::Node* getPointArrow() const { return _pointArrow; }
  GoodsView* findBagViewAt(const cocos2d::Vec2& point) const;
  GoodsView* findPanelViewAt(const cocos2d::Vec2& point) const;

 private:
  PetEquipLayer() = default;
  void createView();
  void createCherubMenu();
  void onCherubClicked();
  void setTouchedView(GoodsView* view);
  void setLastClickView(GoodsView* view);
  void onLongPress(float dt);
  void showDragHint();
  void showPointArrow(const cocos2d::Vec2& point);
  void removePointArrow();
  void showSelectEffect(const cocos2d::Vec2& point);
  void removeSelectEffect();
  void endDrag();
  void handleTap(const cocos2d::Vec2& point);
  void showDetail(GoodsData* goods);
  void showGuides();
  cocos2d::Rect iconRect(GoodsView* view) const;
  cocos2d::Rect panelRect() const;
  cocos2d::Rect bagBoxRect() const;

  bool _destroyMode = false;
  cocos2d::EventListenerCustom* _refreshListener = nullptr;
  Pet* _shownPet = nullptr;
  bool _entered = false;
  PetPanel* _petPanel = nullptr;
  BagBox* _bagBox = nullptr;
  GoodsDetailBox* _detailBox = nullptr;
  DestroySelection _destroy{"PetDestroyButton", kEffectZOrder};
  cocos2d::Menu* _cherubMenu = nullptr;
  std::array<cocos2d::Label*, ValueCount> _values{};
  cocos2d::Label* _dash = nullptr;
  cocos2d::Sprite* _dropHighlight = nullptr;
  cocos2d::Node* _selectEffect = nullptr;
  cocos2d::Node* _pointArrow = nullptr;
  cocos2d::Vec2 _touchStart;
  cocos2d::Vec2 _touchMove;
  float _largestVertical = 0.0f;
  GoodsView* _touchedView = nullptr;
  bool _touchFromBag = false;
  bool _moving = false;
  bool _firstMove = false;
  bool _petLocked = false;
  GoodsView* _lastClickView = nullptr;
};
