/*
 * Runs a TCP server for leaderboard clients on one background thread, with players, ids and
 * counters kept in memory. start opens the socket and launches run, which polls, takes in new
 * connections and passes each open one to serve. There received bytes are cut into packets, each
 * unpacked record goes to handle, and answers leave through reply, flush and writeAll. Control
 * calls from other threads leave their settings under _lock, and the server thread picks them up
 * on a later pass. That thread holds _lock while it serves, so the methods serve calls must not
 * take it again.
 */
#include "LeaderboardServer.h"

#include "net/ByteOrder.h"
#include "net/CVornNetPacking.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Zembra::Vorn;
namespace NetEngine = Zembra::NetEngine;
using NetEngine::CPack;

namespace {
constexpr std::size_t kBuffer = 8192;
// Two bytes of protocol number and two of body length, both big-endian, stand before a record's
// body.
constexpr std::uint16_t kRecordHead = 4;
}  // namespace

// What one client needs between passes. received keeps bytes that do not yet make a whole packet,
// so a packet may arrive spread over several passes. oldSeed has a meaning only while rotating is
// true.
struct LeaderboardServer::Connection {
  int fd = -1;
  NetEngine::NetContext context{};
  std::uint32_t oldSeed = 0;
  bool rotating = false;
  std::vector<unsigned char> received;
  std::vector<unsigned char> held;  // a reply kept back to travel with the next one
  std::vector<unsigned char> splitRest;  // the second part of a split reply
};

LeaderboardServer::LeaderboardServer(Options options) : _options(std::move(options))
{
  // accept and serve hand this clock to the packing and handle reads it for heartbeats, so it must
  // be set before the thread starts.
  if (!_options.clock) _options.clock = std::make_shared<NetEngine::SystemNetClock>();
  // Until setTailScores replaces the whole list, log-in replies carry these seven boards, each
  // with 0.
  for (int board : {0, 1, 2, 3, 8, 11, 13}) _tails.push_back({static_cast<std::uint8_t>(board), 0});
}

// Destroying a std::thread that is still joinable ends the program, so the thread is joined here
// even if nobody called stop.
LeaderboardServer::~LeaderboardServer() { stop(); }

bool LeaderboardServer::start()
{
  _listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (_listen < 0) return false;
  const int yes = 1;
  ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(_options.port);
  if (::bind(_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 || ::listen(_listen, 16) < 0) {
    ::close(_listen);
    // With -1 back in place, a later stop does not close the descriptor a second time.
    _listen = -1;
    return false;
  }
  socklen_t size = sizeof address;
  ::getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &size);
  // With port 0 the system picks one at bind, so the real number has to be read back for port().
  _port = ntohs(address.sin_port);
  // The flag goes up before the thread starts, as run would otherwise see false and return at
  // once.
  _running = true;
  _thread = std::thread([this] { run(); });
  return true;
}

void LeaderboardServer::stop()
{
  _running = false;
  // Joined before the lock is taken: run needs _lock to finish its pass, so joining while holding
  // it would hang both threads. A second stop finds nothing left to close.
  if (_thread.joinable()) _thread.join();
  std::lock_guard<std::mutex> hold(_lock);
  for (auto& connection : _connections) ::close(connection->fd);
  _connections.clear();
  if (_listen >= 0) ::close(_listen);
  _listen = -1;
}

void LeaderboardServer::setRedirect(const std::string& host, std::uint16_t port)
{
  std::lock_guard<std::mutex> hold(_lock);
  // Read when a verify is answered, so connections already open get the new address on their next
  // verify.
  _options.redirectHost = host;
  _options.redirectPort = port;
}

void LeaderboardServer::setVerifyAgain(bool again)
{
  std::lock_guard<std::mutex> hold(_lock);
  _verifyAgain = again ? 1 : 0;
}

void LeaderboardServer::setTailScores(std::vector<Zembra::Vorn::Msg::LeaderboardTailScore> tails)
{
  std::lock_guard<std::mutex> hold(_lock);
  _tails = std::move(tails);
}

void LeaderboardServer::splitNextReply()
{
  std::lock_guard<std::mutex> hold(_lock);
  _splitNext = true;
}

void LeaderboardServer::mergeNextReplies()
{
  std::lock_guard<std::mutex> hold(_lock);
  // reply counts this down: the first reply makes it 1 and stays in held, the second makes it 0
  // and sends both.
  _mergeNext = 2;
}

void LeaderboardServer::sendBadHeadNext()
{
  std::lock_guard<std::mutex> hold(_lock);
  _badHeadNext = true;
}

void LeaderboardServer::sendOverlongRecordNext()
{
  std::lock_guard<std::mutex> hold(_lock);
  _overlongNext = true;
}

void LeaderboardServer::rotateSeed(std::uint32_t seed)
{
  std::lock_guard<std::mutex> hold(_lock);
  // Queued rather than sent from here, since only the server thread writes to the sockets.
  _rotations.push_back(seed);
}

void LeaderboardServer::setSilent(bool silent)
{
  std::lock_guard<std::mutex> hold(_lock);
  _silent = silent;
}

void LeaderboardServer::sendReqFailed(std::uint8_t flag)
{
  std::lock_guard<std::mutex> hold(_lock);
  _reqFailed.push_back(flag);
}

std::vector<Zembra::Vorn::Msg::PlayerDetail> LeaderboardServer::players() const
{
  std::lock_guard<std::mutex> hold(_lock);
  std::vector<Zembra::Vorn::Msg::PlayerDetail> all;
  for (const auto& [id, entry] : _players) all.push_back(entry.detail);
  return all;
}

void LeaderboardServer::addPlayer(const std::string& account, Zembra::Vorn::Msg::PlayerDetail detail)
{
  std::lock_guard<std::mutex> hold(_lock);
  const std::uint32_t id = idFor(account);
  store(id, account, std::move(detail));
}

// Needs _lock held. The id in the given detail is overwritten with this one, and an earlier entry
// under the same id is replaced.
void LeaderboardServer::store(std::uint32_t id, const std::string& account, Msg::PlayerDetail detail)
{
  detail.playerId = id;
  Stored& entry = _players[id];
  entry.account = account;
  entry.detail = std::move(detail);
  CPack pack(entry.detail.Length());
  // Cleared first so that a failed write leaves wire empty instead of stale; detail replies skip a
  // player whose wire is empty.
  entry.wire.clear();
  if (pack.Write(entry.detail)) entry.wire.assign(pack.GetDataPtr(), pack.GetDataPtr() + pack.GetDataLen());
}

LeaderboardServer::Counts LeaderboardServer::counts() const
{
  std::lock_guard<std::mutex> hold(_lock);
  return _counts;
}

int LeaderboardServer::openConnections() const
{
  std::lock_guard<std::mutex> hold(_lock);
  return static_cast<int>(_connections.size());
}

// Needs _lock held. An account keeps its number for the server's life, even after its player is
// deleted, because nothing removes it from _ids. On a fresh server the accounts a, b, a asked in
// turn get 1, 2, 1.
std::uint32_t LeaderboardServer::idFor(const std::string& account)
{
  auto found = _ids.find(account);
  if (found != _ids.end()) return found->second;
  const std::uint32_t id = _nextId++;
  _ids[account] = id;
  return id;
}

void LeaderboardServer::run()
{
  while (_running) {
    // The list is rebuilt on each pass, with the listening socket first so that watched[0] can be
    // tested below.
    std::vector<pollfd> watched{{_listen, POLLIN, 0}};
    {
      // Released again before poll, so control calls are not held up while the thread waits.
      std::lock_guard<std::mutex> hold(_lock);
      for (auto& connection : _connections) watched.push_back({connection->fd, POLLIN, 0});
    }
    ::poll(watched.data(), watched.size(), 5);
    // accept takes _lock itself, so it has to run before the lock below.
    if (watched[0].revents & POLLIN) accept();
    std::lock_guard<std::mutex> hold(_lock);
    // Every connection is served whatever poll said about it, so queued control work and the rest
    // of a split reply go out even when the client is quiet. The 5 ms timeout above bounds the
    // idle wait.
    for (auto it = _connections.begin(); it != _connections.end();) {
      if (serve(**it)) {
        ++it;
      } else {
        ::close((*it)->fd);
        it = _connections.erase(it);
      }
    }
    // Cleared under the same hold of _lock that served the connections, so a request made
    // meanwhile waits for the next pass instead of being wiped unsent. With no connection open,
    // queued requests are dropped here.
    _rotations.clear();
    _reqFailed.clear();
  }
}

void LeaderboardServer::accept()
{
  // Non-blocking because serve reads until EAGAIN; a blocking socket would stall the whole loop
  // there. One client is taken per pass, and others wait in the listen backlog.
  const int fd = ::accept4(_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) return;
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  auto connection = std::make_unique<Connection>();
  connection->fd = fd;
  CVornNetPacking(_options.keys, _options.clock).InitContext(connection->context);
  std::lock_guard<std::mutex> hold(_lock);
  ++_counts.connections;
  if (_options.verbose) std::fprintf(stderr, "leaderboard server: connection %d\n", _counts.connections);
  _connections.push_back(std::move(connection));
}

// One pass over a connection: pending control work, then every whole packet received. False closes it.
bool LeaderboardServer::serve(Connection& connection)
{
  const CVornNetPacking packing(_options.keys, _options.clock);
  // The remainder goes out before this pass builds new replies, which would otherwise land in the
  // middle of the split packet.
  if (!connection.splitRest.empty()) {
    writeAll(connection, connection.splitRest.data(), connection.splitRest.size());
    connection.splitRest.clear();
  }
  for (std::uint32_t seed : _rotations) {
    CPack request(4);
    (void)request.Write(seed);
    // Coded with the seed still in use, since the client learns the new one from this body.
    // Changing the seed before this call would send a head the client cannot read yet.
    reply(connection, kProtoHeartRequest, std::move(request));
    connection.oldSeed = ContextSeed(connection.context);
    connection.rotating = true;
    SetContextSeed(connection.context, seed);
  }
  for (std::uint8_t flag : _reqFailed) {
    CPack failed(5);
    (void)failed.Write(Zembra::Vorn::Msg::SC_ReqFailed{0, flag});
    reply(connection, kProtoReqFailed, std::move(failed));
  }
  unsigned char chunk[kBuffer];
  for (;;) {
    const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      connection.received.insert(connection.received.end(), chunk, chunk + n);
      continue;
    }
    // Zero means the client closed its side; returning false lets run close the socket and erase
    // the entry.
    if (n == 0) return false;
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    return false;
  }
  while (connection.received.size() >= kPacketHeadSize) {
    std::uint16_t length = packing.DecodeHead(connection.received.data(), connection.context);
    // Decoding works on a copy, so trying the old seed leaves the connection's own seed, used for
    // replies, as it is.
    NetEngine::NetContext decoding = connection.context;
    if (length == 0 && connection.rotating) {
      // The client may still code with the seed before the rotation until it has read it.
      SetContextSeed(decoding, connection.oldSeed);
      length = packing.DecodeHead(connection.received.data(), decoding);
    }
    if (length == 0) {
      std::fprintf(stderr, "leaderboard server: bad packet head, connection closed\n");
      ++_counts.closedForBadInput;
      return false;
    }
    // length covers the whole packet, head included. The bytes stay in received and the head is
    // decoded afresh once more have come in.
    if (connection.received.size() < length) break;
    NetEngine::PackList packs;
    if (!packing.Unpack(0, decoding, connection.received.data(), packs, nullptr)) {
      std::fprintf(stderr, "leaderboard server: malformed packet, connection closed\n");
      ++_counts.closedForBadInput;
      return false;
    }
    connection.received.erase(connection.received.begin(), connection.received.begin() + length);
    for (CPack& pack : packs) handle(connection, pack.GetProto(), pack);
  }
  return true;
}

// Runs with _lock held by run. A record whose body cannot be read is dropped without an answer,
// and an unrecognised protocol number is ignored; the connection stays open in both cases.
void LeaderboardServer::handle(Connection& connection, std::uint32_t proto, const CPack& pack)
{
  switch (proto) {
    case kProtoHeartRequest: {
      ++_counts.heartbeats;
      CPack answer(4);
      (void)answer.Write(_options.clock->Now());
      reply(connection, kProtoHeartAnswer, std::move(answer));
      break;
    }
    case kProtoHeartAnswer:
      // The client has taken the new seed: the old one is no longer accepted.
      if (connection.rotating) ++_counts.rotationsAnswered;
      connection.rotating = false;
      break;
    case kProtoSayContent: {
      Zembra::Msg::CS_SayContent said;
      if (!pack.Read(said)) break;
      CPack echo(said.Length());
      if (echo.Write(said)) reply(connection, kProtoVerify, std::move(echo));
      break;
    }
    case kProtoVerify: {
      Zembra::Vorn::Msg::CS_Verify asked;
      if (!pack.Read(asked)) break;
      ++_counts.verifies;
      if (_options.verbose) std::fprintf(stderr, "leaderboard server: verify %s\n", asked.account.c_str());
      Zembra::Vorn::Msg::SC_Verify answer;
      answer.host = _options.redirectHost;
      answer.port = _options.redirectPort;
      answer.verifyAgain = _verifyAgain;
      // An account seen for the first time is given its id here, and a later log-in returns the
      // same one.
      const std::uint32_t id = idFor(asked.account);
      // For id 26 and group 3 the ticket reads T0000001a000003; snprintf cuts it to fit
      // kTicketSize with its closing zero.
      std::snprintf(reinterpret_cast<char*>(answer.ticket.data()), kTicketSize, "T%08x%06x", id, asked.group);
      CPack out(answer.Length());
      if (out.Write(answer)) reply(connection, kProtoVerifyReply, std::move(out));
      break;
    }
    case kProtoLogIn: {
      Zembra::Vorn::Msg::CS_LogIn asked;
      if (!pack.Read(asked)) break;
      ++_counts.logIns;
      if (_options.verbose) std::fprintf(stderr, "leaderboard server: log-in %s\n", asked.account.c_str());
      Zembra::Vorn::Msg::SC_LogIn answer;
      answer.playerId = idFor(asked.account);
      answer.tails = _tails;
      CPack out(answer.Length());
      if (out.Write(answer)) reply(connection, kProtoLogInReply, std::move(out));
      break;
    }
    case kProtoGetPlayerDetail: {
      Zembra::Vorn::Msg::CS_GetPlayerDetail asked;
      if (!pack.Read(asked)) break;
      ++_counts.detailRequests;
      _counts.lastDetailCount = asked.count;
      if (_options.verbose) std::fprintf(stderr, "leaderboard server: details of %u players\n", asked.count);
      // The reply is the count and the stored details' bytes, as SC_GetPlayerDetail writes them.
      std::vector<const Stored*> found;
      // One byte for the count, then the details: two of 120 and 80 bytes give 201.
      std::size_t bytes = 1;
      // The count comes from the client, so kDetailIds bounds the loop as well.
      for (std::size_t i = 0; i < asked.count && i < kDetailIds; ++i) {
        auto entry = _players.find(asked.ids[i]);
        // Unknown players are left out, so the reply may hold fewer than were asked for.
        if (entry == _players.end() || entry->second.wire.empty()) continue;
        // The first detail that would not fit ends the list, even if a smaller one behind it
        // would.
        if (bytes + entry->second.wire.size() > CPack::kMaxCapacity - 4) break;
        found.push_back(&entry->second);
        bytes += entry->second.wire.size();
      }
      CPack out(static_cast<std::uint32_t>(bytes));
      bool written = out.Write(static_cast<std::uint8_t>(found.size()));
      for (const Stored* entry : found) {
        written = written && out.WriteBytes(entry->wire.data(), static_cast<std::uint16_t>(entry->wire.size()));
      }
      if (written) reply(connection, kProtoPlayerDetailReply, std::move(out));
      break;
    }
    case kProtoSaveCurrentPlayer: {
      Zembra::Vorn::Msg::CS_SaveCurrentPlayer asked;
      if (!pack.Read(asked)) break;
      ++_counts.saves;
      if (_options.verbose) std::fprintf(stderr, "leaderboard server: save %s\n", asked.account.c_str());
      const std::uint32_t id = idFor(asked.account);
      // The id inside asked.player does not matter, as store puts in the one that belongs to the
      // account. Saving again replaces the earlier detail.
      store(id, asked.account, asked.player);
      CPack out(6);
      if (out.Write(Zembra::Vorn::Msg::SC_SaveCurrentPlayer{0, id})) reply(connection, kProtoSaveReply, std::move(out));
      break;
    }
    case kProtoDeleteCurrentPlayer: {
      Zembra::Vorn::Msg::CS_DeleteCurrentPlayer asked;
      if (!pack.Read(asked)) break;
      ++_counts.deletes;
      auto found = _players.find(asked.playerId);
      // Both the id and the account must match, and no reply is sent either way. The account stays
      // in _ids, so a later save brings the player back under the same number.
      if (found != _players.end() && found->second.account == asked.account) _players.erase(found);
      break;
    }
    default:
      break;
  }
}

// Builds a packet with a single record, codes its head with the connection's current seed and adds
// it to held. While silent it returns before the fault flags are looked at, so an armed fault
// waits for the first reply after the silence.
void LeaderboardServer::reply(Connection& connection, std::uint32_t proto, CPack&& pack)
{
  if (_silent) return;
  const std::uint16_t n = pack.GetDataLen();
  std::vector<unsigned char> packet(kPacketHeadSize + kRecordHead + n);
  NetEngine::StoreBE16(packet.data() + kPacketHeadSize, static_cast<std::uint16_t>(proto));
  NetEngine::StoreBE16(packet.data() + kPacketHeadSize + 2, n);
  if (n) std::memcpy(packet.data() + kPacketHeadSize + kRecordHead, pack.GetDataPtr(), n);
  // Only the record's length is raised: a 5-byte body claims 105, while the head below is still
  // coded with the true packet size.
  if (_overlongNext) {
    // The record claims more bytes than the packet holds.
    NetEngine::StoreBE16(packet.data() + kPacketHeadSize + 2, static_cast<std::uint16_t>(n + 100));
    _overlongNext = false;
  }
  CodeNetPackHead(_options.keys, static_cast<std::uint32_t>(packet.size()), ContextSeed(connection.context), packet.data());
  // Spoiled after coding, so the bytes sent differ from the head that was coded.
  if (_badHeadNext) {
    packet[3] ^= 0x5A;
    _badHeadNext = false;
  }
  connection.held.insert(connection.held.end(), packet.begin(), packet.end());
  if (_mergeNext > 0 && --_mergeNext > 0) return;
  flush(connection);
}

// Sends what reply has gathered in held, so merged replies are split as one block when both faults
// are armed. The pause below happens with _lock held, and control calls wait it out too.
void LeaderboardServer::flush(Connection& connection)
{
  if (_splitNext && connection.held.size() > 1) {
    _splitNext = false;
    // 13 held bytes go as 6 now and 7 from a later serve pass. The test for more than one byte
    // keeps both parts non-empty.
    const std::size_t half = connection.held.size() / 2;
    writeAll(connection, connection.held.data(), half);
    connection.splitRest.assign(connection.held.begin() + static_cast<long>(half), connection.held.end());
    connection.held.clear();
    // The rest follows on a later pass, after the client has read the first part.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    return;
  }
  writeAll(connection, connection.held.data(), connection.held.size());
  connection.held.clear();
}

// send may take only part of the bytes, so the loop goes on from sent. When the socket buffer is
// full it waits up to 100 ms for room and tries again; other failures drop the rest without
// telling the caller.
void LeaderboardServer::writeAll(Connection& connection, const unsigned char* bytes, std::size_t count)
{
  std::size_t sent = 0;
  while (sent < count) {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and by default
    // end the process.
    const ssize_t n = ::send(connection.fd, bytes + sent, count - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{connection.fd, POLLOUT, 0};
      ::poll(&wait, 1, 100);
    } else {
      return;
    }
  }
}
