#include "net/NetworkManager.h"

NetworkManager* NetworkManager::getInstance()
{
  // Destroyed at exit: its destructor closes the connection and joins every thread it started.
  static NetworkManager manager(Zembra::Vorn::LeaderboardSettings::FromEnvironment());
  static const bool ready = manager.init();
  (void)ready;
  return &manager;
}

namespace {
LeaderboardClient*& installed()
{
  static LeaderboardClient* client = nullptr;
  return client;
}
}  // namespace

LeaderboardClient* LeaderboardClient::getInstance()
{
  return installed() ? installed() : NetworkManager::getInstance();
}

void LeaderboardClient::setInstance(LeaderboardClient* client) { installed() = client; }
