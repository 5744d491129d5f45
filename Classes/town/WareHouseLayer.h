/*
 * Adds a second home for goods, the warehouse box, to the dragging that CampDragLayer provides.
 * The hooks overridden from that base, such as findOtherViewAt, otherHome, dropTouchedView and
 * closeScreen, tie its touch handling to the warehouse grid, and page changes of the two boxes
 * arrive through separate callbacks. The destroy mode keeps its own state beside this: a flag, the
 * menu, the chosen goods and their marks.
 */
#pragma once

#include "town/CampDragLayer.h"
#include "town/WareHouseBox.h"

// The camp warehouse: goods dragged between the bag and the warehouse grid, further blocks of
// slots bought on the grid, and a destroy mode in which bag goods are chosen and removed.
class WareHouseLayer : public CampDragLayer, public WareHouseBoxListener {
 public:
  static constexpr int kGuideStep = 1000006;
  static constexpr int kTitleText = 521058;
  static constexpr int kBagFullText = 700050;
  static constexpr int kWarehouseFullText = 700051;
  static constexpr int kMoveSound = 112;
  static constexpr int kClickSound = 140;
  static constexpr int kWarehouseList = 1004;
  static constexpr float kRemoveDelay = 0.5f;

  static WareHouseLayer* create();

  void refreshBag();
  void refreshWareHouse();
  void setDestroyButton(int state);
  void clickDestroy();
  void exitDestroyMode();
  bool isDestroyMode() const { return _destroyMode; }
  // The state is stored as the menu's tag, so there is no separate field to keep in step; -1 means
  // that the menu does not exist.
  int getDestroyState() const { return _destroyMenu ? _destroyMenu->getTag() : -1; }
  cocos2d::Menu* getDestroyMenu() const { return _destroyMenu; }
  WareHouseBox* getWareHouseBox() const { return _wareHouseBox; }
  const cocos2d::Vector<GoodsData*>& getSelectedGoods() const { return _selectedGoods; }
  bool isGoodsSelected(GoodsData* goods) const;
  void closeAction();

  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void onWareHousePageChanged() override;

 protected:
  WareHouseLayer();
  ~WareHouseLayer() override;
  bool init() override;
  cocos2d::Node* createNodeAtDirection(UIDirection direction) override;
  void nodeDidShow() override;
  cocos2d::FiniteTimeAction* createUIActionAtDirection(UIDirection direction, bool isShow) override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
  GoodsView* findOtherViewAt(const cocos2d::Vec2& world) override { return findWareHouseViewAt(world); }
  GoodsView* findWareHouseViewAt(const cocos2d::Vec2& world);
  bool dropCounts(const cocos2d::Vec2& end) const override;
  void dropTouchedView(const cocos2d::Vec2& end) override;
  cocos2d::Node* otherHome() const override { return _wareHouseBox; }
  // Deliberately empty: a request to show the touched goods' detail does nothing on this screen.
  void showTouchedDetail() override {}
  void closeScreen() override { closeAction(); }
  void onBagBoxPageChanged() override;

 private:
  cocos2d::Node* createWareHousePanel();
  void moveToBag(GoodsView* view);
  void moveToWareHouse(GoodsView* view);
  void selectGoods(GoodsView* view);
  void unselectGoods(GoodsView* view);
  void markSelectedGoods(const cocos2d::Vector<GoodsView*>& views);
  cocos2d::Node* makeMark(GoodsView* view);
  void refreshHeroLook();
  void registerViewTouches(const cocos2d::Vector<GoodsView*>& views);

  WareHouseBox* _wareHouseBox = nullptr;
  bool _destroyMode = false;
  cocos2d::Menu* _destroyMenu = nullptr;
  // cocos2d::Vector retains its elements, so a mark stays valid here even after it has left its
  // parent.
  cocos2d::Vector<cocos2d::Node*> _marks;
  // Holds the goods data and not their views, and retains each entry while it is listed.
  cocos2d::Vector<GoodsData*> _selectedGoods;
  // A plain pointer that holds no reference to the view.
  GoodsView* _destroyTapView = nullptr;
};
