/*
 * Holds the leaderboard session in use behind one pointer, starting with an offline client;
 * setting null puts an offline client back.
 */
#include "net/LeaderboardClient.h"

namespace {
LeaderboardClient*& current()
{
  static OfflineLeaderboardClient offline;
  static LeaderboardClient* client = &offline;
  return client;
}
}  // namespace

LeaderboardClient* LeaderboardClient::getInstance() { return current(); }

void LeaderboardClient::setInstance(LeaderboardClient* client)
{
  static OfflineLeaderboardClient offline;
  current() = client ? client : &offline;
}
