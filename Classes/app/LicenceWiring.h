#pragma once

// The season pass's place in the game: its tables at launch, in a new game and in the reset, the
// paid track's purchase, the privileges it feeds, and the screens that open it.
namespace LicenceWiring {

void install();
// Makes the tables and loads the row once per process, then checks the season on server time.
void load();
// True once this manager's row was read: before that it holds nothing of the save's to write.
bool isLoaded();
// The town's load on every way there: the row as saved, then a season ended meanwhile reset.
void loadForTown();
// Forgets the season pass, or its extra rewards; the next load reads the save again.
void forgetSeasonPass();
void forgetExtraRewards();
// Opens the season pass screen over the running scene.
void openScreen();

}  // namespace LicenceWiring
