#pragma once

// The one-armed bandit with its treasure shop and the capsule gacha: the town's openers, the
// bandit's table at loading, a new game and the reset, and the prize show of a hatched cherub.
namespace ChanceWiring {

void install();
// The loading screen's data step: the bandit's table created and read.
void load();

}  // namespace ChanceWiring
