#pragma once

#include "net/CCycleQueue_lf.h"
#include "net/CSocket.h"
#include "net/INetPacking.h"
#include "net/NetClock.h"
#include "net/NetLog.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Zembra::NetEngine {

using PackQueue = Algorithm::CCycleQueue_lf<CPack, 1024>;

// One TCP connection to the leaderboard server. The game's thread queues request packs and takes
// reply packs; a worker thread per connection does heartbeat, framing, sending and receiving.
// States: 0 idle, 1 connecting, 2 connect failed, 3 connected, 4 closing or broken.
class CTcpClient {
 public:
  enum State : std::uint8_t { kIdle = 0, kConnecting = 1, kFailed = 2, kConnected = 3, kBroken = 4 };
  static constexpr std::uint16_t kBufferSize = 8192;
  static constexpr int kPassMilliseconds = 15;

  explicit CTcpClient(std::shared_ptr<const NetClock> clock = nullptr, NetLog log = nullptr);
  ~CTcpClient();
  CTcpClient(const CTcpClient&) = delete;
  CTcpClient& operator=(const CTcpClient&) = delete;

  // Connects and starts the worker; false with state 2 when the connection cannot be made.
  [[nodiscard]] bool connect(const std::string& host, std::uint16_t port, std::shared_ptr<const INetPacking> packer);
  // In state 3: asks the worker to end and waits for it.
  void close();
  // Only while no worker runs (state 0 or 2): drops the socket, the buffers and both queues.
  void reset();
  // False when the send queue is full (the pack is dropped).
  [[nodiscard]] bool send(CPack&& pack);
  // The next reply, or an invalid pack.
  CPack popReceived();
  std::uint8_t getState() const { return _state.load(); }
  bool isIdle() const { return getState() == kIdle || getState() == kFailed; }
  void setBroken();
  // Packs the worker dropped because the receive queue was full.
  std::uint32_t droppedReplies() const { return _droppedReplies.load(); }

 private:
  void run();
  void heartbeatStep();
  void packStep();
  void sendStep();
  void receiveStep();
  void unpackReceived();
  void breakWith(const std::string& reason);
  void joinWorker();

  std::unique_ptr<CSocket> _socket;
  PackQueue _sendQueue;
  PackQueue _receiveQueue;
  unsigned char _receiveBuffer[kBufferSize];
  unsigned char _sendBuffer[kBufferSize];
  std::uint16_t _receiveLength = 0;
  std::uint16_t _expectedLength = 0;
  std::uint16_t _sendLength = 0;
  std::atomic<std::uint8_t> _state{kIdle};
  std::mutex _workerLock;  // guards only the handle: the connector sets it, close and reset join it
  std::thread _worker;
  std::shared_ptr<const INetPacking> _packer;
  NetContext _context{};
  PackRecycler _recycler;
  PackList _pending;
  std::uint32_t _lastHeartbeat = 0;
  std::shared_ptr<const NetClock> _clock;
  NetLog _log;
  std::atomic<std::uint32_t> _droppedReplies{0};
};

}  // namespace Zembra::NetEngine
