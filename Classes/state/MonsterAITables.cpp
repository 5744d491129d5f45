/*
 * Runs the rows of two monster tables through range checks and returns the checked copy. Sheets
 * keep every row and have only their number lists checked, while a skill can lose its whole row.
 */
#include "state/MonsterAITables.h"

#include "data/TableRange.h"

namespace {

constexpr const char* kSheetTable = "monsterAIAI.plist";
constexpr const char* kSkillTable = "monsterSkill.plist";
constexpr TableRange kChanceRange{0, 100, 0};
constexpr TableRange kConditionRange{0, 100000, 0};
constexpr TableRange kBuffIdRange{1, 99999999, 0};
constexpr TableRange kTargetRange{0, 99, 0};
constexpr TableRange kCooldownRange{0, 3600, 3600};  // a refused cooldown never ends in a fight

}  // namespace

cocos2d::ValueMap MonsterAITables::checkedSheets(cocos2d::ValueMap sheets)
{
  for (auto& [id, sheet] : sheets) {
    // A row that is no map has no fields to check and stays as it is.
    if (sheet.getType() != cocos2d::Value::Type::MAP) continue;
    cocos2d::ValueMap& row = sheet.asValueMap();
    (void)kChanceRange.keepTextList(row, "attackSequenceProb", ";", kSheetTable, id);
    (void)kConditionRange.keepTextList(row, "monsterAICondition", ";,", kSheetTable, id);
  }
  return sheets;
}

cocos2d::ValueMap MonsterAITables::checkedSkills(cocos2d::ValueMap skills)
{
  leaveOutRowsRefused(skills, [](const std::string& id, cocos2d::ValueMap& row) {
    // Either list failing refuses the row; once the buff ids fail, the targets are not checked.
    if (!kBuffIdRange.admitsPieces(row, "buffIDGroup", ";", kSkillTable, id) ||
        !kTargetRange.admitsPieces(row, "buffAddTarget", ";", kSkillTable, id)) {
      return false;
    }
    (void)kCooldownRange.keepSeconds(row, "CD", kSkillTable, id);
    // The cooldown result is ignored on purpose: a bad cooldown is replaced and does not cost the
    // skill its row.
    return true;
  });
  return skills;
}
