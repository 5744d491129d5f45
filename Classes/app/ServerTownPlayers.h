#pragma once

#include "hero/GamePlayer.h"

#include "cocos2d/base/Vector.h"

class NetworkManager;

// The other players the town shows in the online setting: asked of the leaderboard server (ids 1 to
// 32 but the player's own) while connected, kept for the next loading into the town.
class ServerTownPlayers {
 public:
  static constexpr unsigned int kAskedIds = 32;

  // Nothing is asked unless the session is connected; the answer replaces the held records.
  static void request(NetworkManager& session);
  static const cocos2d::Vector<GamePlayer*>& held();
  static void clear();
};
