#pragma once

// The goods side of the loading screen's steps: opening the goods tables of a save, entering a
// dungeon run and leaving it.
namespace goodsrun {

// Creates or upgrades every goods table and loads the goods of mode 1 from the main tables.
bool openTables();
// A new run copies the bag into the "_temp" tables; a resumed run (after a kill) loads them.
// Either way single changes stop being written until the run is saved or left.
bool enterRun(int mode, bool resume);
// A finished run drops what a run does not keep and copies the bag home; an abandoned run leaves
// the main tables as they were. The main tables are loaded again and written at once.
bool leaveRun(int mode, bool finished);

}  // namespace goodsrun
