/*
 * Turns a buff's table row into display lines by passing each description, with the row's value
 * and kind lists, to VornBuffManager. A missing row, buff or description list gives an empty
 * result.
 */
#include "hero/BuffEffectLines.h"

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"

namespace {

// Checks the type before reading, so a key that is absent or holds something other than a list
// gives null. The pointer refers into the row and is not a copy.
const cocos2d::ValueVector* listOf(const cocos2d::ValueMap& row, const char* key)
{
  const auto found = row.find(key);
  return found != row.end() && found->second.getType() == cocos2d::Value::Type::VECTOR ? &found->second.asValueVector()
                                                                                      : nullptr;
}

}  // namespace

namespace BuffEffectLines {

bool hasRow(int buffId) { return buffId != 0 && BuffTables::findRow(buffId) != nullptr; }

std::vector<std::string> of(int buffId)
{
  std::vector<std::string> lines;
  if (!hasRow(buffId)) return lines;
  const BuffPtr buff = makeBuff(buffId, false);
  const cocos2d::ValueMap* row = BuffTables::findRow(buffId);
  const cocos2d::ValueVector* descriptions = listOf(*row, "target_des");
  const cocos2d::ValueVector* kinds = listOf(*row, "des_type");
  if (!buff || !descriptions) return lines;
  // Stands in for the optional lists a row may lack, so that only target_des decides how many
  // lines there are.
  const cocos2d::ValueVector none;
  // The row's own lists, as written, whatever the record made of them.
  const cocos2d::ValueVector* values = listOf(*row, "target_value");
  const cocos2d::ValueVector* values2 = listOf(*row, "target_value2");
  for (size_t i = 0; i < descriptions->size(); ++i) {
    lines.push_back(VornBuffManager::getInstance()->makeAttributeText(*buff, (*descriptions)[i].asString(),
                                                                      values ? *values : none, values2 ? *values2 : none,
                                                                      kinds ? *kinds : none, i));
  }
  return lines;
}

}  // namespace BuffEffectLines
