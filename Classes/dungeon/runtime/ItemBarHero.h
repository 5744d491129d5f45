#pragma once

#include "cocos2d/math/Vec2.h"

#include <vector>

class SkillData;

// What the item bar and the item-skill targeting need of the hero on the floor.
namespace itembar {

// The dungeon HUD's touch control as item use needs it: hidden while a target is aimed, its
// planned path dropped on every use. The HUD installs itself; without one these do nothing.
class TouchControls {
 public:
  virtual ~TouchControls() = default;
  virtual void resetTouchControls() = 0;
  virtual void clearMovePath() = 0;
  virtual void showTouchControls() = 0;
};
void setTouchControls(TouchControls* controls);
TouchControls* touchControls();

// The floor hero's state; -1 without a hero on the floor.
int heroStatus();
// The floor hero's cell; false without a hero on the floor.
bool heroCell(cocos2d::Vec2& cell);
// The hero's mana (0 without a dungeon hero).
int heroMana();
// Takes the mana a used skill costs; false when the hero has less.
[[nodiscard]] bool payMana(int cost);
// The learned item skills the bar can hold, in skill-table order.
std::vector<SkillData*> heroItemSkills();
// A newly raised item skill goes into the first empty bar slot unless a slot holds it already;
// an open bar is rebuilt. False when it was on the bar or no slot was free.
bool offerSkill(int skillId);
// After a skill reset: the bag button's hint and what the bar can use now.
void onSkillsReset();
// The dungeon screen's item bar shows the bag again; nothing without one.
void refreshItems();
// The dungeon screen's item bar rebuilds its slots from the stored assignment; nothing without one.
void reloadItems();
// A guide step over the dungeon screen's item bar (GAME_ITEM_GUIDE_TYPE); nothing without one.
void triggerGuide(int type);

}  // namespace itembar
