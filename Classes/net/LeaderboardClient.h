#pragma once

#include <functional>
#include <string>

// What the start screen needs of the leaderboard session. States: 0 idle, 1 connecting,
// 2 connection failed, 3 connected, 4 closing.
class LeaderboardClient {
 public:
  enum State : unsigned char { IDLE = 0, CONNECTING = 1, FAILED = 2, CONNECTED = 3, CLOSING = 4 };

  virtual ~LeaderboardClient() = default;
  virtual unsigned char getState() const = 0;
  virtual void setAccountName(const std::string& name) = 0;
  virtual void connectAsync() = 0;
  virtual bool hasVerifyKey() const = 0;
  virtual bool needsVerify() const = 0;
  virtual bool connectNow() = 0;
  virtual void verify(std::function<void(bool)> done) = 0;
  virtual void logIn(std::function<void(bool)> done) = 0;
  virtual void closeConnection() = 0;

  // The session in use: the game's leaderboard session unless a test installs another.
  static LeaderboardClient* getInstance();
  static void setInstance(LeaderboardClient* client);
};
