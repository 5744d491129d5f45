#pragma once

#include <string>
#include <vector>

// The effect lines of a buff's tips, one per "target_des" entry of its row, in the player's
// language; none when the buff has no row.
namespace BuffEffectLines {
std::vector<std::string> of(int buffId);
// Whether the buff id has a row in its table.
bool hasRow(int buffId);
}  // namespace BuffEffectLines
