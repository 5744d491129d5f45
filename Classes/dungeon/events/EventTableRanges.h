#pragma once

#include "cocos2d/base/Value.h"

#include <string>

// The plot result table kept in range as it is read: the value of each gold, health, mana,
// share-of-maximum and endless-score step lies in its stated range, or the step takes 0 (does
// nothing), logged with the table, the result and the step.
namespace eventtables {

[[nodiscard]] cocos2d::ValueMap checkedPlotResults(const std::string& file, cocos2d::ValueMap table);

}  // namespace eventtables
