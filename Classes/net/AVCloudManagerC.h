#pragma once

#include <functional>
#include <string>
#include <vector>

class GamePlayer;

// The bridge to a cloud user store. No store is available to this game: log-in, fetch and player
// queries answer "not available" through their callbacks (false, an empty list), so nobody is ever
// logged in and nothing is written.
class AVCloudManagerC {
 public:
  using PlayersCallback = std::function<void(const std::vector<GamePlayer*>&)>;

  static AVCloudManagerC* getInstance();

  bool isLoggedIn() const { return _loggedIn && _currentPlayer; }
  GamePlayer* getCurrentPlayer() const { return _currentPlayer; }
  void logIn(const std::string& accountName, const std::function<void(bool)>& completion);
  void fetchCurrentPlayer(const std::function<void(bool)>& completion);
  void logOut();
  void getPlayers(const std::vector<std::string>& names, PlayersCallback callback);
  void cancelGettingPlayer() { _playersCallback = nullptr; }
  void saveCurrentPlayer();

 private:
  bool _loggedIn = false;
  GamePlayer* _currentPlayer = nullptr;
  PlayersCallback _playersCallback;
};
