#pragma once

#include <string>
#include <vector>

// The behaviour sheet of a monster that fights with skills, filled from one entry of "monsterAIAI.plist".
class MonsterAIData {
 public:
  // Empties the four lists and fills them from the entry of the AI id (flag and chosen skill stay).
  void setMonsterAIData(const std::string& aiId);

  int skillChosen = 0;
  std::vector<int> attackSequence;           // "attackSequenceProb": percentage per attack turn
  std::vector<std::string> conditions;       // "monsterAICondition": "type" or "type,value" per skill
  std::vector<std::string> skillIds;         // "skillID"
  std::vector<std::string> passiveSkillIds;  // "passiveSkillID"
  std::string chosenSkill;
};
