/*
 * Runs a connection on a worker thread and links it to the caller through two queues, one for
 * requests and one for replies. A pass of the worker adds a due heartbeat, frames waiting packs
 * into the send buffer, sends, receives and unpacks. While the worker runs, the buffers, the
 * framing context, the pending list and the recycler are its own; connect and reset touch them
 * only when it has been joined. _state ends the loop, and the descriptor is closed only after that
 * join.
 */
#include "net/CTcpClient.h"

#include "net/CVornNetPacking.h"

#include <chrono>
#include <cstring>
#include <sys/socket.h>

namespace Zembra::NetEngine {

using Vorn::kFirstAppProto;
using Vorn::kProtoClose;
using Vorn::kProtoHeartAnswer;
using Vorn::kProtoHeartRequest;

// This clock times the heartbeat interval only; whether the peer is alive is decided by the
// packer.
CTcpClient::CTcpClient(std::shared_ptr<const NetClock> clock, NetLog log)
    : _recycler(MakeRecycler()),
      _clock(clock ? std::move(clock) : std::make_shared<SystemNetClock>()),
      _log(log ? std::move(log) : StandardErrorLog())
{
}

CTcpClient::~CTcpClient()
{
  close();
  // close returns at once in states other than 3, so a worker that ended by itself is joined here;
  // destroying a joinable std::thread would terminate the program.
  joinWorker();
  if (_socket) _socket->Close();
}

void CTcpClient::joinWorker()
{
  std::lock_guard<std::mutex> hold(_workerLock);
  if (_worker.joinable()) _worker.join();
}

bool CTcpClient::connect(const std::string& host, std::uint16_t port, std::shared_ptr<const INetPacking> packer)
{
  if (host.empty() || port == 0 || !packer) return false;
  // A worker still in state 3 makes this wait until its connection ends, so close comes first when
  // changing servers.
  joinWorker();
  if (_socket) _socket->Close();
  _socket = std::make_unique<CSocket>();
  if (!_socket->Create(AF_INET, SOCK_STREAM, 0)) {
    _state.store(kFailed);
    return false;
  }
  std::string address;
  if (!CSocket::ResolveHost(host, address)) address = host;
  _state.store(kConnecting);
  if (!_socket->Connect(address, port)) {
    _state.store(kFailed);
    return false;
  }
  _packer = std::move(packer);
  _packer->InitContext(_context);
  // The handle is set under its lock before anyone can see state 3 and ask to join it.
  std::lock_guard<std::mutex> hold(_workerLock);
  // Stored before the thread starts, since run leaves its loop at once in any other state.
  _state.store(kConnected);
  _worker = std::thread([this] { run(); });
  return true;
}

void CTcpClient::close()
{
  if (getState() != kConnected) return;
  CPack request(0);
  request.SetProto(kProtoClose);
  while (!_sendQueue.Push(std::move(request))) {
    request = CPack(0);
    request.SetProto(kProtoClose);
    std::this_thread::yield();
  }
  joinWorker();
}

void CTcpClient::reset()
{
  if (!isIdle()) return;
  // The worker sets state 0 as its last step, so the thread may still be finishing here.
  joinWorker();
  if (_socket) {
    _socket->Close();
    _socket.reset();
  }
  // connect does not clear these fields, so it takes a reset to give the next connection empty
  // buffers and an immediate first heartbeat.
  _receiveLength = 0;
  _expectedLength = 0;
  _sendLength = 0;
  _lastHeartbeat = 0;
  _pending.clear();
  CPack drained;
  while (_sendQueue.Pop(drained)) {
  }
  while (_receiveQueue.Pop(drained)) {
  }
}

bool CTcpClient::send(CPack&& pack) { return pack.IsValid() && _sendQueue.Push(std::move(pack)); }

CPack CTcpClient::popReceived()
{
  CPack pack;
  if (!_receiveQueue.Pop(pack)) return {};
  return pack;
}

void CTcpClient::setBroken()
{
  std::uint8_t connected = kConnected;
  // Swaps only 3 for 4: a plain store after the worker had set 0 would leave a state in which
  // reset refuses to act.
  _state.compare_exchange_strong(connected, kBroken);
}

void CTcpClient::breakWith(const std::string& reason)
{
  if (getState() == kConnected) _log("connection closed: " + reason);
  setBroken();
}

void CTcpClient::run()
{
  while (getState() == kConnected) {
    // A round that ends the connection still runs to its end; the loop stops after it.
    heartbeatStep();
    packStep();
    sendStep();
    receiveStep();
    std::this_thread::sleep_for(std::chrono::milliseconds(kPassMilliseconds));
  }
  _socket->Shutdown();
  _state.store(kIdle);
}

void CTcpClient::heartbeatStep()
{
  if (!_packer->IsAlive(_context)) {
    breakWith("no heartbeat answer within 40 s");
    return;
  }
  const std::uint32_t now = _clock->Now();
  // 0 means none was sent yet. With an interval of 30 and the last beat at 100, the next is due at
  // 131; it goes to the front, ahead of waiting requests.
  if (_lastHeartbeat == 0 || now - _lastHeartbeat > _packer->GetHeartbeatInterval()) {
    _lastHeartbeat = now;
    CPack beat = _packer->MakeHeartbeat(_context, _recycler);
    if (beat.IsValid()) _pending.push_front(std::move(beat));
  }
}

void CTcpClient::packStep()
{
  if (_sendQueue.IsEmpty() && _pending.empty()) return;
  CPack pack;
  while (_sendQueue.Pop(pack)) {
    if (pack.GetProto() >= kFirstAppProto) {
      _pending.push_back(std::move(pack));
      continue;
    }
    const bool closing = pack.GetProto() == kProtoClose;
    RecyclePack(_recycler, pack);
    if (closing) {
      // Requests moved to _pending in this pass are not framed any more, but sendStep still offers
      // the bytes already in the buffer.
      _state.store(kBroken);
      return;
    }
    break;
  }
  if (!_sendQueue.IsEmpty() || _pending.empty()) return;
  std::uint16_t written = 0;
  _packer->Pack(_context, _pending, _sendBuffer + _sendLength, static_cast<std::uint16_t>(kBufferSize - _sendLength),
                written, _recycler);
  // With all 8192 bytes free, a payload of 8179 fits (8 + 4 + 8179 = 8191) and one of 8180 does
  // not. Left at the front, it would hold up all packs behind it.
  if (written == 0 && _sendLength == 0 && !_pending.empty()) {
    // Not even an empty buffer holds it: it can never be sent.
    _log("a request of " + std::to_string(_pending.front().GetDataLen()) + " bytes is too long for a packet; dropped");
    RecyclePack(_recycler, _pending.front());
    _pending.pop_front();
  }
  _sendLength = static_cast<std::uint16_t>(std::min<std::uint32_t>(kBufferSize, _sendLength + written));
}

void CTcpClient::sendStep()
{
  if (_sendLength == 0) return;
  const int n = _socket->Send(_sendBuffer, _sendLength);
  if (n <= 0) return;
  std::memmove(_sendBuffer, _sendBuffer + n, _sendLength - n);
  _sendLength = static_cast<std::uint16_t>(_sendLength - n);
}

void CTcpClient::receiveStep()
{
  // unpackReceived leaves less than one packet behind, so with packets of at most 8191 bytes there
  // is always room to read.
  const int n = _socket->Recv(_receiveBuffer + _receiveLength, kBufferSize - _receiveLength);
  if (n <= 0) return;
  _receiveLength = static_cast<std::uint16_t>(_receiveLength + n);
  unpackReceived();
}

// Handles one packet at a time, because a heartbeat request in it changes the seed that the next
// head is decoded with. _expectedLength outlives the call: if 12 bytes of a 20-byte packet have
// arrived, it becomes 20 and the loop stops; the next call skips the head and waits for the
// remaining 8.
void CTcpClient::unpackReceived()
{
  std::uint16_t p = 0;
  for (;;) {
    if (_expectedLength == 0) {
      if (_receiveLength - p < _packer->GetHeadSize()) break;
      _expectedLength = _packer->DecodeHead(_receiveBuffer + p, _context);
      if (_expectedLength == 0) {
        breakWith("bad packet head");
        return;
      }
    }
    if (_receiveLength - p < _expectedLength) break;
    PackList packs;
    if (!_packer->Unpack(0, _context, _receiveBuffer + p, packs, _recycler)) {
      breakWith("malformed packet of " + std::to_string(_expectedLength) + " bytes");
      return;
    }
    for (CPack& pack : packs) {
      const std::uint32_t proto = pack.GetProto();
      if (proto >= kFirstAppProto) {
        if (!_receiveQueue.Push(std::move(pack))) _droppedReplies.fetch_add(1);
        continue;
      }
      if (proto == kProtoHeartAnswer) {
        _packer->OnHeartbeatAnswer(_context, pack);
      } else if (proto == kProtoHeartRequest) {
        // The peer's heartbeat carries the seed both sides code with from now on.
        CPack answer = _packer->AnswerHeartbeat(_context, pack, _recycler);
        if (answer.IsValid()) _pending.push_front(std::move(answer));
      }
      RecyclePack(_recycler, pack);
    }
    p = static_cast<std::uint16_t>(p + _expectedLength);
    _expectedLength = 0;
  }
  if (p > 0) {
    std::memmove(_receiveBuffer, _receiveBuffer + p, _receiveLength - p);
    _receiveLength = static_cast<std::uint16_t>(_receiveLength - p);
  }
}

}  // namespace Zembra::NetEngine
