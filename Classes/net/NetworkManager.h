#pragma once

#include "net/CMsgDealMap.h"
#include "net/CTcpClient.h"
#include "net/LeaderboardClient.h"
#include "net/LeaderboardMessages.h"
#include "net/LeaderboardSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Zembra::Vorn {

// What the session needs of the game's current player: its record filled from the game state, in
// wire form, with its board scores and changed mark. Installed by the game; tests give their own.
class LeaderboardPlayerPort {
 public:
  struct Current {
    Msg::PlayerDetail detail;
    std::map<int, std::uint32_t> scores;
    bool changed = false;
  };
  virtual ~LeaderboardPlayerPort() = default;
  // hasLoginAccount: the fill leaves out the scores and the values only a first save sends.
  virtual Current fillCurrentPlayer(std::uint32_t playerId, bool hasLoginAccount) = 0;
  // The server has the record: its changed mark is cleared.
  virtual void markCurrentPlayerSaved() = 0;
};

}  // namespace Zembra::Vorn

// The game's one session with the leaderboard server: connection, verify, log in, player details,
// saving and deleting the current player. Replies are dispatched by updateClient, which the game
// calls every 1/60 s on its main thread ("UpdateClient"); every callback runs there.
class NetworkManager : public LeaderboardClient {
 public:
  using DetailCallback = std::function<void(const Zembra::Vorn::Msg::PlayerDetail&)>;
  using SaveCallback = std::function<void(Zembra::Vorn::StatusCode)>;

  NetworkManager(Zembra::Vorn::LeaderboardSettings settings, std::shared_ptr<const Zembra::NetEngine::NetClock> clock = nullptr,
                 Zembra::NetEngine::NetLog log = nullptr);
  ~NetworkManager() override;

  // The game's session, made on first use from the settings of the environment.
  // Its tick, updateClient every 1/60 s on the director, is scheduled under kTickKey.
  static NetworkManager* getInstance();
  static constexpr const char* kTickKey = "UpdateClient";

  // Registers the standing handlers (echo, shutdown notice, request failed).
  bool init();
  void updateClient();
  Zembra::NetEngine::CTcpClient& getClient() { return *_client; }
  const Zembra::Vorn::LeaderboardSettings& getSettings() const { return _settings; }
  void setPlayerPort(Zembra::Vorn::LeaderboardPlayerPort* port) { _playerPort = port; }

  // LeaderboardClient
  unsigned char getState() const override { return _client->getState(); }
  void setAccountName(const std::string& baseName) override;
  void connectAsync() override;
  bool hasVerifyKey() const override { return hasTicket(); }
  bool needsVerify() const override { return _verifyAgain != 0; }
  bool connectNow() override;
  void verify(std::function<void(bool)> done) override { verifyWith([done] { if (done) done(true); }); }
  void logIn(std::function<void(bool)> done) override { logInWith(std::move(done)); }
  void closeConnection() override;

  bool connectInThread();
  void resetSession();
  std::uint32_t verifyWith(std::function<void()> callback);
  std::uint32_t logInWith(std::function<void(bool)> callback);
  // Asks for one player (count 1); the callback hears its detail, blank when the server has none.
  std::uint32_t getPlayerDetail(std::uint32_t playerId, DetailCallback callback);
  std::uint32_t saveCurrentPlayer(SaveCallback callback);
  void deleteCurrentPlayer();
  void unRegisterMsgDeal();
  void cancelSave();
  void sendEchoContent();

  const std::string& getAccountName() const { return _accountName; }
  bool hasTicket() const;
  bool isLoggedIn() const { return _loggedIn != 0; }
  bool hasLoginAccount() const { return _verifyAgain != 0 && hasTicket(); }
  std::uint32_t getPlayerUniqueId() const { return _playerId; }
  bool isCurrentPlayerInBlackList() const { return _blackListed != 0; }
  const std::map<int, std::uint32_t>& getTailScores() const { return _tailScores; }
  const std::string& getAlternativeHost() const { return _alternativeHost; }
  std::uint16_t getAlternativePort() const { return _alternativePort; }
  std::uint32_t getEchoSerial() const { return _echoSerial; }

 private:
  void requestPattern(std::function<void()> send);
  void sendPack(std::uint32_t proto, Zembra::NetEngine::CPack&& pack);
  template <typename R>
  bool sendRecord(std::uint32_t proto, const R& record);
  void sendLogIn(std::function<void(bool)> callback);
  void sendSave();
  void joinConnectors();
  bool onSSReContent(const Zembra::NetEngine::CPack& pack);
  bool onReqFailed(const Zembra::NetEngine::CPack& pack);
  void unreadable(std::uint32_t proto);

  Zembra::Vorn::LeaderboardSettings _settings;
  std::shared_ptr<const Zembra::NetEngine::NetClock> _clock;
  Zembra::NetEngine::NetLog _log;
  std::uint16_t _group = Zembra::Vorn::kDefaultGroup;
  Zembra::Vorn::LeaderboardPlayerPort* _playerPort = nullptr;
  std::function<void()> _verifyCallback;
  std::uint32_t _verifyHandlerId = 0;
  std::uint32_t _loginHandlerId = 0;
  std::function<void(bool)> _loginCallback;
  std::function<void()> _loginSender;
  std::uint32_t _detailHandlerId = 0;
  std::uint32_t _saveHandlerId = 0;
  SaveCallback _saveCallback;
  std::map<int, std::uint32_t> _tailScores;
  std::unique_ptr<Zembra::NetEngine::CTcpClient> _client;
  Zembra::Utility::CMsgDealMap _dispatch;
  Zembra::NetEngine::PackRecycler _recycler;
  std::uint8_t _verifyAgain = 1;
  std::string _accountName;
  std::string _alternativeHost;
  std::uint16_t _alternativePort = 0;
  Zembra::Vorn::Ticket _ticket{};
  std::uint32_t _playerId = 0;
  std::uint8_t _blackListed = 0;
  std::uint8_t _loggedIn = 0;
  std::uint32_t _echoSerial = 0;
  std::vector<std::thread> _connectors;
};
