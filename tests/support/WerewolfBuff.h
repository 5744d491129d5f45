// A buff of effect 208, which makes the hero a werewolf while it lasts.
#pragma once

#include "battle/BuffData.h"
#include "battle/VornBuffManager.h"
#include "data/BuffTableNames.h"

#include "cocos2d/base/Value.h"

#include <string>

namespace test_support {

constexpr int kWerewolfBuff = 5040001;

// Lays the buff's row over its table and gives it to the hero.
inline void becomeWerewolf()
{
  using cocos2d::Value;
  using cocos2d::ValueVector;
  const cocos2d::ValueMap wolf{{"source", Value(5)},
                               {"timer_type", Value(0)},
                               {"stacking_time", Value(1)},
                               {"target_type", Value(ValueVector{Value(208)})},
                               {"target_value", Value(ValueVector{Value(0)})},
                               {"target_value2", Value(ValueVector{Value(0)})},
                               {"target_value3", Value(ValueVector{Value(0)})}};
  BuffTables::overrideTable(bufftables::tableForBuffId(kWerewolfBuff), cocos2d::ValueMap{{std::to_string(kWerewolfBuff), Value(wolf)}});
  VornBuffManager::getInstance()->addBuff(kWerewolfBuff);
}

}  // namespace test_support
