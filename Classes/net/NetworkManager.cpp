/*
 * Runs the leaderboard session over one TCP client: connect, verify, log in, then send requests
 * and act on the replies. A request registers a handler for its reply's protocol number;
 * updateClient, which has to be called regularly, pops received packs and dispatches them, so the
 * callbacks run on its caller's thread. Background connecting uses threads of its own. A request
 * made without a connection starts one but is not queued, so the caller has to ask again once
 * connected. Ticket and redirected address outlive a connection, while player id and login state
 * end with it.
 */
#include "net/NetworkManager.h"

#include "net/CVornNetPacking.h"

#include <cstdio>
#include <cstdlib>

using namespace Zembra::Vorn;
namespace NetEngine = Zembra::NetEngine;
using NetEngine::CPack;
using NetEngine::CTcpClient;

namespace {
constexpr int kEchoClientNumber = 1;
constexpr std::uint32_t kEchoCapacity = 512;
}  // namespace

// A null clock or an empty log falls back to the system clock or standard error. _client is built
// from _clock and _log, so both must be declared before it in the class.
NetworkManager::NetworkManager(LeaderboardSettings settings, std::shared_ptr<const NetEngine::NetClock> clock, NetEngine::NetLog log)
    : _settings(std::move(settings)),
      _clock(clock ? std::move(clock) : std::make_shared<NetEngine::SystemNetClock>()),
      _log(log ? std::move(log) : NetEngine::StandardErrorLog()),
      _client(std::make_unique<CTcpClient>(_clock, _log)),
      _recycler(NetEngine::MakeRecycler())
{
}

NetworkManager::~NetworkManager()
{
  // The connector threads hold a bare pointer to the client, so they must have ended before it is
  // destroyed. The join waits as long as a running attempt takes.
  joinConnectors();
  _client->close();
}

// Registers the standing handlers; those for replies come and go with their requests.
bool NetworkManager::init()
{
  _dispatch.Register(kProtoVerify,
                     [this](const CPack& pack) { return onSSReContent(pack); });
  _dispatch.Register(kProtoConnectShotdown, [](const CPack& pack) {
    NetEngine::Msg::SS_ConnectShotdown notice;
    return pack.Read(notice);
  });
  _dispatch.Register(kProtoReqFailed, [this](const CPack& pack) { return onReqFailed(pack); });
  return true;
}

void NetworkManager::updateClient()
{
  const std::uint8_t state = _client->getState();
  // A connection that has ended, even between two ticks, ends the session with it.
  if (state != CTcpClient::kConnected && state != CTcpClient::kConnecting) {
    resetSession();
    return;
  }
  // The state is asked again for each pack because a handler may close the connection.
  while (_client->getState() == CTcpClient::kConnected) {
    CPack pack = _client->popReceived();
    if (!pack.IsValid()) return;
    _dispatch.DealMsg(pack);
    // The pack goes back for reuse here, so handlers must copy out what they want to keep.
    NetEngine::RecyclePack(_recycler, pack);
  }
}

// The group is padded to at least three digits: base name hero gives hero_007 for group 7 and
// hero_1000 for group 1000.
void NetworkManager::setAccountName(const std::string& baseName)
{
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_%03d", _group);
  _accountName = baseName + suffix;
}

void NetworkManager::joinConnectors()
{
  for (std::thread& connector : _connectors) {
    if (connector.joinable()) connector.join();
  }
  _connectors.clear();
}

// Connects on the calling thread, for connectNow. The redirection needs both a host and a non-zero
// port; otherwise the address from the settings is used.
bool NetworkManager::connectInThread()
{
  const bool redirected = !_alternativeHost.empty() && _alternativePort != 0;
  const std::string host = redirected ? _alternativeHost : _settings.host;
  const std::uint16_t port = redirected ? _alternativePort : _settings.port;
  return _client->connect(host, port, std::make_shared<const CVornNetPacking>(_settings.keys, _clock));
}

void NetworkManager::connectAsync()
{
  const std::uint8_t state = _client->getState();
  if (state != CTcpClient::kIdle && state != CTcpClient::kFailed) return;
  // The attempt before this one has ended (its state says so): its thread is joined, never left.
  joinConnectors();
  // An attempt that still read as idle above may have succeeded by the time its thread was joined;
  // its connection must not be reset.
  if (!_client->isIdle()) return;
  _client->reset();
  resetSession();
  const bool redirected = !_alternativeHost.empty() && _alternativePort != 0;
  std::string host = redirected ? _alternativeHost : _settings.host;
  const std::uint16_t port = redirected ? _alternativePort : _settings.port;
  auto packer = std::make_shared<const CVornNetPacking>(_settings.keys, _clock);
  // The thread gets copies and the bare client pointer, so it reads no member of the manager that
  // may change meanwhile.
  CTcpClient* client = _client.get();
  _connectors.emplace_back([client, host = std::move(host), port, packer] { (void)client->connect(host, port, packer); });
}

bool NetworkManager::connectNow()
{
  const std::uint8_t state = _client->getState();
  if (state == CTcpClient::kConnected) return true;
  // While another attempt is under way this gives false without waiting for it.
  if (state != CTcpClient::kIdle && state != CTcpClient::kFailed) return false;
  joinConnectors();
  if (!_client->isIdle()) return _client->getState() == CTcpClient::kConnected;
  _client->reset();
  resetSession();
  return connectInThread();
}

void NetworkManager::closeConnection()
{
  if (_client->getState() != CTcpClient::kConnected) return;
  _client->close();
  resetSession();
}

// Ticket, verify flag, redirected address and tail scores are kept, so a new connection can log in
// with the old ticket.
void NetworkManager::resetSession()
{
  _playerId = 0;
  _blackListed = 0;
  _loggedIn = 0;
}

bool NetworkManager::hasTicket() const { return _ticket[0] != 0; }

void NetworkManager::sendPack(std::uint32_t proto, CPack&& pack)
{
  pack.SetProto(proto);
  // A full send queue drops the request, as a lost request would be.
  if (!_client->send(std::move(pack))) std::fprintf(stderr, "leaderboard: send queue full, request %u dropped\n", proto);
}

// The record's Length sets the capacity asked for. true means that the record was written and
// passed to sendPack, not that the queue took it.
template <typename R>
bool NetworkManager::sendRecord(std::uint32_t proto, const R& record)
{
  CPack pack = NetEngine::PullPack(_recycler, record.Length());
  if (!pack.Write(record)) return false;
  sendPack(proto, std::move(pack));
  return true;
}

// Brings a connected session to the logged-in state and then runs send: first verify if
// _verifyAgain is set, then log in. send runs at once when already logged in, otherwise from a
// later updateClient. Without a connection it is dropped.
void NetworkManager::requestPattern(std::function<void()> send)
{
  const std::uint8_t state = _client->getState();
  if (state == CTcpClient::kIdle || state == CTcpClient::kFailed) {
    connectAsync();
    return;
  }
  if (state != CTcpClient::kConnected) return;
  if (_verifyAgain) {
    verifyWith([this, send] { logInWith([send](bool) { send(); }); });
  } else if (_loggedIn) {
    send();
  } else {
    logInWith([send](bool) { send(); });
  }
}

// One verification is tracked at a time: a new call replaces the callback and handler of the one
// before. Both are set before the state is looked at, so they stay in place even when nothing is
// sent and 0 is returned.
std::uint32_t NetworkManager::verifyWith(std::function<void()> callback)
{
  _verifyCallback = std::move(callback);
  if (_verifyHandlerId) _dispatch.UnRegister(_verifyHandlerId);
  _verifyHandlerId = _dispatch.Register(kProtoVerifyReply, [this](const CPack& pack) {
    Zembra::Vorn::Msg::SC_Verify reply;
    if (!pack.Read(reply)) {
      // The handler stays registered, so a later readable reply can still complete the
      // verification.
      unreadable(kProtoVerifyReply);
      return true;
    }
    _verifyAgain = reply.verifyAgain;
    _alternativeHost = reply.host;
    _alternativePort = reply.port;
    _ticket = reply.ticket;
    // Removing the handler and clearing its id come before the callback, because the callback may
    // call verifyWith again and the new registration must survive.
    _dispatch.UnRegister(_verifyHandlerId);
    _verifyHandlerId = 0;
    if (auto callback = _verifyCallback) callback();
    return true;
  });
  const std::uint8_t state = _client->getState();
  if (state == CTcpClient::kIdle || state == CTcpClient::kFailed) {
    connectAsync();
    return 0;
  }
  if (state != CTcpClient::kConnected) return 0;
  sendRecord(kProtoVerify, Zembra::Vorn::Msg::CS_Verify{_accountName, _group});
  return _verifyHandlerId;
}

// The login is stored as a sender, not sent directly, because a due verification has to be
// answered first: it brings the ticket the login carries.
std::uint32_t NetworkManager::logInWith(std::function<void(bool)> callback)
{
  _loginSender = [this, callback] { sendLogIn(callback); };
  const std::uint8_t state = _client->getState();
  if (state == CTcpClient::kIdle || state == CTcpClient::kFailed) {
    connectAsync();
    return 0;
  }
  if (state != CTcpClient::kConnected) return 0;
  if (_verifyAgain) {
    verifyWith([this] {
      // Another login may have completed during the verification; this one is then not sent.
      if (!_loggedIn && _loginSender) _loginSender();
    });
  } else {
    _loginSender();
  }
  return _loginHandlerId;
}

void NetworkManager::sendLogIn(std::function<void(bool)> callback)
{
  _loginCallback = std::move(callback);
  if (!sendRecord(kProtoLogIn, Zembra::Vorn::Msg::CS_LogIn{_accountName, _group, _playerId, _ticket})) return;
  // Registering after the send is in time, since replies reach handlers through updateClient and
  // not on arrival.
  if (_loginHandlerId) _dispatch.UnRegister(_loginHandlerId);
  _loginHandlerId = _dispatch.Register(kProtoLogInReply, [this](const CPack& pack) {
    Zembra::Vorn::Msg::SC_LogIn reply;
    const bool read = pack.Read(reply);
    if (!read) unreadable(kProtoLogInReply);
    if (read) {
      _playerId = reply.playerId;
      _blackListed = reply.blackListed != 0;
      _loggedIn = 1;
      // Kept by client board id for sendSave to compare with; boards missing from the reply keep
      // their earlier value.
      for (const Zembra::Vorn::Msg::LeaderboardTailScore& tail : reply.tails) _tailScores[toClientLBType(tail.board)] = tail.score;
    }
    // Moved out first so that the callback can start another login. An unreadable reply ends this
    // login without calling it.
    auto callback = std::move(_loginCallback);
    _loginCallback = nullptr;
    _dispatch.UnRegister(_loginHandlerId);
    _loginHandlerId = 0;
    if (read && callback) callback(true);
    return true;
  });
}

// Returns 0 in all cases. The handler is registered when the request is sent, and a second request
// replaces it, so the first callback is then not called.
std::uint32_t NetworkManager::getPlayerDetail(std::uint32_t playerId, DetailCallback callback)
{
  Zembra::Vorn::Msg::CS_GetPlayerDetail request;
  request.count = 1;
  request.ids[0] = playerId;
  requestPattern([this, request, callback] {
    if (_detailHandlerId) _dispatch.UnRegister(_detailHandlerId);
    _detailHandlerId = _dispatch.Register(kProtoPlayerDetailReply, [this, callback](const CPack& pack) {
      Zembra::Vorn::Msg::SC_GetPlayerDetail reply;
      if (!pack.Read(reply)) {
        unreadable(kProtoPlayerDetailReply);
        return false;
      }
      _dispatch.UnRegister(_detailHandlerId);
      _detailHandlerId = 0;
      // A reply without an entry answers a blank record.
      if (callback) callback(reply.players.empty() ? Zembra::Vorn::Msg::PlayerDetail{} : reply.players.front());
      return true;
    });
    sendRecord(kProtoGetPlayerDetail, request);
  });
  return 0;
}

std::uint32_t NetworkManager::saveCurrentPlayer(SaveCallback callback)
{
  // Has to come before the new callback is stored, because it clears _saveCallback.
  cancelSave();
  _saveCallback = std::move(callback);
  requestPattern([this] { sendSave(); });
  return 0;
}

void NetworkManager::sendSave()
{
  if (_blackListed || !_playerPort) return;
  LeaderboardPlayerPort::Current current = _playerPort->fillCurrentPlayer(_playerId, hasLoginAccount());
  // A save needs at least one score strictly above the tail known for its board: with a tail of
  // 500, a score of 500 does not count and 501 does. Without tail scores from a login nothing is
  // sent.
  bool beatsATail = false;
  for (const auto& [board, tail] : _tailScores) {
    auto score = current.scores.find(board);
    if (score != current.scores.end() && tail < score->second) beatsATail = true;
  }
  if (!current.changed || !beatsATail) return;
  _saveHandlerId = _dispatch.Register(kProtoSaveReply, [this](const CPack& pack) {
    Zembra::Vorn::Msg::SC_SaveCurrentPlayer reply;
    if (!pack.Read(reply)) {
      unreadable(kProtoSaveReply);
      return false;
    }
    _playerId = reply.playerId;
    _dispatch.UnRegister(_saveHandlerId);
    _saveHandlerId = 0;
    if (_playerPort) _playerPort->markCurrentPlayerSaved();
    // Emptied before the call, so that a callback starting a new save does not have its own
    // callback cleared afterwards.
    auto callback = std::move(_saveCallback);
    _saveCallback = nullptr;
    if (callback) callback(reply.status);
    return true;
  });
  sendRecord(kProtoSaveCurrentPlayer, Zembra::Vorn::Msg::CS_SaveCurrentPlayer{_accountName, _group, current.detail});
}

void NetworkManager::deleteCurrentPlayer()
{
  requestPattern([this] { sendRecord(kProtoDeleteCurrentPlayer, Zembra::Vorn::Msg::CS_DeleteCurrentPlayer{_accountName, _playerId, _group}); });
}

// Drops the pending detail reply alone; login, verification and save handlers stay.
void NetworkManager::unRegisterMsgDeal()
{
  if (_detailHandlerId == 0) return;
  _dispatch.UnRegister(_detailHandlerId);
  _detailHandlerId = 0;
}

// A save already sent is not taken back; its reply just finds this handler gone.
void NetworkManager::cancelSave()
{
  if (_saveHandlerId) {
    _dispatch.UnRegister(_saveHandlerId);
    _saveHandlerId = 0;
  }
  _saveCallback = nullptr;
}

// A reply that does not read as its record is left unapplied and said.
void NetworkManager::unreadable(std::uint32_t proto) { _log("unreadable reply " + std::to_string(proto) + " ignored"); }

bool NetworkManager::onReqFailed(const CPack& pack)
{
  Zembra::Vorn::Msg::SC_ReqFailed failed;
  // No one waits for this login, so the callback is empty; the login handler tests for that before
  // calling.
  if (pack.Read(failed) && failed.flag == 0) logInWith(nullptr);
  return true;
}

// A good reply raises the serial and sends the next text, so the exchange goes on by itself; a
// reply that fails the check sends nothing further.
bool NetworkManager::onSSReContent(const CPack& pack)
{
  Zembra::Msg::CS_SayContent said;
  const bool good = pack.Read(said) && said.beginSerial == said.endSerial && said.beginSerial == _echoSerial;
  std::printf(">> Client[%d] %s\n %s", kEchoClientNumber, good ? "Ok" : "Failed", said.content.c_str());
  if (good) {
    ++_echoSerial;
    sendEchoContent();
  }
  return true;
}

void NetworkManager::sendEchoContent()
{
  const std::uint8_t state = _client->getState();
  if (state == CTcpClient::kIdle || state == CTcpClient::kFailed) {
    connectAsync();
    return;
  }
  if (state != CTcpClient::kConnected) return;
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz";
  std::string content = std::to_string(kEchoClientNumber) + " ";
  // Gives 10 to 409 letters, so with the prefix the text has at most 411 bytes and stays below the
  // pack's 512. The alphabet is repeated to length: 60 letters are 26 + 26 + 8.
  int letters = std::rand() % 400 + 10;
  while (letters > 26) {
    content += kAlphabet;
    letters -= 26;
  }
  content.append(kAlphabet, static_cast<std::size_t>(letters));
  CPack pack = NetEngine::PullPack(_recycler, kEchoCapacity);
  // The reply is checked against this serial, so it advances only when the reply is good.
  if (pack.Write(Zembra::Msg::CS_SayContent{_echoSerial, content, _echoSerial})) sendPack(kProtoSayContent, std::move(pack));
}
