#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AVCloudManager;
class AVGameUser;
class CloudObject;
class GamePlayer;

// What the bridge needs of the game's player records, installed by the game.
class CloudPlayerPort {
 public:
  virtual ~CloudPlayerPort() = default;
  // A new record (autoreleased) filled from a cloud user.
  virtual GamePlayer* playerFromCloudUser(const CloudObject& user) = 0;
  // Fills the record from the game state.
  virtual void fillCloudPlayer(GamePlayer& player) = 0;
  virtual std::string usernameOf(const GamePlayer& player) = 0;
  // Writes the record's cloud keys into the user, in the order they are saved.
  virtual void writeCloudUser(const GamePlayer& player, AVGameUser& user) = 0;
};

// The game side of the cloud user store: the logged-in cloud player and other players' records by
// user name. Nothing logs it in here, so it answers an empty list and saves nothing.
class AVCloudManagerC {
 public:
  using PlayersCallback = std::function<void(const std::vector<GamePlayer*>&)>;

  static AVCloudManagerC* getInstance();
  AVCloudManagerC() = default;

  void setPlayerPort(CloudPlayerPort* port) { _port = port; }
  CloudPlayerPort* getPlayerPort() const { return _port; }
  void setCloud(AVCloudManager* cloud) { _cloud = cloud; }
  AVCloudManager& cloud() const;

  bool isLoggedIn() const { return _loggedIn && _currentPlayer; }
  GamePlayer* getCurrentPlayer() const { return _currentPlayer; }
  // Neither does anything yet: the completion is not called.
  void logIn(const std::string& accountName, const std::function<void(bool)>& completion);
  void fetchCurrentPlayer(const std::function<void(bool)>& completion);
  // Logs the package's current user out; the bridge's own state stays.
  void logOut();
  void getPlayers(const std::vector<std::string>& names, PlayersCallback callback);
  void cancelGettingPlayer() { _playersCallback = nullptr; }
  void saveCurrentPlayer();
  bool hasPlayersCallback() const { return static_cast<bool>(_playersCallback); }

  // The logged-in state; no operation of the game sets it (a log-in would).
  void setLoggedInPlayer(GamePlayer* player) { _currentPlayer = player, _loggedIn = player != nullptr; }

 private:
  CloudPlayerPort* _port = nullptr;
  AVCloudManager* _cloud = nullptr;
  PlayersCallback _playersCallback;
  GamePlayer* _currentPlayer = nullptr;
  bool _loggedIn = false;
};
