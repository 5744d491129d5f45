#pragma once

#include "bag/EquipLayerListener.h"
#include "hero/HeroGoodsPanel.h"

#include "cocos2d.h"

#include <array>

class GoodsData;
class GoodsView;
class Hero;

// A hero figure on its background with the eight slot frames of the worn goods around it, the
// equipment power above and the button that switches between the mode's two equipment sets.
class HeroPanel : public cocos2d::Node, public HeroGoodsPanel {
 public:
  static constexpr int kSlotCount = 8;
  static constexpr int kClickSound = 140;

  static HeroPanel* create(const cocos2d::Vector<GoodsData*>& goods, Hero* hero, EquipLayerListener* listener);
  ~HeroPanel() override;

  void updateEquipments(const cocos2d::Vector<GoodsData*>& goods) override;
  const cocos2d::Vector<GoodsView*>& getAdapter() const override { return _adapter; }
  const cocos2d::Vector<cocos2d::Sprite*>& getViewArr() const { return _slots; }
  const cocos2d::Size& getContentSize() const override;
  void clickFacelift();

  // The slot index of an equipment part (1-8), -1 for a part without a slot.
  static int slotOfPart(int part);
  cocos2d::Node* panelNode() override { return this; }
  // Other players' details get their panels from here.
  static void installAsGoodsPanel();
  // The mode whose equipment set is shown: the chosen mode, 2 counting as 1 outside the dungeon.
  static int setMode();

  // --- Read back ---
  int getPower() const { return _power; }
  cocos2d::Label* getPowerLabel() const { return _powerLabel; }
  cocos2d::MenuItemSprite* getSetButtonA() const { return _buttonA; }
  cocos2d::MenuItemSprite* getSetButtonB() const { return _buttonB; }
  cocos2d::Menu* getSetMenu() const { return _setMenu; }
  Hero* getHero() const { return _hero; }

 private:
  HeroPanel() = default;
  bool myInit(const cocos2d::Vector<GoodsData*>& goods, Hero* hero, EquipLayerListener* listener);
  void createView();

  EquipLayerListener* _listener = nullptr;
  Hero* _hero = nullptr;
  bool _transformed = false;
  int _power = 0;
  cocos2d::Vector<GoodsView*> _adapter;
  cocos2d::Vector<cocos2d::Sprite*> _slots;
  cocos2d::Sprite* _heroBg = nullptr;
  cocos2d::Sprite* _powerBanner = nullptr;
  cocos2d::Label* _powerLabel = nullptr;
  cocos2d::Sprite* _rankSymbol = nullptr;
  cocos2d::MenuItemSprite* _buttonA = nullptr;
  cocos2d::MenuItemSprite* _buttonB = nullptr;
  cocos2d::Menu* _setMenu = nullptr;
  mutable cocos2d::Size _size;
};
