#pragma once

// The battle rules' share of the loading screen's steps: their save tables and the run copy.
namespace BattleRules {

// Creates the buff, skill, rune and running-skill tables when missing.
void createTables();
// Creates the buff, skill, rune and running-skill tables when missing, restores the hero's buffs
// (with every source refresh) and loads the skills and runes of the chosen mode.
void setUpSaveData();
// A run ends: a finished run's working copies go back into the main tables (never for the
// dream mode), and the skills and runes are read from the main tables again.
void leaveRun(int mode, bool finished);

}  // namespace BattleRules
