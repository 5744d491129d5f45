#pragma once

#include "cocos2d.h"

#include <string>

class MonsterRecord;

// One element's attack and defence icons with their values (element 1 fire .. 5 dark), as the
// monster panels show it. A monster not met shows "???" and muted icons; a value of 0 shows "--".
namespace MonsterElementRow {

cocos2d::Node* create(int element, const MonsterRecord* monster, const std::string& font, const cocos2d::Color3B& valueColour,
                      const cocos2d::Color3B& mutedColour, bool notMet, int mutedOpacity);
// "fire" .. "dark"; empty outside 1-5.
const char* elementWord(int element);

}  // namespace MonsterElementRow
