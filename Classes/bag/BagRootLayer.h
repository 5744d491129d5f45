#pragma once

#include "bag/BagRootLayerListener.h"
#include "ui/PackageRootLayer.h"

#include <array>

class BagEquipLayer;
class BagSettingLayer;

// The bag screen: a modal full-screen layer with a bottom row of four tabs (equipment, skill,
// document, option) and a back button. It shows one tab page at a time, made afresh on each
// switch, and tells its listener once when the player closes it.
class BagRootLayer : public PackageRootLayer {
 public:
  static constexpr int kTabEquipment = 0;
  static constexpr int kTabSkill = 1;
  static constexpr int kTabDocument = 2;
  static constexpr int kTabOption = 3;
  static constexpr int kTabCount = 4;
  static constexpr int kSkillGuide = 1000031;
  static constexpr float kSkillGuideDelay = 0.2f;

  static BagRootLayer* create(BagRootLayerListener* listener);
  // Opens the bag on a parent (the town hub at 1000, the dungeon screen at 999).
  static BagRootLayer* openOn(cocos2d::Node* parent, BagRootLayerListener* listener, int zOrder);
  // The town's cloud-save suggestion asks the next bag to open on the option tab; the option
  // page clears the request.
  static void setOpenOnOptionTab(bool on);
  static bool getOpenOnOptionTab();

  void selectTab(int index);
  void clickEquipmentTab();
  void clickSkillTab();
  void clickDocumentTab();
  void clickOptionTab();
  void clickBack();
  void onEnterTransitionDidFinish() override;
  void onKeyPressed(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;
  void onKeyReleased(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  // --- Read back ---
  int getSelectedTab() const { return _selected; }
  cocos2d::Node* getPage() const { return _page; }
  BagEquipLayer* getEquipPage() const;
  cocos2d::MenuItemSprite* getTabItem(int index) const { return _tabItems[static_cast<size_t>(index)]; }
  cocos2d::Menu* getTabMenu(int index) const { return _tabMenus[static_cast<size_t>(index)]; }
  // The document tab cannot be pressed in modes 2 to 5 inside the dungeon.
  static bool isDocumentLocked();

 private:
  BagRootLayer() = default;
  bool myInit(BagRootLayerListener* listener);
  void createView();
  void applyTabStates();
  // The back key leaves the equipment page's destroy mode first.
  bool pageTakesBack() override;
  void closeScreen() override { clickBack(); }

  BagRootLayerListener* _listener = nullptr;
  bool _entered = false;
  int _selected = -1;
  std::array<cocos2d::MenuItemSprite*, kTabCount> _tabItems{};
  std::array<cocos2d::Menu*, kTabCount> _tabMenus{};
  // The one page shown; a child of this layer.
  cocos2d::Node* _page = nullptr;
};
