#pragma once

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"

#include <array>
#include <vector>

// Reading the effect positions of the active hero buffs and the values of rune records.
namespace herobuffs {

inline int valueAt(const std::vector<int>& values, size_t i) { return i < values.size() ? values[i] : 0; }

// (tv, tv2, tv3) of every position of every active hero buff whose effect id is effect.
inline std::vector<std::array<int, 3>> heroEffects(int effect)
{
  std::vector<std::array<int, 3>> found;
  for (const BuffPtr& buff : VornBuffManager::getInstance()->getHeroBuffs()) {
    for (size_t i = 0; i < buff->target_type.size(); ++i) {
      if (buff->target_type[i] == effect) {
        found.push_back({valueAt(buff->target_value, i), valueAt(buff->target_value2, i), valueAt(buff->target_value3, i)});
      }
    }
  }
  return found;
}

}  // namespace herobuffs
