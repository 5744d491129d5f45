#pragma once

#include "ui/BaseLayer.h"

#include <vector>

struct BuffData;
class SkillEffect;

// The grid of buff icons of an actor: an upper and a lower row of 40 x 42 cells, a stack counter
// on stackable buffs, and the skill effects that mount on the bar. Kind 2 lays the grid out from
// the right edge. A touch in the band below the bar opens the buff tips.
class BuffLayer : public BaseLayer {
 public:
  static constexpr float kCellWidth = 40.0f;
  static constexpr float kCellHeight = 42.0f;
  static constexpr float kIconScale = 0.4875f;
  static constexpr int kHiddenBuff = 5090004;
  // Layout kind that fills the grid from the right edge (the town hero's bar); others start left.
  static constexpr int kRightAligned = 2;
  static constexpr const char* kCounterName = "triggerLabel";

  static BuffLayer* create(const cocos2d::Size& size, int kind);
  ~BuffLayer() override;

  void addBuffIcon(const BuffData* buff);
  void updateBuffIcon(const BuffData* buff);
  void removeBuffIcon(int buffId);
  // Rebuilds every icon from the hero's buff list.
  void refreshIcons();
  void addSkillEffect(SkillEffect* effect);
  void removeSkillEffect(SkillEffect* effect);
  void layoutIcons();
  void layoutLowerRow();

  bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
  void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

  cocos2d::Node* upperRow() const { return _upperRow; }
  cocos2d::Node* lowerRow() const { return _lowerRow; }
  // The icon of a buff id (upper row first), or null.
  cocos2d::Node* findIcon(int buffId) const;
  size_t shownCount() const { return _shown.size(); }

 private:
  // What the layout needs of a shown buff; a copy, as the records belong to the buff manager.
  struct ShownBuff {
    int id = 0;
    int isIcon = 0;
  };

  BuffLayer() = default;
  int cellsPerRow() const;

  int _kind = 1;
  cocos2d::Node* _upperRow = nullptr;
  cocos2d::Node* _lowerRow = nullptr;
  cocos2d::Vector<SkillEffect*> _upperEffects;
  cocos2d::Vector<SkillEffect*> _lowerEffects;
  std::vector<ShownBuff> _shown;
};
