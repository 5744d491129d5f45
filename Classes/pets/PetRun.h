#pragma once

// The pets' side of the loading screen's steps: opening the pet tables, entering a dungeon run,
// saving it and leaving it.
namespace petrun {

// Creates or upgrades both pet tables and loads the pets from the main table; a save without pets
// then obtains the start pet, when one was asked for.
bool openTables();
// The pet a new game starts with (the desktop's --pet option); 0 for none.
void setStartPet(int petId);
// Every pet into the run copy (the run's save points).
bool saveRun();
// A finished run's pets go home in one transaction; either way the main table is read again.
bool leaveRun(int mode, bool finished);

}  // namespace petrun
