#pragma once

#include <string>
#include <vector>

// One active skill of a monster: its animation, the buffs it gives and its cooldown, from its
// row of "monsterSkill.plist".
struct MonsterSkillData {
  std::string skillName;
  std::string animation;
  std::vector<std::string> buffIds;
  // "1" the hero, anything else the monster.
  std::vector<std::string> buffTargets;
  float cd = 0.0f;

  // Fills the record from the row of id; an absent row reads as empty values.
  void setMonsterSkillData(const std::string& id);
  // Starts the cooldown ("CD") when the table has a row for the skill.
  void setSkillCD();
};
