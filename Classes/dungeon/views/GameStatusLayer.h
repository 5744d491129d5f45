#pragma once

#include "cocos2d/base/Types.h"
#include "cocos2d/math/Vec2.h"
#include "cocos2d/scene/Layer.h"

class HeroData;
class PetData;

namespace cocos2d {
class EventListenerCustom;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace cocos2d

// The status panel in the top-left corner: health, mana, level or experience and gold as tinted
// bars with numbers (the hero panel), or the pet's health and level (the pet panel). Two
// instances for the process, moved between the screens that show them; they keep no game value.
class GameStatusLayer : public cocos2d::Layer {
 public:
  static constexpr int kHeroPanel = 0;
  static constexpr int kPetPanel = 1;
  static constexpr int kDungeonLook = 1;
  static constexpr int kBagLook = 2;

  // The hero panel, made on first use; its gold listener is registered again on every call.
  static GameStatusLayer* getInstance();
  static GameStatusLayer* getPetInstance();
  // The hero panel when one was made, else null; nothing is registered.
  static GameStatusLayer* existingInstance();
  static GameStatusLayer* create(int kind);
  ~GameStatusLayer() override;

  bool init() override;
  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

  void registerEvent();
  void setDisplayMode(int mode);
  void refreshAll();
  void refreshHp();
  void refreshMp();
  void refreshXp();
  void refreshMoney();
  // Previews the health and mana of a candidate (one of the two is given).
  void showRoleStatus(HeroData* hero, PetData* pet);
  void switchXpDisplay();
  cocos2d::Vec2 getHintPosition() const;
  cocos2d::Vec2 getTouchOrigin() const;

  // The fill length of value of maximum on a bar; an empty maximum draws an empty bar.
  static int fillLength(float barLength, double value, double maximum);

  int getDisplayMode() const { return _displayMode; }
  int getXpDisplay() const { return _xpDisplay; }
  cocos2d::Sprite* getHpFill() const { return _hpFill; }
  cocos2d::Sprite* getMpFill() const { return _mpFill; }
  cocos2d::Sprite* getXpFill() const { return _xpFill; }
  cocos2d::Label* getHpLabel() const { return _hpLabel; }
  cocos2d::Label* getHpMaxLabel() const { return _hpMaxLabel; }
  cocos2d::Label* getMpLabel() const { return _mpLabel; }
  cocos2d::Label* getMpMaxLabel() const { return _mpMaxLabel; }
  cocos2d::Label* getXpLabel() const { return _xpLabel; }
  cocos2d::Label* getGoldLabel() const { return _goldLabel; }

 private:
  // The process-wide panel of a slot, made once and kept; its listeners registered again.
  static GameStatusLayer* kept(GameStatusLayer*& panel, int kind);
  explicit GameStatusLayer(int kind) : _kind(kind) {}
  void initHeroPanel();
  void initPetPanel();
  // One bar row at row index: icon, tinted back, fill (none for gold), frame (a button for xp).
  cocos2d::Sprite* addRow(int row, const char* icon, const cocos2d::Color3B& tint, const char* fill, bool xpButton);
  cocos2d::Label* addLabel(int row);
  void layoutValueLabels();
  void showFill(cocos2d::Sprite* fill, double value, double maximum) const;
  void showPetPreview(const PetData& candidate);
  float rowY(int row) const;

  cocos2d::EventListenerCustom* _goldListener = nullptr;
  cocos2d::EventListenerTouchOneByOne* _touchListener = nullptr;
  int _displayMode = 0;
  int _kind = kHeroPanel;
  int _xpDisplay = 1;
  cocos2d::Vec2 _labelOrigin;
  cocos2d::Color3B _textColor;
  cocos2d::Sprite* _hpFill = nullptr;
  cocos2d::Sprite* _mpFill = nullptr;
  cocos2d::Sprite* _xpFill = nullptr;
  float _barLength = 0.0f;
  cocos2d::Label* _hpLabel = nullptr;
  cocos2d::Label* _hpMaxLabel = nullptr;
  cocos2d::Label* _mpLabel = nullptr;
  cocos2d::Label* _mpMaxLabel = nullptr;
  cocos2d::Label* _xpLabel = nullptr;
  cocos2d::Label* _goldLabel = nullptr;
};
