#pragma once

#include "pets/PetSkinRules.h"

#include "cocos2d.h"

#include <string>

// One card of the skin grid: a preview of the battle pet in one skin, the skin's name and its
// state. Tapping an owned skin puts it on, tapping a locked one previews it on the stand, and the
// lock button unlocks it for one item.
class PetSkinCell : public cocos2d::Node {
 public:
  static constexpr int kClickSound = 140;
  static constexpr int kUnlockSound = 148;
  static constexpr float kWidth = 152.0f;
  static constexpr float kHeight = 226.0f;
  static constexpr const char* kRefreshEvent = "PET_LAYER_REFRESH";
  static constexpr const char* kPreviewEvent = "PET_LAYER_REFRESH_TOP_SPINE";

  static PetSkinCell* create(int petId, const std::string& skinId);

  const std::string& getSkinName() const { return _skinName; }
  cocos2d::Sprite* getSelectionBase() const { return _base; }
  cocos2d::Sprite* getHook() const { return _hook; }
  petskin::State getState() const { return _state; }
  cocos2d::Menu* getUnlockMenu() const { return _unlockMenu; }
  cocos2d::Label* getStatusText() const { return _status; }

 private:
  PetSkinCell() = default;
  bool init(int petId, const std::string& skinId);
  void onTouchEnded();
  // By value: the refresh it sends rebuilds the cells, the calling button among them.
  static void unlockSkin(int petId, std::string skinId);

  cocos2d::Sprite* _base = nullptr;

  cocos2d::Sprite* _hook = nullptr;
  std::string _skinName = petskin::kDefaultSkin;
  int _petId = 0;
  cocos2d::Sprite* _background = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _tapped = false;
  bool _owned = false;
  petskin::State _state = petskin::State::OutOfReach;
  cocos2d::Label* _status = nullptr;
  cocos2d::Menu* _unlockMenu = nullptr;
};
