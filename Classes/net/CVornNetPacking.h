#pragma once

#include "net/INetPacking.h"
#include "net/LeaderboardSettings.h"
#include "net/NetClock.h"

#include <memory>

namespace Zembra::Vorn {

// System protocol numbers below 1024; the application's start at 1024.
constexpr std::uint32_t kProtoClose = 2;
constexpr std::uint32_t kProtoHeartRequest = 3;
constexpr std::uint32_t kProtoHeartAnswer = 4;
constexpr std::uint32_t kFirstAppProto = 1024;

constexpr std::uint16_t kPacketHeadSize = 8;
constexpr std::uint16_t kMaxPacketLength = 8191;
constexpr std::uint32_t kHeartbeatSeconds = 30;
constexpr std::uint32_t kAliveSeconds = 40;

// The pair a seed selects: (seed & 0x3FF) mod 9.
const KeyPair& SelectKeyPair(const NetKeys& keys, std::uint32_t seed);
// Scrambles a plain word 0 (the packet length in bits 0-12) into the 8 head bytes.
void CodeNetPackHead(const NetKeys& keys, std::uint32_t word0, std::uint32_t seed, unsigned char* out);
// The total length of a good head, 0 for a failed check or a length below 8.
std::uint16_t DecodeNetPackHead(const NetKeys& keys, const unsigned char* head, std::uint32_t seed);

// The context's first 8 bytes: the seed and the last-alive time (host order).
std::uint32_t ContextSeed(const NetEngine::NetContext& context);
void SetContextSeed(NetEngine::NetContext& context, std::uint32_t seed);
std::uint32_t ContextLastAlive(const NetEngine::NetContext& context);
void SetContextLastAlive(NetEngine::NetContext& context, std::uint32_t when);

// Heartbeat records: one u32 each.
struct CS_ReqHeartChk {
  std::uint32_t seed = 0;
  bool To(NetEngine::CPack& pack) const { return pack.Write(seed); }
  bool From(const NetEngine::CPack& pack) { return pack.Read(seed); }
};
struct SC_AswHeartChk {
  std::uint32_t time = 0;
  bool To(NetEngine::CPack& pack) const { return pack.Write(time); }
  bool From(const NetEngine::CPack& pack) { return pack.Read(time); }
};

// The game's framing: a scrambled 8-byte head, then {u16 proto, u16 length, bytes} records.
class CVornNetPacking : public NetEngine::INetPacking {
 public:
  CVornNetPacking(NetKeys keys, std::shared_ptr<const NetEngine::NetClock> clock);

  void InitContext(NetEngine::NetContext& context) const override;
  std::uint16_t GetHeadSize() const override { return kPacketHeadSize; }
  std::uint16_t DecodeHead(const unsigned char* head, const NetEngine::NetContext& context) const override;
  std::uint16_t CalcPackedSize(const NetEngine::PackList& packs) const override;
  void Pack(NetEngine::NetContext& context, NetEngine::PackList& pending, unsigned char* buffer, std::uint16_t capacity,
            std::uint16_t& written, const NetEngine::PackRecycler& recycler) const override;
  [[nodiscard]] bool Unpack(std::uint32_t connectId, const NetEngine::NetContext& context, const unsigned char* packet,
                            NetEngine::PackList& out, const NetEngine::PackRecycler& recycler) const override;
  std::uint32_t GetHeartbeatInterval() const override { return kHeartbeatSeconds; }
  NetEngine::CPack MakeHeartbeat(const NetEngine::NetContext& context, const NetEngine::PackRecycler& recycler) const override;
  NetEngine::CPack AnswerHeartbeat(NetEngine::NetContext& context, const NetEngine::CPack& request,
                                   const NetEngine::PackRecycler& recycler) const override;
  void OnHeartbeatAnswer(NetEngine::NetContext& context, const NetEngine::CPack& answer) const override;
  bool IsAlive(const NetEngine::NetContext& context) const override;

  const NetKeys& Keys() const { return _keys; }

 private:
  NetKeys _keys;
  std::shared_ptr<const NetEngine::NetClock> _clock;
};

}  // namespace Zembra::Vorn
