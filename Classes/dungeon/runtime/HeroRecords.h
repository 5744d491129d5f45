#pragma once

// The table and run steps of the hero, race, naga, competence and monsters-met records, as the
// loading screen and the game logic run them.
namespace HeroRecords {

// A fresh save: every table, the monsters-met table new and empty.
void createTables();
// The treasure draws' luck source, and the goods model as the hero's equipment source with its
// refresh after each change of what the hero wears. Idempotent; loadForTown runs it.
void installHooks();
// Outside a run: every record reloaded from the main tables for mode 1.
void loadForTown();
// A run ends; a kept run is saved and its copies go back to the main tables. loadForTown follows.
void leaveRun(int mode, bool keep);
// The game logic's save of a run: the hero's run state and the monsters met.
void saveRun(int mode);

}  // namespace HeroRecords
