#pragma once

#include "cocos2d.h"

// One row of the preparation screen's pet list: an owned pet's name, power and war/rest button (or
// the note that it is away exploring), or how to obtain a pet the player lacks. The magnifier on
// the icon opens the pet's details.
class PetInfoCell : public cocos2d::Node {
 public:
  static constexpr int kClickSound = 140;
  static constexpr float kWidth = 473.0f;
  static constexpr float kHeight = 113.0f;
  static constexpr const char* kRefreshEvent = "PET_LAYER_REFRESH";
  // The node the list lies in, and the list's visible rectangle there.
  static constexpr const char* kListHostName = "PetWarehouseContent";
  static cocos2d::Rect visibleListArea() { return cocos2d::Rect(49, 45, 474, 445); }

  static PetInfoCell* create(int petId);

  int getPetId() const { return _petId; }
  cocos2d::Sprite* getMagnifier() const { return _magnifier; }
  cocos2d::Sprite* getButton() const { return _button; }
  // Whether a pet id is listed for the player's language: 107 and 108 never, 106 in English and
  // Chinese only.
  static bool isAvailable(int petId, int language);
  // Whether an owned pet at home or at war gets the war/rest button: pets 111 and 115 never do.
  static bool hasWarButton(int petId);

 private:
  PetInfoCell() = default;
  bool init(int petId);
  bool onTouchBegan(cocos2d::Touch* touch);
  void onTouchEnded();
  bool inListArea(const cocos2d::Vec2& world) const;

  int _petId = 0;
  cocos2d::Sprite* _strip = nullptr;
  cocos2d::Sprite* _magnifier = nullptr;
  cocos2d::Sprite* _button = nullptr;
  cocos2d::Vec2 _touchStart;
  bool _magnifierPressed = false;
  bool _buttonPressed = false;
};
