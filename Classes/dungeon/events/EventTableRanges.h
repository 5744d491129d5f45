#pragma once

#include "cocos2d/base/Value.h"

#include <string>

// The event tables kept in range as they are read.
//
// The plot result table kept in range as it is read: the value of each gold, health, mana,
// share-of-maximum and endless-score step lies in its stated range, or the step takes 0 (does
// nothing), logged with the table, the result and the step.
namespace eventtables {

[[nodiscard]] cocos2d::ValueMap checkedPlotResults(const std::string& file, cocos2d::ValueMap table);

// The event creation rows kept in range as they are read: a row whose floors lie outside 1..1000,
// whose hero level lies outside 0..1000, whose difficulty set lies outside 0..1023 or whose
// condition or first event object is no id is left out; a weight outside 0..100000 takes 0 (the
// row never wins a draw). Each refusal names the table, the row and the key.
[[nodiscard]] cocos2d::ValueMap checkedEventRows(const std::string& file, cocos2d::ValueMap table);

// The option rows and the buff index rows kept in range as they are read: a weight outside
// 0..100000 takes 0 (never drawn), a result or buff id that is no id takes 0 (no result, no buff),
// each named with the table, the row and the key.
[[nodiscard]] cocos2d::ValueMap checkedOptions(const std::string& file, cocos2d::ValueMap table);
[[nodiscard]] cocos2d::ValueMap checkedBuffIndex(const std::string& file, cocos2d::ValueMap table);

}  // namespace eventtables
