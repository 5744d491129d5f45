#pragma once

#include "net/TopPlayersCache.h"

#include "cocos2d/base/Ref.h"
#include "cocos2d/base/Vector.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GamePlayer;

// The records of the cached top players, in the row order of the cache; held keeps them alive.
struct TopPlayerRecords {
  std::vector<GamePlayer*> players;
  cocos2d::Vector<cocos2d::Ref*> held;
};

// What the cache needs of the game's player records, installed by the game.
class TopPlayersPort {
 public:
  virtual ~TopPlayersPort() = default;
  // The records of the cache's rows, their worn pieces made as the game shows them.
  virtual TopPlayerRecords playersFromCache(const TopPlayersCache::Rows& rows) = 0;
};

// The player's online identity and the saving of the current player record: to the leaderboard
// server in online mode 2, else to the cloud user bridge (nobody logged in: nothing is saved). Also
// holds the player records of the local leaderboard cache.
class CloudStorageManager {
 public:
  static constexpr int kSaveIntervalSeconds = 600;
  static constexpr int kLeaderboardMode = 2;
  static constexpr const char* kSaveStampKey = "prevSaveCurrentPlayerTime";
  static constexpr const char* kAccountPrefix = "ZEMBRA_";
  using PlayersCallback = std::function<void(const std::vector<GamePlayer*>&)>;

  static CloudStorageManager* getInstance();

  // The account id of the save, made from the device id when there is none yet.
  std::string getAccountName();
  void logInCloud(const std::function<void(bool)>& callback);
  void logOutCloud();
  // The completion runs only on the leaderboard-server path, when the server answers.
  void saveCurrentPlayer(const std::function<void()>& completion);
  // Whether a cloud save may run at now (seconds); stamps now when it may.
  [[nodiscard]] bool checkSaveInterval(long long now);
  // Fills the record from the game state (through the bridge's player port).
  void fillCloudPlayer(GamePlayer* player);
  // Whether the community service has a player; a cloud save runs only then (none: never).
  void setCommunityCheck(std::function<bool()> check) { _communityLoggedIn = std::move(check); }
  // Reads the cached top players again, then logs the cloud user out and in again.
  void reload();
  // A player-list callback slot; the loading screen empties it so no left screen is called.
  void setPendingCallback(PlayersCallback callback) { _pendingCallback = std::move(callback); }
  bool hasPendingCallback() const { return static_cast<bool>(_pendingCallback); }
  void clearPendingCallback() { _pendingCallback = nullptr; }

  void setTopPlayersPort(TopPlayersPort* port) { _topPlayersPort = port; }
  // New records of the cache file; none without the game's port.
  TopPlayerRecords loadTopPlayers() const;
  void setTopPlayers(TopPlayerRecords records) { _topPlayers = std::move(records); }
  const std::vector<GamePlayer*>& getTopPlayers() const { return _topPlayers.players; }
  int getSaveRequests() const { return _saveRequests; }

 private:
  TopPlayersPort* _topPlayersPort = nullptr;
  TopPlayerRecords _topPlayers;
  int _saveRequests = 0;
  std::function<bool()> _communityLoggedIn;
  PlayersCallback _pendingCallback;
};
