// The leaderboard client's costs: a 32-player detail request against the loopback server next to
// the same bytes echoed over a plain socket pair, and the rings next to a mutex-guarded deque.
#include "LeaderboardServer.h"
#include "net/CTcpClient.h"
#include "net/CVornNetPacking.h"
#include "net/LeaderboardMessages.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Zembra::Vorn;
namespace NetEngine = Zembra::NetEngine;

namespace {

// Measures what a leaderboard detail request costs and what its parts cost. DetailFixture starts a
// server, frames one request and connects; its roundTrip sends that request and parses the answer.
// The echo benchmark first runs one such round trip to learn the byte counts, then moves as many
// bytes over a bare TCP pair, so the gap between the two is the server's and the protocol's share.
// The last two benchmarks pass a million small packs from a producer thread to the benchmark
// thread, once through PackQueue and once through a locked deque.
constexpr int kPlayers = 32;
constexpr std::uint32_t kRingPackets = 1000000;

// TCP is a byte stream, so one recv may return only part of what was asked; the loop goes on until
// count bytes are in. A closed peer (0) and an error (-1) both give false, with the buffer
// possibly half filled.
bool readExactly(int fd, unsigned char* into, std::size_t count)
{
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::recv(fd, into + got, count - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Send may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a write to a closed
// peer into a false result instead of a SIGPIPE that would end the process.
bool writeAll(int fd, const unsigned char* bytes, std::size_t count)
{
  std::size_t sent = 0;
  while (sent < count) {
    const ssize_t n = ::send(fd, bytes + sent, count - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Turns Nagle's algorithm off, so a small write is not held back for an acknowledgement, which
// would add waiting to the measured time.
void noDelay(int fd)
{
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// A loopback server holding 32 players, a blocking client socket and the framed request.
struct DetailFixture {
  LeaderboardServer server{LeaderboardServer::Options{}};
  const CVornNetPacking packing{LeaderboardSettings::DefaultKeys(), nullptr};
  NetEngine::NetContext context{};
  // Stays -1 when the server does not start or the connection fails; the benchmarks test it before
  // any round trip.
  int fd = -1;
  std::vector<unsigned char> request;
  std::size_t replyBytes = 0;

  DetailFixture()
  {
    if (!server.start()) return;
    Msg::CS_GetPlayerDetail ask;
    ask.count = kPlayers;
    for (int i = 0; i < kPlayers; ++i) {
      Msg::PlayerDetail player;
      player.name = "player " + std::to_string(i);
      player.level = static_cast<std::uint8_t>(i);
      player.equipments.assign(2, Msg::PlayerEquipment{1, 1001, 5, 0, 2, 1, 1, 3, R"([["atk",12]])", ""});
      server.addPlayer("account" + std::to_string(i), player);
      // Ids are asked for from 1: the player added first is id 1, the last one 32.
      ask.ids[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i + 1);
    }
    packing.InitContext(context);
    NetEngine::CPack pack(ask.Length());
    (void)pack.Write(ask);
    pack.SetProto(kProtoGetPlayerDetail);
    NetEngine::PackList pending;
    pending.push_back(std::move(pack));
    // Pack writes into a buffer of 8192 bytes and reports the used size in written; the vector is
    // then cut to it, so request.size() is exactly what goes over the wire.
    request.resize(8192);
    std::uint16_t written = 0;
    packing.Pack(context, pending, request.data(), 8192, written, nullptr);
    request.resize(written);
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server.port());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fd = -1;
    noDelay(fd);
  }
  ~DetailFixture()
  {
    if (fd >= 0) ::close(fd);
  }

  // One request, its reply read, unpacked and parsed; the count of players it held.
  std::size_t roundTrip()
  {
    // Every failure on the way returns 0, so callers compare the result with kPlayers and need no
    // separate error path.
    if (!writeAll(fd, request.data(), request.size())) return 0;
    unsigned char head[8];
    if (!readExactly(fd, head, 8)) return 0;
    const std::uint16_t length = packing.DecodeHead(head, context);
    std::vector<unsigned char> packet(length);
    std::copy(head, head + 8, packet.begin());
    if (length < 8 || !readExactly(fd, packet.data() + 8, length - 8u)) return 0;
    // Counts the 8 head bytes and the body together. It is 0 until a round trip has got this far,
    // so the echo benchmark must run one before reading it.
    replyBytes = length;
    NetEngine::PackList packs;
    if (!packing.Unpack(0, context, packet.data(), packs, nullptr) || packs.empty()) return 0;
    Msg::SC_GetPlayerDetail reply;
    return packs.front().Read(reply) ? reply.players.size() : 0;
  }
};

void BM_DetailRequestLoopbackServer(benchmark::State& state)
{
  DetailFixture fixture;
  if (fixture.fd < 0) {
    state.SkipWithError("no loopback server");
    return;
  }
  for (auto _ : state) {
    if (fixture.roundTrip() != kPlayers) {
      state.SkipWithError("short reply");
      return;
    }
  }
  state.counters["reply_bytes"] = static_cast<double>(fixture.replyBytes);
}
// Real time is used because the benchmark thread spends part of each trip blocked on the server,
// which its own CPU time would not show.
BENCHMARK(BM_DetailRequestLoopbackServer)->UseRealTime();

// A connected pair of blocking TCP sockets on 127.0.0.1, the transport the server uses.
bool tcpPair(int pair[2])
{
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The port was left 0, so bind lets the system pick a free one, and getsockname writes it into
  // address for the connect below.
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    ::close(listener);
    return false;
  }
  pair[0] = ::socket(AF_INET, SOCK_STREAM, 0);
  const bool connected = ::connect(pair[0], reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  // One thread can do both ends: the listen backlog completes the connection before accept is
  // called.
  pair[1] = connected ? ::accept(listener, nullptr, nullptr) : -1;
  ::close(listener);
  noDelay(pair[0]);
  noDelay(pair[1]);
  return pair[1] >= 0;
}

// The same request and reply sizes over a socket pair whose other end echoes fixed bytes.
void BM_DetailBytesEchoedSocketPair(benchmark::State& state)
{
  DetailFixture sizes;
  if (sizes.fd < 0 || sizes.roundTrip() != kPlayers) {
    state.SkipWithError("no loopback server");
    return;
  }
  const std::size_t requestBytes = sizes.request.size();
  const std::size_t replyBytes = sizes.replyBytes;
  int pair[2];
  if (!tcpPair(pair)) {
    state.SkipWithError("no socket pair");
    return;
  }
  std::thread echo([&] {
    std::vector<unsigned char> in(requestBytes), out(replyBytes, 7);
    // The work is done in the condition; the loop ends when either transfer fails, which is how
    // the thread learns that the benchmark is over.
    while (readExactly(pair[1], in.data(), requestBytes) && writeAll(pair[1], out.data(), replyBytes)) {
    }
  });
  std::vector<unsigned char> reply(replyBytes);
  for (auto _ : state) {
    writeAll(pair[0], sizes.request.data(), requestBytes);
    readExactly(pair[0], reply.data(), replyBytes);
    benchmark::DoNotOptimize(reply.data());
  }
  ::shutdown(pair[0], SHUT_RDWR);
  ::close(pair[0]);
  // Shutting down the near end makes the thread's blocked recv return, so the join can finish. The
  // far end is closed only afterwards, because the thread uses it until then.
  echo.join();
  ::close(pair[1]);
}
BENCHMARK(BM_DetailBytesEchoedSocketPair)->UseRealTime();

// The client's share of a round trip: unpacking and reading the 32 records of one reply.
void BM_DetailReplyParse(benchmark::State& state)
{
  Msg::SC_GetPlayerDetail reply;
  for (int i = 0; i < kPlayers; ++i) {
    Msg::PlayerDetail player;
    player.name = "player " + std::to_string(i);
    player.equipments.assign(2, Msg::PlayerEquipment{1, 1001, 5, 0, 2, 1, 1, 3, R"([["atk",12]])", ""});
    reply.players.push_back(player);
  }
  NetEngine::CPack pack(reply.Length());
  (void)pack.Write(reply);
  for (auto _ : state) {
    // The same pack is read in every pass, so its read position must go back to the start first.
    // Only Read is timed here; the pack never goes through packing.Unpack.
    pack.SetReadPos(0);
    Msg::SC_GetPlayerDetail read;
    benchmark::DoNotOptimize(pack.Read(read));
  }
}
BENCHMARK(BM_DetailReplyParse);

NetEngine::CPack ringPack(std::uint32_t n)
{
  NetEngine::CPack pack(4);
  (void)pack.Write(n);
  pack.SetProto(1024);
  return pack;
}

void BM_RingsMillionPackets(benchmark::State& state)
{
  auto ring = std::make_unique<NetEngine::PackQueue>();
  for (auto _ : state) {
    std::thread producer([&] {
      for (std::uint32_t i = 0; i < kRingPackets; ++i) {
        // The pack is built once, outside the retry loop. A refused Push is repeated with the same
        // object, so this relies on Push leaving the pack intact when it returns false.
        NetEngine::CPack pack = ringPack(i);
        while (!ring->Push(std::move(pack))) std::this_thread::yield();
      }
    });
    NetEngine::CPack out;
    // Only successful pops count, so the loop ends after exactly as many packs as the producer
    // pushes and the ring is empty again for the next pass.
    for (std::uint32_t got = 0; got < kRingPackets;) {
      if (ring->Pop(out)) {
        ++got;
      } else {
        std::this_thread::yield();
      }
    }
    producer.join();
  }
}
BENCHMARK(BM_RingsMillionPackets)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_MutexDequeMillionPackets(benchmark::State& state)
{
  std::deque<NetEngine::CPack> queue;
  std::mutex lock;
  for (auto _ : state) {
    std::thread producer([&] {
      for (std::uint32_t i = 0; i < kRingPackets; ++i) {
        NetEngine::CPack pack = ringPack(i);
        for (;;) {
          // The guard lives for one turn of the loop, so a producer that finds the queue full
          // releases the lock before trying again and the consumer can get in.
          std::lock_guard<std::mutex> hold(lock);
          // The cap makes the producer wait for a slow consumer instead of letting the deque grow
          // towards a million packs.
          if (queue.size() < 1024) {
            queue.push_back(std::move(pack));
            break;
          }
        }
      }
    });
    for (std::uint32_t got = 0; got < kRingPackets;) {
      std::lock_guard<std::mutex> hold(lock);
      if (!queue.empty()) {
        // The pack is destroyed in place while the lock is held, whereas the ring benchmark takes
        // each one out into a local pack.
        queue.pop_front();
        ++got;
      }
    }
    producer.join();
  }
}
BENCHMARK(BM_MutexDequeMillionPackets)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
