#pragma once

#include "pets/PetExploreData.h"

#include "cocos2d.h"

#include <functional>

// One owned pet on the pet team screen: icon, expedition buffs, and the tick box when the pet may
// go (at rest, trips left today, the site without a team).
class PetInfoExploreCell : public cocos2d::Node {
 public:
  static constexpr float kWidth = 473.0f;
  static constexpr float kHeight = 113.0f;
  // Told after each tick or untick, with whether the pet is now ticked.
  using Toggled = std::function<void(bool ticked)>;

  // The pet whose long buff lines are set smaller outside the two Chinese languages.
  static constexpr int kLongBuffPet = 111;

  static PetInfoExploreCell* create(int petId, const PetExploreData& record, Toggled onToggle = {});
  // A buff line's scale and how far its point rises above the line's usual point spot.
  static float buffScale(int language, int petId);
  static float buffPointRise(int language, int petId);

  int getPetId() const { return _petId; }
  bool isSelectable() const { return _selectable; }
  void setSelectable(bool on) { _selectable = on; }
  bool isTicked() const { return _checkSprite && _checkSprite->isVisible(); }
  bool isDimmed() const { return _dimSprite->isVisible(); }
  void setDimmed(bool on) { _dimSprite->setVisible(on); }
  bool hasHook() const { return _hookSprite && _hookSprite->isVisible(); }
  cocos2d::Label* getStatusLabel() const { return _status; }
  // A tap at a world point, as the touch listener hands it on (the list's visible area checked by it).
  bool tapBegan(const cocos2d::Vec2& world);
  void tapEnded();

  // Limits the taps to this rectangle of world space (the list's visible part); none: anywhere.
  void setTapArea(std::function<cocos2d::Rect()> area) { _tapArea = std::move(area); }
  void setOnToggle(Toggled onToggle) { _onToggle = std::move(onToggle); }

 private:
  PetInfoExploreCell() = default;
  bool init(int petId, const PetExploreData& record, Toggled onToggle);

  int _petId = 0;
  cocos2d::Sprite* _stripSprite = nullptr;
  cocos2d::Sprite* _dimSprite = nullptr;
  cocos2d::Sprite* _hookSprite = nullptr;
  cocos2d::Sprite* _checkSprite = nullptr;
  cocos2d::Label* _status = nullptr;
  cocos2d::Vec2 _touchStartPoint;
  bool _pressed = false;
  bool _selectable = false;
  Toggled _onToggle;
  std::function<cocos2d::Rect()> _tapArea;
};
