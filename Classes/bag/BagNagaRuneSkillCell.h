#pragma once

#include "cocos2d.h"

#include <functional>

class FilterSprite;
class NagaSkillData;

// The square cell of one race skill in the race runes page's strip: its icon, the icon of the
// rune fitted to it, a check frame when selected and a lock with grey colours when not active.
class BagNagaRuneSkillCell : public cocos2d::Node {
 public:
  static constexpr float kSize = 88.0f;

  static BagNagaRuneSkillCell* create(NagaSkillData* skill);
  bool init(NagaSkillData* skill);
  void setSkillData(NagaSkillData* skill);
  void setSelected(bool selected);
  void setSelectCallback(const std::function<void()>& callback) { _selectCallback = callback; }

  NagaSkillData* getSkill() const { return _skill; }
  bool isSelected() const { return _checkFrame && _checkFrame->isVisible(); }
  FilterSprite* getRuneIcon() const { return _runeIcon; }
  FilterSprite* getSkillIcon() const { return _skillIcon; }
  cocos2d::Sprite* getLock() const { return _lock; }
  cocos2d::Sprite* getCheckFrame() const { return _checkFrame; }
  // The touch handlers as the listener runs them; began answers whether the cell claims it.
  bool touchBegan(const cocos2d::Vec2& point);
  void touchMoved(const cocos2d::Vec2& point);
  void touchEnded(const cocos2d::Vec2& point);

 private:
  BagNagaRuneSkillCell();
  bool containsWorldPoint(const cocos2d::Vec2& point) const;

  NagaSkillData* _skill = nullptr;
  FilterSprite* _runeIcon = nullptr;
  FilterSprite* _skillIcon = nullptr;
  cocos2d::Sprite* _checkFrame = nullptr;
  cocos2d::Sprite* _lock = nullptr;
  bool _tap = false;
  cocos2d::Vec2 _touchStart;
  std::function<void()> _selectCallback;
};
