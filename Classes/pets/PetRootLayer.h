#pragma once

#include "pets/PetRootLayerListener.h"
#include "ui/PackageRootLayer.h"

class PetEquipLayer;
class PetSkillLayer;

// The full-screen host of the pet pages: a bottom bar with the equipment and skill tabs and the
// back button, and one page at a time. It always opens on the equipment page.
class PetRootLayer : public PackageRootLayer {
 public:
  static constexpr int kEquipmentPage = 0;
  static constexpr int kSkillPage = 1;

  static PetRootLayer* create(PetRootLayerListener* listener);
  void onEnterTransitionDidFinish() override;
  void onKeyPressed(cocos2d::EventKeyboard::KeyCode keyCode, cocos2d::Event* event) override;

  void showPage(int page);
  void close();

  // --- Read back ---
  PetEquipLayer* getEquipPage() const { return _equipPage; }
  PetSkillLayer* getSkillPage() const { return _skillPage; }
  cocos2d::MenuItemSprite* getEquipTab() const { return _equipTab; }
  cocos2d::MenuItemSprite* getSkillTab() const { return _skillTab; }

 private:
  PetRootLayer() = default;
  bool myInit(PetRootLayerListener* listener);
  void initView();
  // The back key leaves the equipment page's destroy mode first.
  bool pageTakesBack() override;
  void closeScreen() override { close(); }

  bool _firstShown = false;
  PetRootLayerListener* _listener = nullptr;
  cocos2d::Menu* _equipMenu = nullptr;
  cocos2d::Menu* _skillMenu = nullptr;
  cocos2d::MenuItemSprite* _equipTab = nullptr;
  cocos2d::MenuItemSprite* _skillTab = nullptr;
  PetEquipLayer* _equipPage = nullptr;
  PetSkillLayer* _skillPage = nullptr;
};
