/*
 * Ties the account id, the cloud login and the saving of the current player together by routing
 * calls to the game controller, the leaderboard session or the cloud bridge. A save picks one of
 * the two servers, and the cloud route passes several checks before the record is filled and sent.
 * It also turns the cached top players into records through the port the game installs.
 */
#include "net/CloudStorageManager.h"

#include "data/HeaderStringConstants.h"
#include "net/AVCloudManagerC.h"
#include "net/NetworkManager.h"
#include "state/GameController.h"
#include "ui/DeviceFunctions.h"

#include "cocos2d/io/UserDefault.h"

#include <ctime>

CloudStorageManager* CloudStorageManager::getInstance()
{
  static CloudStorageManager manager;
  return &manager;
}

std::string CloudStorageManager::getAccountName()
{
  GameController* game = GameController::getInstance();
  std::string account = game->getAccountId(kSaveDatabaseName);
  // The made id is handed back to the game, so later calls can find it instead of making another.
  if (account.empty()) {
    account = std::string(kAccountPrefix) + getDeviceId();
    game->setAccountId(account);
  }
  return account;
}

void CloudStorageManager::logInCloud(const std::function<void(bool)>& callback)
{
  // The login result is ignored: the player is fetched either way, and the callback hears only
  // whether that fetch worked.
  AVCloudManagerC::getInstance()->logIn(getAccountName(), [callback](bool) {
    AVCloudManagerC::getInstance()->fetchCurrentPlayer([callback](bool fetched) {
      if (callback) callback(fetched);
    });
  });
}

void CloudStorageManager::logOutCloud()
{
  if (AVCloudManagerC::getInstance()->isLoggedIn()) AVCloudManagerC::getInstance()->logOut();
}

void CloudStorageManager::saveCurrentPlayer(const std::function<void()>& completion)
{
  // Counts every request, including those that the checks below turn away.
  ++_saveRequests;
  NetworkManager* session = NetworkManager::getInstance();
  if (GameController::getInstance()->getOnlineMode() == kLeaderboardMode && !session->hasLoginAccount()) {
    session->saveCurrentPlayer([completion](Zembra::Vorn::StatusCode) {
      if (completion) completion();
    });
    return;
  }
  // Nobody logged in to the cloud: nothing is saved and nobody is called.
  AVCloudManagerC* bridge = AVCloudManagerC::getInstance();
  if (!bridge->getCurrentPlayer()) return;
  if (!checkSaveInterval(static_cast<long long>(std::time(nullptr)))) return;
  if (!_communityLoggedIn || !_communityLoggedIn()) return;
  fillCloudPlayer(bridge->getCurrentPlayer());
  bridge->saveCurrentPlayer();
}

void CloudStorageManager::fillCloudPlayer(GamePlayer* player)
{
  CloudPlayerPort* port = AVCloudManagerC::getInstance()->getPlayerPort();
  if (player && port) port->fillCloudPlayer(*player);
}

bool CloudStorageManager::checkSaveInterval(long long now)
{
  cocos2d::UserDefault* defaults = cocos2d::UserDefault::getInstance();
  const long long last = defaults->getIntegerForKey(kSaveStampKey, 0);
  // With a stamp of 1000, a save at 1599 is refused and one at 1600 passes and becomes the new
  // stamp.
  if (now - last < kSaveIntervalSeconds) return false;
  defaults->setIntegerForKey(kSaveStampKey, static_cast<int>(now));
  defaults->flush();
  return true;
}

TopPlayerRecords CloudStorageManager::loadTopPlayers() const
{
  if (!_topPlayersPort) return {};
  return _topPlayersPort->playersFromCache(TopPlayersCache::read(TopPlayersCache::defaultPath()));
}

void CloudStorageManager::reload()
{
  setTopPlayers(loadTopPlayers());
  logOutCloud();
  logInCloud(nullptr);
}
