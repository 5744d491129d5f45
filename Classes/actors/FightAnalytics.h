#pragma once

// The fight levels the analytics count: one level per monster type and the chosen difficulty of
// the current mode, named "<monster id>_<difficulty>".
namespace FightAnalytics {

void started(int monsterId);
void won(int monsterId);
void lost(int monsterId);

}  // namespace FightAnalytics
