#include "net/CloudStorageManager.h"

#include "cocos2d/base/Log.h"

CloudStorageManager* CloudStorageManager::getInstance()
{
  static CloudStorageManager manager;
  return &manager;
}

std::vector<CloudStorageManager::TopPlayer> CloudStorageManager::loadTopPlayers() const
{
  return {};
}

void CloudStorageManager::saveCurrentPlayer(const std::function<void(bool)>& done)
{
  ++_saveRequests;
  cocos2d::log("cloud store: not available, player record not saved");
  if (done) {
    done(false);
  }
}
