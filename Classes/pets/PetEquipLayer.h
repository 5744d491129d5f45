#pragma once

#include "items/EquipPageLayer.h"

#include "cocos2d.h"

#include <array>

class GoodsData;
class GoodsView;
class Pet;
class PetData;
class PetPanel;

// The equipment tab of the pet screen: the battle pet in its panel with its worn pet equipment,
// its fighting values, the bag grid and the detail box. Dragging pet equipment onto the panel puts
// it on, dragging a worn piece into the bag takes it off, a tap inspects and previews, and the
// destroy mode marks any number of bag goods and destroys them at once.
class PetEquipLayer : public EquipPageLayer {
 public:
  static constexpr const char* kRefreshEvent = "REFRESH_PET_EQUIPMENT_LAYER";
  static constexpr int kDestroyGuide = kFullBagGuide;
  static constexpr int kCherubGuide = 1000073;
  // The value labels, in the order they are written.
  enum Value { Crit, Penetrate, AtkMin, AtkMax, Defence, AtkFire, AtkWater, AtkWood, AtkLight, AtkDark,
               DefFire, DefWater, DefWood, DefLight, DefDark, ValueCount };

  static PetEquipLayer* create();
  ~PetEquipLayer() override;
  bool init() override;

  void refreshPetEquipment();
  // Only pet equipment can be chosen, and none while the pet is locked.
  void refreshBagDisable();
  void showPetAttributes(GoodsView* view);
  void updateAttributeLabels(PetData* shown);

  // --- Read back ---
  PetPanel* getPetPanel() const { return _petPanel; }
  // The battle pet standing on the panel, null without one.
  Pet* getShownPet() const { return _shownPet; }
  cocos2d::Menu* getCherubMenu() const { return _cherubMenu; }
  cocos2d::Label* valueLabel(Value value) const { return _values[value]; }
  bool isPetLocked() const { return locked(); }
  cocos2d::Sprite* getDropHighlight() const { return dropHighlight(); }

 private:
  PetEquipLayer();
  cocos2d::Node* panel() const override;
  const cocos2d::Vector<GoodsView*>& panelViews() const override;
  cocos2d::Sprite* slotFrameFor(const GoodsData* goods) const override;
  cocos2d::Rect panelRect() const override;
  void previewGoods(GoodsView* view) override { showPetAttributes(view); }
  void refreshWorn() override { refreshPetEquipment(); }
  void refreshBagDisabled() override { refreshBagDisable(); }
  // Hero equipment never goes on the pet, and nothing goes without a battle pet.
  bagtouch::Drop decideDrop(GoodsData* goods, bagtouch::DropCase at) const override;
  void wear(EquipmentData* equipment, bagtouch::Drop drop) override;
  void takeOff(EquipmentData* equipment) override;
  // The full-bag guide, then the cherub button's.
  void showGuides() override;
  void createView();
  void createCherubMenu();
  void onCherubClicked();

  cocos2d::EventListenerCustom* _refreshListener = nullptr;
  Pet* _shownPet = nullptr;
  PetPanel* _petPanel = nullptr;
  cocos2d::Menu* _cherubMenu = nullptr;
  std::array<cocos2d::Label*, ValueCount> _values{};
  cocos2d::Label* _dash = nullptr;
};
