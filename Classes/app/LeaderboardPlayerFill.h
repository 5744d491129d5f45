#pragma once

#include "net/NetworkManager.h"

class GamePlayer;

// The session's view of the game's current player: one retained record, filled from the game state
// through its setters (so its changed mark follows the record's rule) and handed over in wire form.
class LeaderboardPlayerFill : public Zembra::Vorn::LeaderboardPlayerPort {
 public:
  // The game's one current record, shared by the session and the leaderboard page.
  static LeaderboardPlayerFill& shared();
  ~LeaderboardPlayerFill() override;
  Current fillCurrentPlayer(std::uint32_t playerId, bool hasLoginAccount) override;
  void markCurrentPlayerSaved() override;
  // The record, made on first use; renew drops the held one first.
  GamePlayer* getCurrentPlayer(bool renew);
  // Fills a record from the game state; the scores and first-save values unless hasLoginAccount.
  static void fill(GamePlayer& player, bool hasLoginAccount);

 private:
  GamePlayer* _current = nullptr;
};
