#pragma once

// Stand-in until the floor model exists: reports the main mode.
class MapManager {
 public:
  static MapManager* getInstance()
  {
    static MapManager instance;
    return &instance;
  }
  int getGameMode() const { return 1; }
};
