#pragma once

#include "net/AVCloudManagerC.h"
#include "net/CloudStorageManager.h"

class GamePlayer;

// The cloud bridge's view of the game's player records, the cloud fill from the game state, and the
// records of the leaderboard cache.
class CloudPlayerFill : public CloudPlayerPort, public TopPlayersPort {
 public:
  static CloudPlayerFill& shared();
  GamePlayer* playerFromCloudUser(const CloudObject& user) override;
  void fillCloudPlayer(GamePlayer& player) override;
  std::string usernameOf(const GamePlayer& player) override;
  void writeCloudUser(const GamePlayer& player, AVGameUser& user) override;
  TopPlayerRecords playersFromCache(const TopPlayersCache::Rows& rows) override;
  // The fill's mode-2 part runs only when it is true (online mode 2 without a login account).
  static void fill(GamePlayer& player, bool leaderboardFirstSave);
};
