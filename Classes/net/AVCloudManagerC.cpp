#include "net/AVCloudManagerC.h"

#include "net/AVCloudManager.h"

AVCloudManagerC* AVCloudManagerC::getInstance()
{
  static AVCloudManagerC* bridge = new AVCloudManagerC();
  return bridge;
}

AVCloudManager& AVCloudManagerC::cloud() const { return _cloud ? *_cloud : *AVCloudManager::sharedInstance(); }

void AVCloudManagerC::logIn(const std::string& /*accountName*/, const std::function<void(bool)>& /*completion*/) {}

void AVCloudManagerC::fetchCurrentPlayer(const std::function<void(bool)>& /*completion*/) {}

void AVCloudManagerC::logOut()
{
  if (CloudPackage* package = cloud().getPackage()) package->logOutCurrentUser();
}

void AVCloudManagerC::getPlayers(const std::vector<std::string>& names, PlayersCallback callback)
{
  _playersCallback = std::move(callback);
  if (!isLoggedIn()) {
    if (_playersCallback) _playersCallback({});
    return;
  }
  if (names.size() == 1 && _port && names.front() == _port->usernameOf(*_currentPlayer)) {
    if (_playersCallback) {
      _port->fillCloudPlayer(*_currentPlayer);
      _playersCallback({_currentPlayer});
    }
    return;
  }
  if (names.empty()) {
    if (_playersCallback) _playersCallback({});
    return;
  }
  // The query's error is not looked at: a failed query answers an empty list.
  cloud().queryGameUsersWithUsernames(names, [this](const CloudObject::List& users, const CloudError&) {
    if (!_playersCallback) return;
    std::vector<GamePlayer*> players;
    for (const auto& object : users) {
      if (!object || !_port) continue;
      if (GamePlayer* player = _port->playerFromCloudUser(*object)) players.push_back(player);
    }
    _playersCallback(players);
  });
}

void AVCloudManagerC::saveCurrentPlayer()
{
  if (!isLoggedIn() || !_port) return;
  std::shared_ptr<AVGameUser> user = cloud().currentUser();
  if (!user) return;
  _port->writeCloudUser(*_currentPlayer, *user);
  user->save(cloud());
}
