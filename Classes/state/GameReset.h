#pragma once

#include "state/OrderedSteps.h"

#include <functional>
#include <string>
#include <vector>

// Wiping the game back to a new player: the game state, every feature store's saved tables (each
// store adds its own drop) and the settings a first launch starts from. A reset a kill interrupts
// is marked in the settings before anything is dropped and finishes at the next launch: every drop
// may run twice.
namespace GameReset {

// Store drops run in this order: the first group (game-state era stores), then the second.
constexpr int kFirstGroup = 200;
constexpr int kSecondGroup = 400;

void addDrop(int order, const std::string& name, std::function<void()> drop);
std::vector<OrderedSteps::Step> drops();

// Marks the reset, stores networkTime as the reset time, drops and resets everything, then clears
// the mark. The caller shows the start screen afterwards.
void run(long long networkTime);
bool isPending();
// Finishes a reset an earlier launch did not; false when none was pending.
bool finishPending();

}  // namespace GameReset
