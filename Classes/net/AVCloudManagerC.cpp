#include "net/AVCloudManagerC.h"

#include "cocos2d/base/Log.h"

namespace {
void notAvailable(const char* what) { cocos2d::log("cloud store: %s not available", what); }
}  // namespace

AVCloudManagerC* AVCloudManagerC::getInstance()
{
  static AVCloudManagerC bridge;
  return &bridge;
}

void AVCloudManagerC::logIn(const std::string& /*accountName*/, const std::function<void(bool)>& completion)
{
  notAvailable("log-in");
  if (completion) completion(false);
}

void AVCloudManagerC::fetchCurrentPlayer(const std::function<void(bool)>& completion)
{
  notAvailable("player fetch");
  if (completion) completion(false);
}

void AVCloudManagerC::logOut()
{
  // Nothing is logged in to a store that does not exist.
}

void AVCloudManagerC::getPlayers(const std::vector<std::string>& /*names*/, PlayersCallback callback)
{
  _playersCallback = std::move(callback);
  // Not logged in (never, here): the answer is an empty list.
  if (!isLoggedIn()) {
    notAvailable("player query");
    if (_playersCallback) _playersCallback({});
  }
}

void AVCloudManagerC::saveCurrentPlayer()
{
  if (!isLoggedIn()) return;
}
