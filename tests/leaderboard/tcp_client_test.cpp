// The client's worker rounds and the socket's address reading, with a framing policy the test steers.
#include "net/CSocket.h"
#include "net/CTcpClient.h"
#include "net/CVornNetPacking.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace NetEngine = Zembra::NetEngine;
using NetEngine::CPack;
using NetEngine::CTcpClient;
using NetEngine::PackList;

namespace {

// A loopback listener that takes one connection and reads whatever arrives.
class Listener {
 public:
  Listener()
  {
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    EXPECT_EQ(::bind(_fd, reinterpret_cast<sockaddr*>(&at), size), 0);
    EXPECT_EQ(::listen(_fd, 1), 0);
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&at), &size);
    _port = ntohs(at.sin_port);
  }
  ~Listener()
  {
    if (_peer >= 0) ::close(_peer);
    ::close(_fd);
  }
  std::uint16_t port() const { return _port; }
  void accept() { _peer = ::accept(_fd, nullptr, nullptr); }
  // Everything the peer sent until it shut its side down.
  std::vector<unsigned char> readAll()
  {
    std::vector<unsigned char> got;
    unsigned char chunk[256];
    for (;;) {
      const ssize_t n = ::recv(_peer, chunk, sizeof chunk, 0);
      if (n <= 0) return got;
      got.insert(got.end(), chunk, chunk + n);
    }
  }

 private:
  int _fd = -1;
  int _peer = -1;
  std::uint16_t _port = 0;
};

// Frames each pack as its protocol's low byte and beats never. The worker waits at its next liveness
// check while the test holds it, so the test decides what one round finds in the send queue.
class SteeredPacking : public NetEngine::INetPacking {
 public:
  void hold()
  {
    std::lock_guard<std::mutex> lock(_lock);
    _held = true;
    _waiting = false;
  }
  void waitUntilHeld()
  {
    std::unique_lock<std::mutex> lock(_lock);
    _changed.wait(lock, [this] { return _waiting; });
  }
  void release(bool alive)
  {
    std::lock_guard<std::mutex> lock(_lock);
    _alive = alive;
    _held = false;
    _changed.notify_all();
  }
  std::vector<std::uint32_t> packed() const
  {
    std::lock_guard<std::mutex> lock(_lock);
    return _packed;
  }

  void InitContext(NetEngine::NetContext& context) const override { context.fill(0); }
  std::uint16_t GetHeadSize() const override { return 8; }
  std::uint16_t DecodeHead(const unsigned char*, const NetEngine::NetContext&) const override { return 0; }
  std::uint16_t CalcPackedSize(const PackList& packs) const override { return static_cast<std::uint16_t>(packs.size()); }
  void Pack(NetEngine::NetContext&, PackList& pending, unsigned char* buffer, std::uint16_t capacity,
            std::uint16_t& written, const NetEngine::PackRecycler&) const override
  {
    std::lock_guard<std::mutex> lock(_lock);
    written = 0;
    while (!pending.empty() && written < capacity) {
      _packed.push_back(pending.front().GetProto());
      buffer[written++] = static_cast<unsigned char>(pending.front().GetProto() & 0xFF);
      pending.pop_front();
    }
  }
  bool Unpack(std::uint32_t, const NetEngine::NetContext&, const unsigned char*, PackList&,
              const NetEngine::PackRecycler&) const override
  {
    return false;
  }
  std::uint32_t GetHeartbeatInterval() const override { return 30; }
  CPack MakeHeartbeat(const NetEngine::NetContext&, const NetEngine::PackRecycler&) const override { return {}; }
  CPack AnswerHeartbeat(NetEngine::NetContext&, const CPack&, const NetEngine::PackRecycler&) const override { return {}; }
  void OnHeartbeatAnswer(NetEngine::NetContext&, const CPack&) const override {}
  bool IsAlive(const NetEngine::NetContext&) const override
  {
    std::unique_lock<std::mutex> lock(_lock);
    _waiting = true;
    _changed.notify_all();
    _changed.wait(lock, [this] { return !_held; });
    return _alive;
  }

 private:
  mutable std::mutex _lock;
  mutable std::condition_variable _changed;
  bool _held = false;
  mutable bool _waiting = false;
  bool _alive = true;
  mutable std::vector<std::uint32_t> _packed;
};

CPack packWithProto(std::uint32_t proto)
{
  CPack pack(4);
  EXPECT_TRUE(pack.Write(std::uint32_t{7}));
  pack.SetProto(proto);
  return pack;
}

bool becomesIdle(const CTcpClient& client)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (client.getState() != CTcpClient::kIdle) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

// One round that finds application packs and then a close request: the packs are kept pending and
// never framed or sent; the close ends the loop.
TEST(Worker, PacksBeforeACloseRequestAreNotSent)
{
  Listener listener;
  auto packer = std::make_shared<SteeredPacking>();
  packer->hold();
  CTcpClient client(nullptr, [](const std::string&) {});
  ASSERT_TRUE(client.connect("127.0.0.1", listener.port(), packer));
  listener.accept();
  packer->waitUntilHeld();
  ASSERT_TRUE(client.send(packWithProto(1031)));
  ASSERT_TRUE(client.send(packWithProto(1033)));
  ASSERT_TRUE(client.send(packWithProto(Zembra::Vorn::kProtoClose)));
  packer->release(true);
  ASSERT_TRUE(becomesIdle(client));
  EXPECT_TRUE(packer->packed().empty());
  EXPECT_TRUE(listener.readAll().empty());
}

// A failed liveness check ends the loop after the round it happens in: that round still frames and
// sends what the send queue holds.
TEST(Worker, TheRoundThatFindsThePeerDeadStillSends)
{
  Listener listener;
  auto packer = std::make_shared<SteeredPacking>();
  packer->hold();
  std::vector<std::string> logged;
  CTcpClient client(nullptr, [&](const std::string& line) { logged.push_back(line); });
  ASSERT_TRUE(client.connect("127.0.0.1", listener.port(), packer));
  listener.accept();
  packer->waitUntilHeld();
  ASSERT_TRUE(client.send(packWithProto(1031)));
  packer->release(false);
  ASSERT_TRUE(becomesIdle(client));
  EXPECT_EQ(packer->packed(), std::vector<std::uint32_t>{1031});
  EXPECT_EQ(listener.readAll(), std::vector<unsigned char>{1031 & 0xFF});
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], "connection closed: no heartbeat answer within 40 s");
}

// The dotted address is read as the classic numbers-and-dots form, short forms included.
TEST(Socket, ConnectReadsShortDottedForms)
{
  for (const char* address : {"127.0.0.1", "127.1", "2130706433"}) {
    Listener listener;
    NetEngine::CSocket socket;
    ASSERT_TRUE(socket.Create(AF_INET, SOCK_STREAM, 0));
    EXPECT_TRUE(socket.Connect(address, listener.port())) << address;
    socket.Close();
  }
}
