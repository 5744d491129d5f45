#pragma once

#include <functional>
#include <string>
#include <vector>

// The cloud store of the player record and the local leaderboard cache, as the launch, the
// background step and the end of a run use them. The store itself is not built yet: there is no
// cache to read (no top players) and a save answers "not saved".
class CloudStorageManager {
 public:
  struct TopPlayer {
    std::string name;
    int score = 0;
  };

  static CloudStorageManager* getInstance();

  // The players of the local leaderboard cache; none while the store does not exist.
  std::vector<TopPlayer> loadTopPlayers() const;
  void setTopPlayers(std::vector<TopPlayer> players) { _topPlayers = std::move(players); }
  const std::vector<TopPlayer>& getTopPlayers() const { return _topPlayers; }

  // Saves the current player record; the callback (may be empty) hears false: not available yet.
  void saveCurrentPlayer(const std::function<void(bool)>& done);
  int getSaveRequests() const { return _saveRequests; }

 private:
  std::vector<TopPlayer> _topPlayers;
  int _saveRequests = 0;
};
