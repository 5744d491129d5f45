#pragma once

#include <string>

// The grade word of an attack rate: one up to 0.75, the next up to 1.2, the last above (and for NaN).
class AttackSpeedGrade {
 public:
  static constexpr float kQuickUpTo = 0.75f;
  static constexpr float kNormalUpTo = 1.2f;

  static std::string text(float rate);
};
