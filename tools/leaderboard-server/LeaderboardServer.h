#pragma once

#include "net/LeaderboardMessages.h"
#include "net/LeaderboardSettings.h"
#include "net/NetClock.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback leaderboard server speaking the server side of every message, its players in memory.
// Faults are asked for through the control calls (any thread) and apply to the next replies.
class LeaderboardServer {
 public:
  struct Options {
    Zembra::Vorn::NetKeys keys = Zembra::Vorn::LeaderboardSettings::DefaultKeys();
    std::shared_ptr<const Zembra::NetEngine::NetClock> clock;
    std::uint16_t port = 0;  // 0 picks a free one
    std::string redirectHost;
    std::uint16_t redirectPort = 0;
    bool verbose = false;  // a line on standard error for each connection, verify, log-in and save
  };
  struct Counts {
    int connections = 0;
    int verifies = 0;
    int logIns = 0;
    int detailRequests = 0;
    int lastDetailCount = 0;  // the count of ids the latest detail request carried
    int saves = 0;
    int deletes = 0;
    int heartbeats = 0;
    int rotationsAnswered = 0;
    int closedForBadInput = 0;
  };

  explicit LeaderboardServer(Options options);
  ~LeaderboardServer();
  LeaderboardServer(const LeaderboardServer&) = delete;
  LeaderboardServer& operator=(const LeaderboardServer&) = delete;

  // Listens on 127.0.0.1; false when the port cannot be bound.
  [[nodiscard]] bool start();
  void stop();
  std::uint16_t port() const { return _port; }

  void setRedirect(const std::string& host, std::uint16_t port);
  void setVerifyAgain(bool again);
  void setTailScores(std::vector<Zembra::Vorn::Msg::LeaderboardTailScore> tails);
  // The next reply arrives in two parts, the second after the client has read the first.
  void splitNextReply();
  // The next two replies travel in one write.
  void mergeNextReplies();
  void sendBadHeadNext();
  void sendOverlongRecordNext();
  // A heartbeat request carrying the new seed goes to every connection; both sides code with it after.
  void rotateSeed(std::uint32_t seed);
  // While silent nothing is answered, heartbeats included.
  void setSilent(bool silent);
  // An unsolicited "request failed" to every connection.
  void sendReqFailed(std::uint8_t flag);
  // Players known to the server, in id order.
  std::vector<Zembra::Vorn::Msg::PlayerDetail> players() const;
  void addPlayer(const std::string& account, Zembra::Vorn::Msg::PlayerDetail detail);
  Counts counts() const;
  int openConnections() const;

 private:
  struct Connection;
  void run();
  void accept();
  bool serve(Connection& connection);
  void handle(Connection& connection, std::uint32_t proto, const Zembra::NetEngine::CPack& pack);
  void reply(Connection& connection, std::uint32_t proto, Zembra::NetEngine::CPack&& pack);
  void flush(Connection& connection);
  void writeAll(Connection& connection, const unsigned char* bytes, std::size_t count);
  std::uint32_t idFor(const std::string& account);

  Options _options;
  int _listen = -1;
  std::uint16_t _port = 0;
  std::atomic<bool> _running{false};
  std::thread _thread;
  mutable std::mutex _lock;  // everything below
  std::vector<std::unique_ptr<Connection>> _connections;
  struct Stored {
    std::string account;
    Zembra::Vorn::Msg::PlayerDetail detail;
    std::vector<unsigned char> wire;  // the detail as it is sent, made once when it is stored
  };
  void store(std::uint32_t id, const std::string& account, Zembra::Vorn::Msg::PlayerDetail detail);
  std::map<std::uint32_t, Stored> _players;
  std::map<std::string, std::uint32_t> _ids;
  std::uint32_t _nextId = 1;
  std::vector<Zembra::Vorn::Msg::LeaderboardTailScore> _tails;
  std::uint8_t _verifyAgain = 0;
  bool _splitNext = false;
  int _mergeNext = 0;
  bool _badHeadNext = false;
  bool _overlongNext = false;
  bool _silent = false;
  std::vector<std::uint32_t> _rotations;
  std::vector<std::uint8_t> _reqFailed;
  Counts _counts;
};
