#pragma once

#include <functional>
#include <string>

// What the start screen needs of the leaderboard network client. States: 0 idle,
// 1 connecting, 2 connection failed, 3 connected, 4 closing.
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

  // The client in use; the offline stand-in until the network client is installed.
  static LeaderboardClient* getInstance();
  static void setInstance(LeaderboardClient* client);
};

// Stand-in while there is no leaderboard client: every connection fails at once.
class OfflineLeaderboardClient : public LeaderboardClient {
 public:
  unsigned char getState() const override { return _state; }
  void setAccountName(const std::string&) override {}
  void connectAsync() override { _state = FAILED; }
  bool hasVerifyKey() const override { return false; }
  bool needsVerify() const override { return true; }
  bool connectNow() override { return false; }
  void verify(std::function<void(bool)> done) override { if (done) done(false); }
  void logIn(std::function<void(bool)> done) override { if (done) done(false); }
  void closeConnection() override { _state = IDLE; }

 private:
  unsigned char _state = IDLE;
};
