#pragma once

#include <string>

class NagaBallData;

// Small shared pieces of the race skill screens.
class RaceSkillRules {
 public:
  // The pearl's icon as a frame name (the table names it without ".png").
  static std::string pearlFrame(const NagaBallData* pearl);
  // "Lv.%d", or "等级.%d" in simplified Chinese.
  static std::string levelText(int level);
};
