#pragma once

#include "items/BagBoxListener.h"

#include "cocos2d.h"

class BagBox;
class GoodsData;
class GoodsView;
class HomeEquipmentViewLayer;
class HomeManager;
class HomeWeaponRackViewLayer;

// The inside of the house where equipment goes on the display racks and comes off again: the
// weapon-rack tab (1) or the equipment tab (2), with the bag's goods below; only the goods the
// selected rack lists are enabled. Closing saves the home and recomputes the home's buffs.
class HeroHomeInTheRoomRootLayer : public cocos2d::Layer, public BagBoxListener {
 public:
  static constexpr int kWeaponTab = 1;
  static constexpr int kEquipmentTab = 2;
  static constexpr int kEquipmentFullTip = 540008;
  static constexpr int kWeaponsFullTip = 540009;
  static constexpr int kBagFullTip = 700050;
  static constexpr int kMoveRefusedTip = 540014;
  static constexpr int kPlacedSound = 112;

  static HeroHomeInTheRoomRootLayer* create(int tab);
  ~HeroHomeInTheRoomRootLayer() override;
  bool init(int tab);
  void createView();
  void showTabView();
  void refreshBagBox();
  void refreshGoodsViewState();
  void onBagBoxPageChanged() override;
  GoodsView* findGoodsViewAt(const cocos2d::Vec2& world) const;
  // The tip refusing a goods on a full display (weapons: any; equipment: one that would start a
  // new rack), 0 when it may go up.
  static int displayFullTip(const HomeManager& home, int goodsId, bool isWeapon);
  void putOnDisplay(GoodsView* view, bool isWeapon);
  void takeOffDisplay(GoodsView* view, bool isWeapon);
  void createWeaponRackView();
  void createEquipmentView();
  void clickClose();
  void clickArmsTab();
  void clickEquipmentTab();

  BagBox* getBagBox() const { return bagBox; }
  int getTabType() const { return tabType; }
  HomeEquipmentViewLayer* getEquipmentView() const { return equipmentView; }
  HomeWeaponRackViewLayer* getWeaponRackView() const { return weaponRackView; }
  cocos2d::MenuItemSprite* getArmsItem() const { return armsItem; }
  cocos2d::MenuItemSprite* getEquipmentItem() const { return equipmentItem; }

 private:
  HeroHomeInTheRoomRootLayer();
  // Moves a goods between the bag and the display in one save transaction; false when refused.
  bool moveGoods(GoodsData* goods, bool isWeapon);
  void refreshViews();

  BagBox* bagBox = nullptr;
  int tabType = kWeaponTab;
  cocos2d::Vector<GoodsData*> goodsList;
  cocos2d::Sprite* bottomBanner = nullptr;
  cocos2d::Menu* armsMenu = nullptr;
  cocos2d::Menu* equipmentMenu = nullptr;
  cocos2d::MenuItemSprite* armsItem = nullptr;
  cocos2d::MenuItemSprite* equipmentItem = nullptr;
  HomeEquipmentViewLayer* equipmentView = nullptr;
  HomeWeaponRackViewLayer* weaponRackView = nullptr;
};
