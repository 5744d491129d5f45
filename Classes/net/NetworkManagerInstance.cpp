#include "net/NetworkManager.h"

#include "cocos2d.h"

NetworkManager* NetworkManager::getInstance()
{
  // Destroyed at exit: its destructor closes the connection and joins every thread it started.
  static NetworkManager manager(Zembra::Vorn::LeaderboardSettings::FromEnvironment());
  static const bool ready = manager.init();
  (void)ready;
  // The tick runs whatever the settings: offline it finds the client idle and does nothing more.
  // A director made anew (the tests make several) gets it again.
  cocos2d::Director* director = cocos2d::Director::getInstance();
  cocos2d::Scheduler* scheduler = director->getScheduler();
  if (!scheduler->isScheduled(kTickKey, director)) {
    scheduler->schedule([](float) { manager.updateClient(); }, director, 1.0f / 60.0f, false, kTickKey);
  }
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
