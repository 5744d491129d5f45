#include "bag/RaceSkillRules.h"

#include "ui/DeviceFunctions.h"
#include "hero/NagaSkillData.h"

std::string RaceSkillRules::pearlFrame(const NagaBallData* pearl)
{
  if (!pearl) return std::string();
  const std::string& icon = pearl->icon;
  return icon.size() > 4 && icon.compare(icon.size() - 4, 4, ".png") == 0 ? icon : icon + ".png";
}

std::string RaceSkillRules::levelText(int level)
{
  return (isChineseLanguage() ? "等级." : "Lv.") + std::to_string(level);
}
