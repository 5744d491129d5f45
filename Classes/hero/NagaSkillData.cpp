/*
 * Loads magic pearls and naga skills from table rows and works out which skills two carried pearls
 * unlock. A pearl finds its row by type and level and splits the buff text into ids and values; a
 * skill finds its row by its id. The skill then compares its required pearl combinations with the
 * left and right pearl. Lists inside a cell use semicolons between entries and commas within one.
 */
#include "hero/NagaSkillData.h"

#include "data/ValueLookup.h"
#include "ui/LocalString.h"

#include <cstdlib>

namespace {

const cocos2d::Value& valueOf(const cocos2d::ValueMap& entry, const char* key)
{
  // One shared empty value stands in for an absent key, so a missing cell reads as 0 or empty text
  // and the returned reference stays valid.
  static const cocos2d::Value none;
  const auto found = entry.find(key);
  return found == entry.end() ? none : found->second;
}

}  // namespace

void NagaBallData::initData(MagicPearlType pearlType, int pearlLevel, bool isCarried, const cocos2d::ValueMap& levels)
{
  type = pearlType;
  level = pearlLevel;
  carried = isCarried;
  // Type, level and the table come together here: the search uses the two members just set, so
  // they must be assigned first.
  loadLevelData(levels);
}

void NagaBallData::loadLevelData(const cocos2d::ValueMap& levels)
{
  // Buffs are emptied even when no row matches, while the name, icon and other texts then keep
  // their earlier values.
  buffs.clear();
  for (const auto& [key, value] : levels) {
    if (value.getType() != cocos2d::Value::Type::MAP) {
      continue;
    }
    const cocos2d::ValueMap& entry = value.asValueMap();
    if (valueOf(entry, "level").asInt() != level || valueOf(entry, "type").asInt() != type) {
      continue;
    }
    name = LocalString::getLocalString(valueOf(entry, "name").asString());
    description = LocalString::getLocalString(valueOf(entry, "description").asString());
    skillPointToNextLevel = valueOf(entry, "skillPointToNextLevel").asInt();
    buffID = valueOf(entry, "buffID").asString();
    icon = valueOf(entry, "icon").asString();
    // For example "101,50;102" gives buff 101 with value 50 and buff 102 without a value.
    for (const std::string& piece : ValueLookup::fields(buffID, ';')) {
      const std::vector<std::string> numbers = ValueLookup::fields(piece, ',');
      if (numbers.empty()) {
        continue;
      }
      NagaPearlBuff buff;
      buff.buffId = std::atoi(numbers[0].c_str());
      if (numbers.size() > 1) {
        buff.value = std::atoi(numbers[1].c_str());
      }
      buffs.push_back(buff);
    }
    return;
  }
}

void NagaSkillData::initData(int skillId, const cocos2d::ValueMap& skills)
{
  // Active, owned and the running cooldown are not touched by a reload, and with no row found the
  // other members keep their values too.
  id = skillId;
  const auto found = skills.find(std::to_string(skillId));
  if (found == skills.end() || found->second.getType() != cocos2d::Value::Type::MAP) {
    return;
  }
  const cocos2d::ValueMap& entry = found->second.asValueMap();
  name = LocalString::getLocalString(valueOf(entry, "name").asString());
  description = LocalString::getLocalString(valueOf(entry, "description").asString());
  icon = valueOf(entry, "icon").asString() + ".png";
  needBall = valueOf(entry, "needBall").asString();
  ballLevelLimit = valueOf(entry, "ballLevelLimit").asString();
  // Starts again from the table's text, discarding any rune or replacement effect set since the
  // last load.
  buffId = valueOf(entry, "effect").asString();
  animation = valueOf(entry, "animation").asString();
  skillType = valueOf(entry, "skillType").asInt();
  cost = valueOf(entry, "cost").asInt();
  sound = valueOf(entry, "sound").asInt();
  skillNumber = valueOf(entry, "skillNumber").asInt();
  replaceSkilId = valueOf(entry, "replaceSkilId").asInt();
  CD = valueOf(entry, "CD").asFloat();
  ifExposure = valueOf(entry, "ifExposure").asInt() != 0;
  ifBlackScreen = valueOf(entry, "ifBlackScreen").asInt() != 0;
}

void NagaSkillData::updateActiveState(const NagaBallData* left, const NagaBallData* right)
{
  if (!left || !right) {
    return;
  }
  const std::vector<std::string> combinations = ValueLookup::fields(needBall, ';');
  const std::vector<std::string> limits = ValueLookup::fields(ballLevelLimit, ';');
  bool isActive = false;
  bool isOwned = false;
  for (size_t i = 0; i < combinations.size(); ++i) {
    // A combination without its own limit has limit 0, so any pearl level satisfies it.
    const int limit = i < limits.size() ? std::atoi(limits[i].c_str()) : 0;
    int reached = 0;
    int carriedTypes = 0;
    for (const std::string& piece : ValueLookup::fields(combinations[i], ',')) {
      const int pearlType = std::atoi(piece.c_str());
      // With "1,2" and limit 3, a type 1 pearl at level 3 and a type 2 at level 4 reach 2 and
      // activate the skill; were the second at level 2, the skill would be owned but not active.
      if ((left->type == pearlType && left->level >= limit) || (right->type == pearlType && right->level >= limit)) {
        ++reached;
      }
      if (left->type == pearlType || right->type == pearlType) {
        ++carriedTypes;
      }
    }
    if (carriedTypes >= 2) {
      isOwned = true;
    }
    if (reached >= 2) {
      isActive = true;
      // Stopping early loses nothing: a pearl type that reached its limit is also carried, so
      // owned is already true.
      break;
    }
  }
  active = isActive;
  owned = isOwned;
}

void NagaSkillData::checkPearlPair(const NagaBallData* first, const NagaBallData* second)
{
  if (!first || !second) {
    return;
  }
  bool pair = false;
  for (const std::string& combination : ValueLookup::fields(needBall, ';')) {
    int matching = 0;
    for (const std::string& piece : ValueLookup::fields(combination, ',')) {
      const int pearlType = std::atoi(piece.c_str());
      if (pearlType == first->type || pearlType == second->type) {
        ++matching;
      }
    }
    // One fitting combination is enough. Pearl levels play no part, and active stays as it was.
    pair = pair || matching >= 2;
  }
  owned = pair;
}
