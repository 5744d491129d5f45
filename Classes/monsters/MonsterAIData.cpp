/*
 * Fills a monster's behaviour lists from its entry in the AI table, cutting each text at the
 * semicolons.
 */
#include "monsters/MonsterAIData.h"

#include "state/GameController.h"

#include "cocos2d/base/Log.h"
#include "cocos2d/base/Value.h"

#include <cstdlib>

namespace {

// A missing key reads as an empty text, so an entry may leave out fields.
std::string textOf(const cocos2d::ValueMap& entry, const char* key)
{
  const auto found = entry.find(key);
  return found == entry.end() ? std::string() : found->second.asString();
}

}  // namespace

void MonsterAIData::setMonsterAIData(const std::string& aiId)
{
  // Cleared before the lookup, so an unknown id leaves empty lists and not those of the previous
  // monster.
  attackSequence.clear();
  conditions.clear();
  skillIds.clear();
  passiveSkillIds.clear();
  const cocos2d::ValueMap& table = GameController::getInstance()->getConfigTable("monsterAIAI.plist");
  const auto found = table.find(aiId);
  if (found == table.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    cocos2d::log("monster AI %s: no entry", aiId.c_str());
    return;
  }
  const cocos2d::ValueMap& entry = found->second.asValueMap();
  for (const std::string& piece : GameController::split(textOf(entry, "attackSequenceProb"), ";")) {
    // atoi turns a piece that is no number into 0 without an error.
    attackSequence.push_back(std::atoi(piece.c_str()));
  }
  conditions = GameController::split(textOf(entry, "monsterAICondition"), ";");
  skillIds = GameController::split(textOf(entry, "skillID"), ";");
  passiveSkillIds = GameController::split(textOf(entry, "passiveSkillID"), ";");
}
