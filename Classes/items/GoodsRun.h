#pragma once

// The goods side of the loading screen's steps: opening the goods tables of a save, entering a
// dungeon run and leaving it.
namespace goodsrun {

// Creates or upgrades every goods table and loads the goods of mode 1 from the main tables.
bool openTables();
// A finished run drops what a run does not keep and copies the bag home; an abandoned run leaves
// the main tables as they were. The main tables are loaded again and written at once.
bool leaveRun(int mode, bool finished);

}  // namespace goodsrun
