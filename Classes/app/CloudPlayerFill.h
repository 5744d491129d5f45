#pragma once

#include "net/AVCloudManagerC.h"

class GamePlayer;

// The cloud bridge's view of the game's player records, and the cloud fill from the game state.
class CloudPlayerFill : public CloudPlayerPort {
 public:
  static CloudPlayerFill& shared();
  GamePlayer* playerFromCloudUser(const CloudObject& user) override;
  void fillCloudPlayer(GamePlayer& player) override;
  std::string usernameOf(const GamePlayer& player) override;
  void writeCloudUser(const GamePlayer& player, AVGameUser& user) override;
  // The fill's mode-2 part runs only when it is true (online mode 2 without a login account).
  static void fill(GamePlayer& player, bool leaderboardFirstSave);
};
