// The reversed-controls trap: how many new cells it lasts.
#include "actors/RoleBase.h"
#include "actors/TriggerEffect.h"

#include "battle/VornBuffManager.h"

#include <algorithm>

namespace {

// Compared with the object's effect_type, not with its type field, which findRunningSkill matches
// on.
constexpr int kReversedControls = 5;

// The cast is unchecked, so the test for type 2 has to come before it.
TriggerEffect* reversedControlsObject(const Skill& skill)
{
  if (skill.getSkillType() != 2 || skill.isOver()) return nullptr;
  auto* object = static_cast<TriggerEffect*>(skill.getSource());
  return object && object->effect_type == kReversedControls ? object : nullptr;
}

}  // namespace

bool RoleBase::hasPendingCountSkill() const
{
  for (Skill* skill : _skills) {
    const TriggerEffect* object = reversedControlsObject(*skill);
    if (object && object->value1 > static_cast<float>(skill->triggerNum)) return true;
  }
  return false;
}

// A cell counts once per skill, since visitedCells remembers it. With value1 at 3, the third new
// cell brings triggerNum to 3 and marks the skill for removal in the same call. True means at
// least one skill ended on this step.
bool RoleBase::countCellForStepEffects(const cocos2d::Vec2& cell)
{
  bool ended = false;
  // The copy retains the skills and keeps the loop steady if _skills changes meanwhile.
  const cocos2d::Vector<Skill*> snapshot = _skills;
  VornBuffManager* buffs = VornBuffManager::getInstance();
  for (Skill* skill : snapshot) {
    const TriggerEffect* object = reversedControlsObject(*skill);
    if (!object) continue;
    auto& cells = skill->visitedCells;
    if (static_cast<float>(skill->triggerNum) < object->value1 && std::find(cells.begin(), cells.end(), cell) == cells.end()) {
      skill->triggerNum += 1;
      cells.push_back(cell);
      buffs->countDownStepBuffs(false);
    }
    if (static_cast<float>(skill->triggerNum) >= object->value1) {
      skill->remove = true;
      buffs->countDownStepBuffs(true);
      ended = true;
    }
  }
  return ended;
}
