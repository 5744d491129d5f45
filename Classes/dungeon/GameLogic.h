#pragma once

// The dungeon's run-wide operations the game state and the application call. The dungeon rules are
// not built yet: saving the run writes what exists of it, the run's values and the floor in play.
class GameLogic {
 public:
  static GameLogic* getInstance();

  // Writes the run: the game state's cached values (when it is not writing through) and the floor
  // in play. False (logged) when a write failed.
  bool commitAllDataToDb(int kind);
  // Runs saved since the start of the process.
  int getCommitCount() const { return _commits; }
  void destroyHero() {}

 private:
  int _commits = 0;
};
