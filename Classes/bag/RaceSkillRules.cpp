/*
 * Builds two display strings for race skills: a pearl's frame name and a localised level text.
 */
#include "bag/RaceSkillRules.h"

#include "hero/NagaSkillData.h"
#include "ui/LocalString.h"
#include "ui/SafeFormat.h"

namespace {
constexpr const char* kLevelTextId = "511095";  // "Lv.%d" in the player's language
}  // namespace

std::string RaceSkillRules::pearlFrame(const NagaBallData* pearl)
{
  if (!pearl) return std::string();
  const std::string& icon = pearl->icon;
  // "a" and "a.png" both give "a.png"; the size test keeps compare() within the string.
  return icon.size() > 4 && icon.compare(icon.size() - 4, 4, ".png") == 0 ? icon : icon + ".png";
}

std::string RaceSkillRules::levelText(int level)
{
  return SafeFormat::fill(LocalString::getLocalString(kLevelTextId), {std::to_string(level)});
}
