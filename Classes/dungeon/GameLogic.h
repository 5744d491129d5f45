#pragma once

// Stand-in until the dungeon rules exist: the save and hero hooks the game state calls do nothing.
class GameLogic {
 public:
  static GameLogic* getInstance()
  {
    static GameLogic instance;
    return &instance;
  }
  void commitAllDataToDb(int /*kind*/) {}
  void destroyHero() {}
};
