#pragma once

#include "cocos2d/base/Value.h"

#include <string>

// The equipment manager's smaller tables kept in their stated ranges as they are read: a value
// outside is logged with the table, the row and the key, and the row is left out or the default used.
namespace goodstables {

// Suit effects ("suitSkill.plist"): kinds, values, buff ids.
void keepSuitSkillsInRange(cocos2d::ValueMap& table, const std::string& file);
// Codex entries ("baodian.plist"): suit, piece count, effect ids.
void keepCodexInRange(cocos2d::ValueMap& table, const std::string& file);
// The codex draw lists: a row whose ids or weights are refused, or whose id names no codex entry,
// is left out, so the draw never overflows nor gives a codex that does not exist.
void keepCodexDropsInRange(cocos2d::ValueMap& drops, const std::string& file, const cocos2d::ValueMap& codex);
// Forging ("equipForging.plist"): price and material id.
void keepForgingInRange(cocos2d::ValueMap& table, const std::string& file);
// One level row of an upgrade table: every attribute a whole number in range.
void keepUpgradeRowInRange(cocos2d::ValueMap& row, const std::string& file, const std::string& level);

}  // namespace goodstables
