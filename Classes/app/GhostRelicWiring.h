#pragma once

// The relic ruins: their screen behind the ruins door NPCs, the run's boss kill and end in mode 5,
// the settlement once the hero is back, and the save tables. GhostWiring calls these.
namespace GhostRelicWiring {

void install();
// The saved relics and counters (a town load and a run's preparation).
void load();
// A boss died: in a relic run the relic counts as won.
void bossKilled();
// A relic run ended on the way back: it waits for its settlement.
void runEnded(int mode);
// Back in town after a relic run: the run is settled once, when it has ended.
void settle(int mode);
// A crashed relic run dropped in town: settled without waiting for its end.
void recover(int mode);
// Back on the island after a relic run: settled once the island is shown.
void arrivedOnIsland();

}  // namespace GhostRelicWiring
